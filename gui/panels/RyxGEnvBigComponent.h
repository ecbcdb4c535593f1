#pragma once

#include "gui/panels/OneGEnvBigComponent.h"
#include "gui/skin/ImageBasedComponent.h"

class RyxAudioProcessor;

/** The large graphical-envelope pop-up: one editor per envelope, tab switches choosing the one
    shown (the editor opens it on the envelope its compact panel shows) and a close button. The
    skin gives it its picture and the colours of its curves. Message thread. */
class RyxGEnvBigComponent : public ImageBasedComponent, public juce::Button::Listener
{
public:
    static constexpr int tabRadioGroup = 123;

    RyxGEnvBigComponent (const juce::String& name, RyxAudioProcessor* processor);
    ~RyxGEnvBigComponent() override;

    /** Shows editor index with its tab on; the same index again changes nothing. */
    void selectGEnv (int index);

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void buttonStateChanged (juce::Button* button) override;

    RyxAudioProcessor& processor;
    juce::UndoManager* const undoManager;
    juce::OwnedArray<OneGEnvBigComponent> editors;
    StripImageButton closeButton{"genvEditorCloseButton"};
    juce::OwnedArray<StripImageToggle> tabButtons;
    int selectedIndex = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxGEnvBigComponent)
};
