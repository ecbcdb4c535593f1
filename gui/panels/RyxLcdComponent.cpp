/*
 * Builds the central display from the editor's pages and the effect processor's slots, then keeps
 * tabs, panels and texts in step with both. Construction runs in a fixed order: the top bar and
 * its page list, the two send switches, one panel per insert position, the send panels with their
 * buttons, and finally the insert tabs, which need the insert panels. Picks on either bar or on a
 * send button go through tabChosen and showPanel, which hide the effect panels before showing one.
 * switchingPages tells those hides apart from a page closing itself. A processor change reorders
 * the insert tabs to the processing order and refreshes their texts, and a tab drop moves the
 * insert in the processor.
 */
#include "gui/panels/RyxLcdComponent.h"

#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "gui/ComponentsVerticalStack.h"
#include "gui/RyxEditor.h"
#include "gui/RyxOscMixerComponent.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/panels/EqComponent.h"
#include "gui/panels/RyxLcdTabBarButton.h"
#include "gui/panels/RyxModulationsMatricesComponent.h"
#include "gui/widgets/RyxLookNames.h"
#include "gui/widgets/StripImageToggle.h"

namespace
{
// Items of the stack that holds the two device pages.
constexpr int cmdStackItem = 0, arpStackItem = 1;
// These are the gap left at the top bar's right edge and the depth of both tab bars, before the
// editor's UI scale is applied.
constexpr float topBarRightGap = 10.0f, tabDepth = 32.0f;

juce::String effectName (const FxModule& slot)
{
    const auto name = getFxTypeName (slot.getFxType()).toUpperCase();
    // An empty type name reads as NONE, which the tab texts treat as an empty slot.
    return name.isEmpty() ? juce::String ("NONE") : name;
}
} // namespace

RyxLcdComponent::RyxLcdComponent (RyxAudioProcessor& p, RyxEditor* e)
    : processor (p), undoManager (&p.undoManager), editor (e), fxProcessor (p.fx.get())
{
    buildTopTabBar();
    addOffOnButton ("send1OffOnLcdButton", fxProcessor->sends[0]->parameters.active);
    addOffOnButton ("send2OffOnLcdButton", fxProcessor->sends[1]->parameters.active);
    buildInsertPanels();
    buildSendPanels();
    buildInsertTabs();

    fxTabs->getTabbedButtonBar().addChangeListener (this);
    // Calling the callback once with the insert bar shows the current insert page as if it had
    // been picked, including the display's own change message.
    changeListenerCallback (&fxTabs->getTabbedButtonBar());
    // Z-order 0 puts the insert tabs behind the send buttons and switches added earlier.
    addAndMakeVisible (*fxTabs, 0);
    addAndMakeVisible (*topTabBar);
    fxProcessor->addChangeListener (this);
}

RyxLcdComponent::~RyxLcdComponent()
{
    stopTimer();
    fxProcessor->removeChangeListener (this);
    for (auto* slot : fxProcessor->inserts)
        slot->removeListener (this);
    for (auto* slot : fxProcessor->sends)
        slot->removeListener (this);
    for (auto* page : pages)
        if (page != nullptr)
            page->removeComponentListener (this);
    fxTabs->getTabbedButtonBar().removeChangeListener (this);
    fxTabs->getTabbedButtonBar().removeMouseListener (this);
    topTabBar->removeChangeListener (this);
    // The tabbed component shows the insert panels as its own children: it lets them go first.
    fxTabs->clearTabs();
}

void RyxLcdComponent::buildTopTabBar()
{
    topTabBar = std::make_unique<LCDTabbedButtonBar> (
        juce::TabbedButtonBar::TabsAtTop,
        juce::Array<PluginParameter*>{processor.arpOnOff, processor.cmdActive, processor.eqActive});
    topTabBar->setName ("topTabbedButtonBar");
    // The order of these names matches the Page enum and the pages array below.
    for (const auto* name : {"ARP", "CMD", "EQ", "OSC Mix", "MOD", "SETTINGS"})
        topTabBar->addTab (name, juce::Colours::transparentBlack, -1);
    topTabBar->addChangeListener (this);
    // A second press on the tab of the page shown goes back to the effects; on a tab whose page
    // has closed, it opens the page again.
    topTabBar->onCurrentTabPressed = [this] {
        // pages[] returns null for index -1 or any index past the end, so an unselected bar also
        // takes the else branch.
        if (auto* page = pages[topTabBar->getCurrentTabIndex()]; page != nullptr && page->isVisible())
            showEffects();
        else
            changeListenerCallback (topTabBar.get());
    };

    arpCmdStack = &editor->arpCmdCombo;
    // The ARP and CMD tabs share one stack, and tabChosen picks its shown item. Pages taken from
    // the editor may be null, and every loop over pages skips them.
    pages = {arpCmdStack,
             arpCmdStack,
             editor->eqEditor.get(),
             editor->oscMixer.get(),
             editor->modEditor.get(),
             editor->settingsComponent.get()};
    // Listening to each page lets componentVisibilityChanged notice a page that hides itself.
    for (auto* page : pages)
        if (page != nullptr)
            page->addComponentListener (this);
}

