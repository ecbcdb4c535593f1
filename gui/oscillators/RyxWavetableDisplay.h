#pragma once

#include "synth/RyxWavetable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class PluginParameter;
class RyxAudioProcessor;
class RyxSynth;
class RyxWavetableOscData;
struct OscParameters;

/** Draws one frame of an oscillator's wavetable as its controls shape it: the frame the morph
    picks, squeezed by the pulse width, repeated by the sync amount and started at the phase. Each
    pixel column is a band from the largest to the smallest sample that falls into it, so dense
    frames keep their height at any width.

    It polls every 40 ms while its own visible flag is set: the oscillator data's table, and the
    values of the voice started last while a key is held (the modulated ones), else the
    parameters'. The outline is rebuilt only when something that shapes it changed. Message
    thread. */
class RyxWavetableDisplay : public juce::Component, public juce::Timer, public juce::ComponentMovementWatcher
{
public:
    static constexpr int tickIntervalMs = 40;

    /** The four values that shape the drawing. */
    struct Shape
    {
        float sync = 0.0f, oneMinusPulseWidth = 1.0f, morph = 0.0f, phase = 0.0f;
    };

    RyxWavetableDisplay (RyxAudioProcessor& processor, int oscillatorIndex, const OscParameters& parameters,
                         RyxWavetableOscData& data);
    ~RyxWavetableDisplay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;

    /** One poll without the on-screen check: takes the table and values, rebuilds when needed. */
    void tick();
    /** Rebuilds the outline from the current fields and repaints. */
    void updatePath();
    /** The values of the newest held voice for table, else the parameters'. */
    Shape pickValues (const RyxWavetable& table) const;

    /** Fills columns top / bottom entries with the largest and smallest samples of a frame of
        frameLength samples whose storage holds available samples (reads stop there). Columns
        past the squeezed cycle, and all of them when pulseWidthFactor is 0, are 0. */
    static void fillColumns (const float* frame, int available, int frameLength, int columns,
                             float pulseWidthFactor, float syncFactor, float* top, float* bottom);
    /** Rotates both buffers left by phase × columns, rounded. */
    static void rotateByPhase (float* top, float* bottom, int columns, float phase);
    /** The frame morph (0 .. 1) shows among numFrames: rounded half to even. */
    static int frameForMorph (float morph, int numFrames);

    const juce::Path& getOutline() const noexcept { return outline; }
    const std::vector<float>& getTop() const noexcept { return top; }
    const std::vector<float>& getBottom() const noexcept { return bottom; }
    int getFrameIndex() const noexcept { return frameIndex; }
    int getNumUpdates() const noexcept { return numUpdates; }

private:
    RyxSynth& synth;
    RyxWavetableOscData& data;
    const int oscillatorIndex;

    juce::String shownFile;
    RyxWavetable::Ptr table;
    int frameIndex = 0;
    float sync = 0.0f, oneMinusPulseWidth = 1.0f, lastMorph = 0.0f, phase = 0.0f;
    float pulseWidthFactor = 1.0f, syncFactor = 1.0f;
    PluginParameter* const pulseWidthParameter;
    PluginParameter* const syncParameter;
    PluginParameter* const morphParameter;
    PluginParameter* const phaseParameter;

    juce::Path outline;
    int columns = 0;
    std::vector<float> top, bottom;
    bool dirty = false;
    int numUpdates = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxWavetableDisplay)
};
