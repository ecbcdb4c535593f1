#include "gui/panels/RyxLcdComponent.h"

#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "gui/RyxEditor.h"
#include "gui/RyxOscMixerComponent.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/panels/EqComponent.h"
#include "gui/panels/RyxModulationsMatricesComponent.h"
#include "gui/widgets/RyxLookNames.h"
#include "gui/widgets/StripImageToggle.h"

namespace
{
// Items of the stack that holds the two device pages.
constexpr int cmdStackItem = 0, arpStackItem = 1;
constexpr int arpTab = 0;
} // namespace

RyxLcdComponent::RyxLcdComponent (RyxAudioProcessor& p, RyxEditor* e)
    : processor (p), undoManager (&p.undoManager), editor (e), fxProcessor (p.fx.get())
{
    buildTabBar();

    addOffOnButton ("send1OffOnLcdButton", fxProcessor->sends[0]->parameters.active);
    addOffOnButton ("send2OffOnLcdButton", fxProcessor->sends[1]->parameters.active);

    buildEffectPages();
    fxTabs->getTabbedButtonBar().addChangeListener (this);
    changeListenerCallback (&fxTabs->getTabbedButtonBar());

    addAndMakeVisible (*fxTabs, 0);
    addAndMakeVisible (*tabBar);
    fxProcessor->addChangeListener (this);
}

RyxLcdComponent::~RyxLcdComponent()
{
    fxProcessor->removeChangeListener (this);
    for (auto* slot : fxProcessor->inserts)
        slot->removeListener (this);
    for (auto* slot : fxProcessor->sends)
        slot->removeListener (this);
    for (auto* page : pages)
        if (page != nullptr)
            page->removeComponentListener (this);
    fxTabs->getTabbedButtonBar().removeChangeListener (this);
    tabBar->removeChangeListener (this);
    // The tabbed component shows the insert panels as its own children: it lets them go first.
    fxTabs->clearTabs();
}

void RyxLcdComponent::buildTabBar()
{
    tabBar = std::make_unique<LCDTabbedButtonBar> (
        juce::TabbedButtonBar::TabsAtTop,
        juce::Array<PluginParameter*>{processor.arpOnOff, processor.cmdActive, processor.eqActive, nullptr,
                                      nullptr, nullptr});
    tabBar->setName ("topTabbedButtonBar");
    for (const auto* name : {"ARP", "CMD", "EQ", "OSC Mix", "MOD", "SETTINGS"})
        tabBar->addTab (name, juce::Colours::transparentBlack, -1);
    tabBar->addChangeListener (this);

    arpCmdPage = &editor->arpCmdCombo;
    pages = {arpCmdPage,
             arpCmdPage,
             editor->eqEditor.get(),
             editor->oscMixer.get(),
             editor->modEditor.get(),
             editor->settingsComponent.get()};
    for (auto* page : pages)
        if (page != nullptr)
            page->addComponentListener (this);
}

void RyxLcdComponent::buildEffectPages()
{
    auto& fx = *fxProcessor;
    juce::Array<PluginParameter*> insertSwitches;
    for (int position = 0; position < RyxFxProcessor::numInserts; ++position)
    {
        const int k = juce::isPositiveAndBelow (fx.insertOrder[position], RyxFxProcessor::numInserts)
                          ? fx.insertOrder[position]
                          : 0;
        auto* slot = fx.inserts[k];
        slot->removeListener (this);
        slot->addListener (this);
        insertSwitches.add (slot->parameters.active);
        auto* panel = insertFxPanels.add (new RyxFxModuleComponent (
            slot, {fx.sendFxGain[0][(size_t) k], fx.sendFxGain[1][(size_t) k]}, true));
        addChildComponent (panel);
    }

    for (int s = 0; s < RyxFxProcessor::numSends; ++s)
    {
        auto* slot = fx.sends[s];
        juce::Array<PluginParameter*> levels{fx.sendDryGain[(size_t) s]};
        if (s == 1)
            levels.add (fx.send0ToSend1Gain);
        slot->removeListener (this);
        slot->addListener (this);
        auto* panel = sendFxPanels.add (new RyxFxModuleComponent (slot, levels, false));
        addChildComponent (panel);
        panel->setName ("sendsFxs");

        auto* tab = sendTabButtons.add (new juce::TextButton ("send" + juce::String (s + 1) + "LcdButton"));
        tab->getProperties().set (RyxLookNames::style,
                                  s == 0 ? RyxLookNames::tabLeft : RyxLookNames::tabRight);
        tab->getProperties().set (RyxLookNames::textOnColourId, tabsTextOnColourId);
        tab->getProperties().set (RyxLookNames::textOffColourId, tabsTextOffColourId);
        tab->setClickingTogglesState (true);
        tab->setRadioGroupId (sendTabsRadioGroup);
        tab->addListener (this);
        tab->addMouseListener (this, false);
        addAndMakeVisible (tab);
        fxTypeChanged (slot, slot->getFxType());

        panel->sendKnobLabels[0]->setText ("DRY", juce::dontSendNotification);
        if (s == 1)
            panel->sendKnobLabels[1]->setText ("SEND 1", juce::dontSendNotification);
    }

    fxTabs = std::make_unique<RyxFxTabbedComponent> (juce::TabbedButtonBar::TabsAtBottom, insertSwitches);
    fxTabs->setOutline (0);
    fxTabs->setName ("insertsFxsTabbedComponent");
    fxTabs->getTabbedButtonBar().setName ("fxsTabButtonBar");
    fxTabs->getTabbedButtonBar().addMouseListener (this, true);
    for (int i = 0; i < insertFxPanels.size(); ++i)
    {
        fxTabs->addTab ("FX" + juce::String (i + 1), juce::Colours::transparentBlack, insertFxPanels[i],
                        false);
        fxTypeChanged (insertFxPanels[i]->slot, insertFxPanels[i]->slot->getFxType());
    }
}