void RyxLcdComponent::buildInsertPanels()
{
    auto& fx = *fxProcessor;
    for (int position = 0; position < RyxFxProcessor::numInserts; ++position)
    {
        // A missing or out-of-range entry in the insert order falls back to slot 0. A null module
        // leaves that position without a panel, so there can be fewer tabs than numInserts.
        int slot = position < fx.insertOrder.size() ? fx.insertOrder[position] : 0;
        if (!juce::isPositiveAndBelow (slot, fx.inserts.size()))
            slot = 0;
        auto* module = fx.inserts[slot];
        if (module == nullptr)
            continue;
        // Removing before adding keeps the display registered once per module.
        module->removeListener (this);
        module->addListener (this);
        juce::Array<PluginParameter*> sendGains;
        // Each send gain is indexed by the slot, not by the position, so the panel controls the
        // sends of the module it shows.
        for (size_t s = 0; s < (size_t) RyxFxProcessor::numSends; ++s)
            sendGains.add (fx.sendFxGain[s][(size_t) slot]);
        addChildComponent (insertPanels.add (new RyxFxModuleComponent (module, sendGains, true)));
    }
}

void RyxLcdComponent::buildSendPanels()
{
    auto& fx = *fxProcessor;
    // At most two sends get a panel and a button.
    for (int s = 0; s < juce::jmin (2, fx.sends.size()); ++s)
    {
        auto* module = fx.sends[s];
        // Each send panel's first level is its dry gain. The second send also gets the gain from
        // send 1 into it, which is labelled SEND 1 below.
        juce::Array<PluginParameter*> levels{fx.sendDryGain[(size_t) s]};
        if (s == 1)
            levels.add (fx.send0ToSend1Gain);
        module->removeListener (this);
        module->addListener (this);
        auto* panel = sendPanels.add (new RyxFxModuleComponent (module, levels, false));
        addChildComponent (panel);
        panel->setName ("sendsFxs");

        auto* button = sendButtons.add (new juce::TextButton ("send" + juce::String (s + 1) + "LcdButton"));
        button->getProperties().set (RyxLookNames::style,
                                     s == 0 ? RyxLookNames::tabLeft : RyxLookNames::tabRight);
        button->getProperties().set (RyxLookNames::textOnColourId, RyxLcdTabBarButton::textOnColourId);
        button->getProperties().set (RyxLookNames::textOffColourId, RyxLcdTabBarButton::textOffColourId);
        // The radio group combined with click toggling makes the two send buttons exclusive, and
        // the mouse listener feeds the hover texts.
        button->setTriggeredOnMouseDown (true);
        button->setClickingTogglesState (true);
        button->setRadioGroupId (sendTabsRadioGroup);
        button->addListener (this);
        button->addMouseListener (this, false);
        addAndMakeVisible (button);
        // This sets the button's text and the labels' text now that both the panel and the button
        // are in their arrays.
        fxTypeChanged (module, module->getFxType());

        panel->sendKnobLabels[0]->setText ("DRY", juce::dontSendNotification);
        if (s == 1)
            panel->sendKnobLabels[1]->setText ("SEND 1", juce::dontSendNotification);
    }
}

