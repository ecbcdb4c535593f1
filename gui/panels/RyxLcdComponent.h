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

/** The editor's central display, "lcd": six page tabs on top (arpeggiator, chord memory,
    equaliser, oscillator mixer, modulation matrices, settings) and the effect chain below, five
    insert tabs in processing order, which reorder the chain when dragged, and two send buttons.
    Tab i always shows the insert processed at position i: the tabs follow every change of the
    chain's order, also one made by a state load. Sends a change message whenever the user picks a
    tab. Message thread. */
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
    static constexpr int dragTimerMs = 40;
    /** Top tab indices. */
    enum Page
    {
        arpPage,
        cmdPage,
        eqPage,
        oscMixPage,
        modPage,
        settingsPage
    };

    RyxLcdComponent (RyxAudioProcessor& processor, RyxEditor* editor);
    ~RyxLcdComponent() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    bool isInterestedInDragSource (const SourceDetails& source) override;
    void itemDropped (const SourceDetails&) override {}
    void dragOperationStarted (const DragAndDropTarget::SourceDetails&) override;
    void dragOperationEnded (const DragAndDropTarget::SourceDetails&) override;
    void timerCallback() override;
    void fxTypeAboutToChange (FxModule*) override {}
    void fxTypeChanged (FxModule* slot, int newType) override;
    void componentVisibilityChanged (juce::Component& page) override;

    /** A send switch named name on parameter, kept in offOnButtons and shown. */
    void addOffOnButton (const juce::String& name, PluginParameter* parameter);
    /** Hides every effect panel and shows this one in front. */
    void showPanel (juce::Component* panel);
    /** Whether the page of a top tab is shown. */
    bool showsPage() const;
    /** Leaves the page shown for the first insert tab, as a page that closes itself does. */
    void showEffects();

    /** The texts of an insert tab and a send button, hovered or not. */
    juce::String insertTabText (int tab, bool hovered) const;
    juce::String sendButtonText (int send, bool hovered) const;
    /** The panel under insert tab i, or null. */
    RyxFxModuleComponent* insertTabPanel (int tab) const;

    RyxAudioProcessor& processor;
    juce::UndoManager* const undoManager;
    RyxEditor* const editor;
    RyxFxProcessor* const fxProcessor;
    juce::OwnedArray<ParamButton> offOnButtons;
    juce::OwnedArray<RyxFxModuleComponent> insertPanels;
    std::unique_ptr<RyxFxTabbedComponent> fxTabs;
    juce::OwnedArray<RyxFxModuleComponent> sendPanels;
    juce::OwnedArray<juce::TextButton> sendButtons;
    std::unique_ptr<LCDTabbedButtonBar> topTabBar;
    juce::Array<juce::Component*> pages;
    ComponentsVerticalStack* arpCmdStack = nullptr;
    int dragStartIndex = 0;
    bool insertTabChosen = false;
    /** Set while the display itself switches pages: the pages it hides then did not close
        themselves. */
    bool switchingPages = false;

private:
    void buildTopTabBar();
    void buildInsertPanels();
    void buildSendPanels();
    void buildInsertTabs();
    /** Moves the tabs so that tab i holds the insert processed at position i. */
    void followInsertOrder();
    void refreshInsertTab (int tab);
    void refreshSend (int send);
    void tabChosen (juce::ChangeBroadcaster* source);
    int slotNumberOfTab (int tab) const;
    juce::Component* tabButtonAt (const juce::MouseEvent& e, int& insertTab, int& send) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxLcdComponent)
};