void RyxLcdComponent::addOffOnButton (const juce::String& name, PluginParameter* parameter)
{
    auto* button =
        offOnButtons.add (new ParamButton (name, new StripImageToggle(), parameter, undoManager, false));
    addAndMakeVisible (button);
}

void RyxLcdComponent::fxTypeChanged (FxModule* slot, int)
{
    const auto effect = getFxTypeName (slot->getFxType()).toUpperCase();
    for (auto* panel : insertFxPanels)
        if (panel->slot == slot)
            panel->repaint();
    for (auto* panel : sendFxPanels)
        if (panel->slot == slot)
            panel->repaint();
    for (int i = 0; i < insertFxPanels.size(); ++i)
        if (insertFxPanels[i]->slot == slot && fxTabs != nullptr && i < fxTabs->getNumTabs())
            fxTabs->setTabName (i, effect.isEmpty() ? juce::String ("NONE") : "INSERT " + effect);
    for (int s = 0; s < sendFxPanels.size(); ++s)
        if (sendFxPanels[s]->slot == slot)
            sendTabButtons[s]->setButtonText (effect.isEmpty() ? juce::String ("NONE") : "SEND " + effect);
}

void RyxLcdComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == fxProcessor)
    {
        for (auto* panel : insertFxPanels)
            fxTypeChanged (panel->slot, panel->slot->getFxType());
        return;
    }

    for (auto* tab : sendTabButtons)
        tab->setToggleState (false, juce::dontSendNotification);
    for (auto* panel : sendFxPanels)
        panel->setVisible (false);
    editor->hideAllPopups();

    if (source == tabBar.get())
        showPage (tabBar->getCurrentTabIndex());
    else if (source == &fxTabs->getTabbedButtonBar())
        showEffects();
}

void RyxLcdComponent::showPage (int index)
{
    if (!juce::isPositiveAndBelow (index, pages.size()) || pages[index] == nullptr)
        return;
    fxTabs->setVisible (false);
    effectsShown = false;
    for (auto* page : pages)
        if (page != nullptr && page != pages[index])
            page->setVisible (false);
    if (pages[index] == arpCmdPage)
        arpCmdPage->showComponent (index == arpTab ? arpStackItem : cmdStackItem);
    else
        pages[index]->setVisible (true);
    pages[index]->toFront (false);
}

void RyxLcdComponent::showEffects()
{
    fxTabs->setVisible (true);
    tabBar->setCurrentTabIndex (-1, false);
    effectsShown = true;
}

void RyxLcdComponent::showSend (int index)
{
    // A send page lies over the insert pages, which stay where they are.
    for (int s = 0; s < sendFxPanels.size(); ++s)
        sendFxPanels[s]->setVisible (s == index);
    sendFxPanels[index]->toFront (false);
}

void RyxLcdComponent::buttonClicked (juce::Button* button)
{
    const int send = sendTabButtons.indexOf (static_cast<juce::TextButton*> (button));
    if (send < 0 || !button->getToggleState())
        return;
    editor->hideAllPopups();
    tabBar->setCurrentTabIndex (-1, false);
    showSend (send);
}