void RyxLcdComponent::buildInsertTabs()
{
    juce::Array<PluginParameter*> switches;
    for (auto* panel : insertPanels)
        switches.add (panel->module->parameters.active);
    fxTabs = std::make_unique<RyxFxTabbedComponent> (juce::TabbedButtonBar::TabsAtBottom, switches, true);
    fxTabs->setOutline (0);
    fxTabs->setName ("insertsFxsTabbedComponent");
    fxTabs->getTabbedButtonBar().setName ("fxsTabButtonBar");
    // Listening to the bar together with its children lets mouseEnter and mouseExit see the tab
    // buttons.
    fxTabs->getTabbedButtonBar().addMouseListener (this, true);
    for (int i = 0; i < insertPanels.size(); ++i)
    {
        // The panels stay owned by insertPanels (false), which is why the destructor clears the
        // tabs before the panels are deleted.
        fxTabs->addTab ("FX" + juce::String (i + 1), juce::Colours::transparentBlack, insertPanels[i], false);
        refreshInsertTab (i);
    }
}

void RyxLcdComponent::addOffOnButton (const juce::String& name, PluginParameter* parameter)
{
    auto* button =
        offOnButtons.add (new ParamButton (name, new StripImageToggle(), parameter, undoManager, false));
    addAndMakeVisible (button);
}

RyxFxModuleComponent* RyxLcdComponent::insertTabPanel (int tab) const
{
    return fxTabs != nullptr ? dynamic_cast<RyxFxModuleComponent*> (fxTabs->getTabContentComponent (tab))
                             : nullptr;
}

int RyxLcdComponent::slotNumberOfTab (int tab) const
{
    const auto* panel = insertTabPanel (tab);
    // A tab without a panel, or whose module is not among the inserts, shows as slot 1, since
    // jmax(0, -1) + 1 is 1.
    const int slot = panel != nullptr ? fxProcessor->inserts.indexOf (panel->module) : -1;
    return juce::jmax (0, slot) + 1;
}

juce::String RyxLcdComponent::insertTabText (int tab, bool hovered) const
{
    const auto number = juce::String (slotNumberOfTab (tab));
    const auto* panel = insertTabPanel (tab);
    const auto name = panel != nullptr ? effectName (*panel->module) : juce::String ("NONE");
    // For example, a tab at slot 3 with a type named DELAY reads "3 DELAY", and when hovered or
    // empty it reads "INSERT 3".
    return hovered || name == "NONE" ? "INSERT " + number : number + " " + name;
}

juce::String RyxLcdComponent::sendButtonText (int send, bool hovered) const
{
    const auto fallback = "SEND " + juce::String (send + 1);
    const auto* panel = sendPanels[send];
    const auto name = panel != nullptr ? effectName (*panel->module) : juce::String ("NONE");
    return hovered || name == "NONE" ? fallback : name;
}

void RyxLcdComponent::refreshInsertTab (int tab)
{
    if (auto* panel = insertTabPanel (tab))
    {
        panel->indexLabel.setText (juce::String (slotNumberOfTab (tab)), juce::dontSendNotification);
        if (auto* button =
                dynamic_cast<RyxLcdTabBarButton*> (fxTabs->getTabbedButtonBar().getTabButton (tab)))
            button->textButton.setButtonText (insertTabText (tab, false));
    }
}

void RyxLcdComponent::refreshSend (int send)
{
    if (!juce::isPositiveAndBelow (send, sendButtons.size()))
        return;
    const auto text = sendButtonText (send, false);
    sendButtons[send]->setButtonText (text);
    // The insert panels' send labels carry the send's name too, so they change along with the
    // button.
    for (auto* panel : insertPanels)
        if (auto* label = panel->sendKnobLabels[send])
            label->setText (text, juce::dontSendNotification);
}

void RyxLcdComponent::fxTypeChanged (FxModule* slot, int)
{
    // A host restoring a project may change a type on its own thread: texts follow on ours.
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        // The safe pointer drops the call if the display is gone, and the type is read again when
        // the call runs.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<RyxLcdComponent> (this), slot] {
            if (safe != nullptr)
                safe->fxTypeChanged (slot, slot->getFxType());
        });
        return;
    }
    // A send module needs only its own send refreshed. Any other module refreshes every insert
    // tab, because an insert's panel may sit under any tab.
    for (int s = 0; s < sendPanels.size(); ++s)
        if (sendPanels[s]->module == slot)
        {
            refreshSend (s);
            return;
        }
    if (fxTabs != nullptr)
        for (int i = 0; i < fxTabs->getNumTabs(); ++i)
            refreshInsertTab (i);
}

