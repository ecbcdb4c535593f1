#pragma once

#include "core/MessageThreadRelay.h"
#include "core/PluginParameter.h"
#include "gui/panels/RyxLfoComponent.h"
#include "synth/modulation/LFOGenerator.h"

/** One cycle of an LFO's shape, started at the LFO's phase, drawn as a band over the smallest and
    largest value of each pixel column's points, with a dot where the newest voice's LFO reads.
    Its own generator only lends the tables. It follows the type parameter, whose changes may come
    from any thread: they are carried to the message thread, where the shape and its outline are
    built and painted. The panel's timer writes the phase and the play position. */
class RyxLfoComponent::LfoTableComp : public juce::Component,
                                      public PluginParameter::Listener,
                                      public juce::AsyncUpdater
{
public:
    static constexpr int waveformColourId = 0x1036921;
    static constexpr int numPoints = LFOGenerator::tableSize;

    explicit LfoTableComp (LfoParameters& parameters);
    ~LfoTableComp() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parameterChanged (PluginParameter* parameter, double plainValue, double normalisedValue) override;
    /** Builds the outline from the shape at the current size, then repaints. */
    void handleAsyncUpdate() override;

    /** Takes the type parameter's table and renders it. Message thread. */
    void followType();
    /** The current table rotated by the phase; the outline follows asynchronously. */
    void renderShape();

    /** The points a pixel column spans: from the point nearest to column × points / width, as
        many as fit in a column, never past the last point. Empty without points or width. */
    static juce::Range<int> columnPoints (int points, int width, int column);

    LFOGenerator generator{"lfo"};
    LfoParameters& parameters;
    juce::Array<float> shape;
    juce::Path shapePath;
    float playPosition = 0.0f;
    float phaseValue = 0.0f;

private:
    MessageThreadRelay typeRelay{[this] (int) { followType(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoTableComp)
};
