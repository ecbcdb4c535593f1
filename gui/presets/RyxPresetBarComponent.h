#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class RyxAudioProcessor;
class RyxEditor;

/** The preset bar at the top of the editor, with the preset browser it opens. The bar keeps the
    position its previous and next buttons step through. Message thread. */
class RyxPresetBarComponent : public juce::Component
{
public:
    RyxPresetBarComponent (RyxAudioProcessor* processor, RyxEditor* editor);
    ~RyxPresetBarComponent() override;

    /** Shows the browser over the page, from the first preset. */
    void openBrowser();
    /** Hides the browser and the save panel. */
    void hidePopups();

    void paint (juce::Graphics& g) override;

    RyxAudioProcessor* const processor;
    RyxEditor* const editor;
    /** The browser: shown over the page, hidden until opened. */
    juce::Component presetBrowser;
    int browsePosition = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxPresetBarComponent)
};