void RyxLcdComponent::followInsertOrder()
{
    const auto& order = fxProcessor->insertOrder;
    // For each position i, the tab holding the wanted module is searched from i onward and moved
    // to i, so earlier positions are never disturbed. For example, tabs holding slots 2,0,1 with
    // order 0,1,2 become 0,2,1 at i=0 and 0,1,2 at i=1.
    for (int i = 0; i < juce::jmin (order.size(), fxTabs->getNumTabs()); ++i)
    {
        auto* wanted = fxProcessor->inserts[order[i]];
        for (int j = i; j < fxTabs->getNumTabs(); ++j)
            if (auto* panel = insertTabPanel (j); panel != nullptr && panel->module == wanted)
            {
                if (j != i)
                    fxTabs->moveTab (j, i, false);
                break;
            }
    }
}

void RyxLcdComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Processor changes never send the display's own change message; only tab picks do.
    if (source == fxProcessor)
    {
        followInsertOrder();
        for (int i = 0; i < fxTabs->getNumTabs(); ++i)
            refreshInsertTab (i);
        return;
    }
    tabChosen (source);
    sendChangeMessage();
}

void RyxLcdComponent::tabChosen (juce::ChangeBroadcaster* source)
{
    // Every hide below happens with switchingPages set, so componentVisibilityChanged does not
    // take it for a page closing itself.
    const juce::ScopedValueSetter<bool> switching (switchingPages, true);
    for (auto* button : sendButtons)
        button->setToggleState (false, juce::dontSendNotification);
    for (auto* panel : sendPanels)
        panel->setVisible (false);
    editor->hideAllPopups();

    if (source == topTabBar.get())
    {
        const int index = topTabBar->getCurrentTabIndex();
        // The ARP and CMD tabs show the same stack and differ only in which item of it is shown.
        if (index == cmdPage)
        {
            showPanel (pages[cmdPage]);
            arpCmdStack->showComponent (cmdStackItem);
            return;
        }
        editor->hideAllPopups();
        showPanel (pages[index]);
        if (index == arpPage)
            arpCmdStack->showComponent (arpStackItem);
        return;
    }

    if (source == &fxTabs->getTabbedButtonBar())
    {
        // With no tab selected there is no content to show, but insertTabChosen is still set.
        if (auto* shown = fxTabs->getCurrentContentComponent())
        {
            shown->setVisible (true);
            editor->hideAllPopups();
            // Unselecting the top bar without a change message keeps this from re-entering the
            // callback.
            topTabBar->setCurrentTabIndex (-1, false);
        }
        insertTabChosen = true;
    }
}

void RyxLcdComponent::showPanel (juce::Component* panel)
{
    if (panel == nullptr)
        return;
    const juce::ScopedValueSetter<bool> switching (switchingPages, true);
    // Once an insert tab has been picked, showing any other panel quietly unselects the insert
    // bar.
    if (insertTabChosen)
        fxTabs->getTabbedButtonBar().setCurrentTabIndex (-1, false);
    editor->hideAllPopups();
    for (auto* p : sendPanels)
        p->setVisible (false);
    for (auto* p : insertPanels)
        p->setVisible (false);
    panel->toFront (false);
    panel->setVisible (true);
}

bool RyxLcdComponent::showsPage() const
{
    for (auto* page : pages)
        if (page != nullptr && page->isVisible())
            return true;
    return false;
}

void RyxLcdComponent::showEffects()
{
    // The index is set without a notification, so the callback is called by hand. That makes this
    // behave like a user pick, including the display's change message.
    fxTabs->setCurrentTabIndex (0, false);
    changeListenerCallback (&fxTabs->getTabbedButtonBar());
}

void RyxLcdComponent::buttonClicked (juce::Button* button)
{
    // Only a send button turning on shows its panel; the one turned off by the radio group is
    // ignored.
    const int send = sendButtons.indexOf (static_cast<juce::TextButton*> (button));
    if (send < 0 || !button->getToggleState())
        return;
    topTabBar->setCurrentTabIndex (-1, false);
    showPanel (sendPanels[send]);
}

