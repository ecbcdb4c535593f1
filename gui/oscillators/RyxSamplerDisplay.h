#pragma once

#include "core/PluginParameter.h"
#include "gui/oscillators/SamplerWaveformComp.h"
#include "synth/RyxSamplerTable.h"

#include <atomic>
#include <vector>

class RyxAudioProcessor;
class RyxSamplerOscData;
class RyxSynth;
struct SamplerParameters;

/** The waveform of a sampler oscillator's sample with its start, loop-start and loop-end markers,
    the loop region and cross-fade zones, and the playhead of the newest held voice. Dragging a
    marker sets its parameter inside one host gesture. The outline lives in a buffered child; the
    markers and playhead are drawn over it, so their changes never redraw it.

    Message thread, polling every 40 ms while its own visible flag is set. Parameter changes may
    arrive on any thread: off the message thread they are only recorded and applied at the next
    tick. */
class RyxSamplerDisplay : public juce::Component,
                          public juce::Timer,
                          public PluginParameter::Listener,
                          public juce::ComponentMovementWatcher
{
public:
    static constexpr int tickIntervalMs = 40;
    static constexpr int grabDistance = 3;

    enum Marker
    {
        none = 0,
        startMarker = 1,
        loopStartMarker = 2,
        loopEndMarker = 3
    };

    RyxSamplerDisplay (RyxAudioProcessor& processor, int oscIndex, const SamplerParameters& parameters,
                       RyxSamplerOscData& data);
    ~RyxSamplerDisplay() override;

    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    juce::MouseCursor getMouseCursor() override;

    void parameterChanged (PluginParameter* parameter, double plainValue, double normalisedValue) override;
    void timerCallback() override;
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;

    /** One poll without the on-screen check. */
    void tick();
    /** The marker under mouse x (clamped to the width), by precedence. */
    Marker markerAt (int x) const;
    /** Recomputes the three marker columns from the parameters. */
    void updateMarkers();

    int getStartX() const noexcept { return startX; }
    int getLoopStartX() const noexcept { return loopStartX; }
    int getLoopEndX() const noexcept { return loopEndX; }
    Marker getActiveMarker() const noexcept { return activeMarker; }
    float getPlayPosition() const noexcept { return playPosition; }
    const juce::Path& getOutline() const noexcept { return waveformPath; }

    SamplerWaveformComp waveform;

private:
    void rebuildOutline();
    int columnFor (float normalised) const;
    void endGesture();

    RyxSynth& synth;
    RyxSamplerOscData& oscData;
    const int oscIndex;
    RyxSamplerTable::Ptr shownSample;
    juce::Path waveformPath;
    int numColumns = 0;
    std::vector<float> columnMaxima, columnMinima;
    bool needsRebuild = false;
    PluginParameter* const startParameter;
    PluginParameter* const loopEndParameter;
    PluginParameter* const loopStartParameter;
    PluginParameter* const crossfadeParameter;
    PluginParameter* const reverseParameter;
    PluginParameter* const loopParameter;
    float playPosition = 0.0f;
    int startX = 0, loopEndX = 0, loopStartX = 0;
    Marker activeMarker = none;
    /** The parameter whose drag gesture is open. */
    PluginParameter* gestureParameter = nullptr;
    std::atomic<bool> repaintPending{false}, markersPending{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxSamplerDisplay)
};
