#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MatrixTree;
class RyxAudioProcessor;

/** The page of one LFO; its target controls edit connections of the modulation matrix. Message
    thread. */
class RyxLfoComponent : public juce::Component
{
public:
    RyxLfoComponent (RyxAudioProcessor* processor, int index, MatrixTree* matrix);
    ~RyxLfoComponent() override;

    void paint (juce::Graphics& g) override;

    RyxAudioProcessor* const processor;
    const int index;
    MatrixTree* const matrix;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxLfoComponent)
};