void RyxLcdComponent::componentVisibilityChanged (juce::Component& page)
{
    // While the about box is shown, both bars are unselected and nothing else changes.
    if (editor->aboutComp.isVisible())
    {
        topTabBar->setCurrentTabIndex (-1, false);
        fxTabs->getTabbedButtonBar().setCurrentTabIndex (-1, false);
        return;
    }
    // A page that closes itself hands the display back to the first insert.
    if (!switchingPages && !page.isVisible() && &page != pages[eqPage] && &page != pages[oscMixPage] &&
        topTabBar->getCurrentTabIndex() != cmdPage)
    {
        // The bar's change message reaches changeListenerCallback later, asynchronously, so
        // tabChosen is called directly to show the first insert at once.
        fxTabs->setCurrentTabIndex (0);
        tabChosen (&fxTabs->getTabbedButtonBar());
    }
}

juce::Component* RyxLcdComponent::tabButtonAt (const juce::MouseEvent& e, int& insertTab, int& send) const
{
    // Both outputs start at -1. A tab button counts only if its parent is the insert bar; any
    // other component is looked up among the send buttons.
    insertTab = send = -1;
    auto* c = e.eventComponent;
    auto& bar = fxTabs->getTabbedButtonBar();
    if (auto* tab = dynamic_cast<RyxLcdTabBarButton*> (c);
        tab != nullptr && tab->getParentComponent() == &bar)
        insertTab = bar.indexOfTabButton (tab);
    else
        send = sendButtons.indexOf (dynamic_cast<juce::TextButton*> (c));
    return c;
}

void RyxLcdComponent::mouseEnter (const juce::MouseEvent& e)
{
    int tab, send;
    tabButtonAt (e, tab, send);
    if (tab >= 0)
        static_cast<RyxLcdTabBarButton*> (e.eventComponent)
            ->textButton.setButtonText (insertTabText (tab, true));
    else if (send >= 0)
        sendButtons[send]->setButtonText (sendButtonText (send, true));
}

void RyxLcdComponent::mouseExit (const juce::MouseEvent& e)
{
    int tab, send;
    tabButtonAt (e, tab, send);
    // An insert tab without a panel keeps its hover text.
    if (tab >= 0 && insertTabPanel (tab) != nullptr)
        static_cast<RyxLcdTabBarButton*> (e.eventComponent)
            ->textButton.setButtonText (insertTabText (tab, false));
    else if (send >= 0)
        sendButtons[send]->setButtonText (sendButtonText (send, false));
}

bool RyxLcdComponent::isInterestedInDragSource (const SourceDetails& source)
{
    auto* tab = dynamic_cast<RyxLcdTabBarButton*> (source.sourceComponent.get());
    // Only the insert bar's own tab buttons are accepted as drag sources here.
    return tab != nullptr && tab->getParentComponent() == &fxTabs->getTabbedButtonBar();
}

void RyxLcdComponent::dragOperationStarted (const DragAndDropTarget::SourceDetails&)
{
    // The send buttons go to the back for the drag and come to the front again when it ends.
    for (auto* button : sendButtons)
        button->toBack();
    // The current tab is taken as the dragged tab's starting position, which moveInsert later uses
    // as its source.
    dragStartIndex = fxTabs->getCurrentTabIndex();
    startTimer (dragTimerMs);
}

void RyxLcdComponent::timerCallback()
{
    fxTabs->updateDraggedTab();
}

void RyxLcdComponent::dragOperationEnded (const DragAndDropTarget::SourceDetails&)
{
    for (auto* button : sendButtons)
        button->toFront (false);
    stopTimer();
    fxTabs->finishTabDrag();
    // The current tab followed the dragged one: its index is where the insert was dropped.
    fxProcessor->moveInsert (dragStartIndex, fxTabs->getCurrentTabIndex());
}

void RyxLcdComponent::resized()
{
    // A missing editor, or a scale of zero or less, counts as scale 1.
    const float scale = editor != nullptr && editor->uiScale > 0.0f ? editor->uiScale : 1.0f;
    // For example, at scale 1.5 the gap is 15 px and the depth is 48 px.
    const int a = juce::roundToInt (topBarRightGap * scale), b = juce::roundToInt (tabDepth * scale);
    topTabBar->setBounds (0, 0, juce::jmax (0, getWidth() - a), juce::jmin (getHeight(), b));
    // The depth is set only when it differs, so a resize at the same scale does not lay out the
    // insert tabs again.
    if (fxTabs->getTabBarDepth() != b)
        fxTabs->setTabBarDepth (b);
}
