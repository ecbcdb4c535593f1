#pragma once

#include "fx/FxModule.h"
#include "gui/panels/LCDTabbedButtonBar.h"
#include "gui/panels/RyxFxModuleComponent.h"
#include "gui/panels/RyxFxTabbedComponent.h"
#include "gui/widgets/ParamButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ComponentsVerticalStack;
class RyxAudioProcessor;
class RyxEditor;
class RyxFxProcessor;

/** The editor's central display: six page tabs on top (arpeggiator, chord memory, equaliser,
    oscillator mixer, modulation matrices, settings) and the effect chain below, five insert tabs
    in processing order and two send tabs. Choosing a page tab shows that page instead of the
    effects; choosing an effect tab deselects the page tabs. Message thread. */
class RyxLcdComponent : public juce::Component,
                        public juce::DragAndDropContainer,
                        public juce::DragAndDropTarget,
                        public juce::Button::Listener,
                        public juce::ChangeListener,
                        public juce::ChangeBroadcaster,
                        public FxModule::Listener,
                        public juce::Timer,
                        public juce::ComponentListener
{
public:
    static constexpr int numPages = 6;
    static constexpr int sendTabsRadioGroup = 777;
    /** The skin keys "lcdTabsTextOnColour" and "lcdTabsTextOffColour"'s colour ids. */
    static constexpr int tabsTextOnColourId = 143139377, tabsTextOffColourId = 143139378;

    RyxLcdComponent (RyxAudioProcessor& processor, RyxEditor* editor);
    ~RyxLcdComponent() override;

    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void resized() override {}
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    bool isInterestedInDragSource (const SourceDetails&) override { return false; }
    void itemDropped (const SourceDetails&) override {}
    void dragOperationStarted (const DragAndDropTarget::SourceDetails&) override {}
    void dragOperationEnded (const DragAndDropTarget::SourceDetails&) override {}
    void timerCallback() override {}
    void fxTypeAboutToChange (FxModule*) override {}
    void fxTypeChanged (FxModule* slot, int) override;
    void componentVisibilityChanged (juce::Component&) override {}

    /** A send switch named name on parameter, kept in offOnButtons and shown. */
    void addOffOnButton (const juce::String& name, PluginParameter* parameter);

    RyxAudioProcessor& processor;
    juce::UndoManager* const undoManager;
    RyxEditor* const editor;
    RyxFxProcessor* const fxProcessor;
    juce::OwnedArray<ParamButton> offOnButtons;
    juce::OwnedArray<RyxFxModuleComponent> insertFxPanels;
    std::unique_ptr<RyxFxTabbedComponent> fxTabs;
    juce::OwnedArray<RyxFxModuleComponent> sendFxPanels;
    juce::OwnedArray<juce::TextButton> sendTabButtons;
    std::unique_ptr<LCDTabbedButtonBar> tabBar;
    juce::Array<juce::Component*> pages;
    ComponentsVerticalStack* arpCmdPage = nullptr;
    int dragSourceIndex = 0;
    bool effectsShown = false;

private:
    void buildTabBar();
    void buildEffectPages();
    void showPage (int index);
    void showEffects();
    void showSend (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxLcdComponent)
};
