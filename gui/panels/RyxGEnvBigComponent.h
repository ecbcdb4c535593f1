#pragma once

#include "gui/panels/GEnvFunctionComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

class RyxAudioProcessor;

/** The large graphical-envelope editor that opens over the page: one page and one tab button per
    envelope, one page shown. Message thread. */
class RyxGEnvBigComponent : public juce::Component, public juce::Button::Listener
{
public:
    /** Colour ids of the curve and of the selection, set by the skin. */
    enum ColourIds
    {
        curveColourId = 0x14928826,
        selectionColourId = 0x14928827
    };

    RyxGEnvBigComponent (const juce::String& name, RyxAudioProcessor* processor);
    ~RyxGEnvBigComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    RyxAudioProcessor* const processor;
    juce::OwnedArray<GEnvFunctionComp> pages;
    juce::OwnedArray<juce::TextButton> tabButtons;
    int shownPage = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxGEnvBigComponent)
};
