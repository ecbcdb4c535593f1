#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The outline of a sampler's sample, drawn from a path its display builds, mirrored while the
    sample plays reversed; buffered to an image so that the markers and playhead drawn over it do
    not redraw it. A flat line when there is no outline. Message thread. */
class SamplerWaveformComp : public juce::Component
{
public:
    SamplerWaveformComp();

    void paint (juce::Graphics& g) override;

    juce::Path path;
    bool reversed = false;
    /** How often it was painted, so that tests can see the overlay leave it alone. */
    int numPaints = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerWaveformComp)
};
