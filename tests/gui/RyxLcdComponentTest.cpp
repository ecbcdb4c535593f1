#include "gui/panels/RyxLcdComponent.h"
#include "EditorFixture.h"
#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "gui/RyxOscMixerComponent.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/RyxSlotComponent.h"
#include "gui/panels/EqComponent.h"
#include "gui/panels/RyxLcdTabBarButton.h"
#include "gui/panels/RyxModulationsMatricesComponent.h"
#include "gui/widgets/RyxLookNames.h"

using RyxLcdComponentTest = EditorFixture;

namespace
{
struct CountingListener : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

TEST_F (RyxLcdComponentTest, TheDisplayIsBuiltWithItsTabsPagesAndEffects)
{
    // A reordered chain: the first tab holds the insert processed first.
    processor->fx->setInsertOrder ({3, 0, 1, 2, 4});
    auto editor = makeEditor();
    auto& lcd = *editor->lcd;

    auto& bar = *lcd.tabBar;
    const juce::StringArray names{"ARP", "CMD", "EQ", "OSC Mix", "MOD", "SETTINGS"};
    const juce::Array<PluginParameter*> switches{
        processor->arpOnOff, processor->cmdActive, processor->eqActive, nullptr, nullptr, nullptr};
    ASSERT_EQ (bar.getNumTabs(), names.size());
    for (int i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ (bar.getTabNames()[i], names[i]);
        auto* button = dynamic_cast<RyxLcdTabBarButton*> (bar.getTabButton (i));
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->parameter, switches[i]) << names[i];
        EXPECT_EQ (button->offOnSwitch != nullptr, switches[i] != nullptr) << names[i];
        EXPECT_FALSE (button->draggable);
    }
    const juce::Array<juce::Component*> pages{&editor->arpCmdCombo,    &editor->arpCmdCombo,
                                              editor->eqEditor.get(),  editor->oscMixer.get(),
                                              editor->modEditor.get(), editor->settingsComponent.get()};
    EXPECT_EQ (lcd.pages, pages);

    // After construction: no page tab, the insert of position 0 shown, both send tabs off.
    EXPECT_EQ (bar.getCurrentTabIndex(), -1);
    EXPECT_TRUE (lcd.effectsShown);
    EXPECT_EQ (lcd.fxTabs->getCurrentTabIndex(), 0);
    EXPECT_EQ (lcd.insertFxPanels[0]->slot, processor->fx->inserts[3]);
    EXPECT_TRUE (lcd.insertFxPanels[0]->isVisible());
    EXPECT_EQ (lcd.fxTabs->getTabbedButtonBar().getNumTabs(), 5);
    EXPECT_EQ (lcd.fxTabs->tabParameters[0], processor->fx->inserts[3]->parameters.active);
    EXPECT_EQ (lcd.fxTabs->getTabbedButtonBar().getTabButton (1)->getName(), "FX2Button");
    const auto firstEffect = getFxTypeName (processor->fx->inserts[3]->getFxType()).toUpperCase();
    EXPECT_EQ (lcd.fxTabs->getTabbedButtonBar().getTabNames()[0],
               firstEffect.isEmpty() ? juce::String ("NONE") : "INSERT " + firstEffect);
    EXPECT_EQ (lcd.fxTabs->getName(), "insertsFxsTabbedComponent");
    EXPECT_EQ (lcd.getIndexOfChildComponent (lcd.fxTabs.get()), 0);
    EXPECT_EQ (lcd.getIndexOfChildComponent (lcd.tabBar.get()), lcd.getNumChildComponents() - 1);

    ASSERT_EQ (lcd.sendTabButtons.size(), 2);
    for (int s = 0; s < 2; ++s)
    {
        auto& tab = *lcd.sendTabButtons[s];
        EXPECT_FALSE (tab.getToggleState());
        EXPECT_EQ (tab.getRadioGroupId(), 777);
        EXPECT_EQ ((int) tab.getProperties()[RyxLookNames::textOnColourId], 143139377);
        EXPECT_EQ ((int) tab.getProperties()[RyxLookNames::textOffColourId], 143139378);
        EXPECT_EQ (tab.getProperties()[RyxLookNames::style].toString(), s == 0 ? "tabLeft" : "tabRight");
        EXPECT_FALSE (lcd.sendFxPanels[s]->isVisible());
    }
    EXPECT_EQ (lcd.sendFxPanels[0]->sendKnobLabels.size(), 1);
    EXPECT_EQ (lcd.sendFxPanels[0]->sendKnobLabels[0]->getText(), "DRY");
    ASSERT_EQ (lcd.sendFxPanels[1]->sendKnobLabels.size(), 2);
    EXPECT_EQ (lcd.sendFxPanels[1]->sendKnobLabels[0]->getText(), "DRY");
    EXPECT_EQ (lcd.sendFxPanels[1]->sendKnobLabels[1]->getText(), "SEND 1");
    EXPECT_EQ (lcd.insertFxPanels[0]->sendKnobs.size(), 2);

    // Page tabs: ARP and CMD share the stack and switch its item.
    bar.setCurrentTabIndex (0, true);
    runMessageLoopUntil ([&] { return editor->arpSlot->isVisible(); });
    EXPECT_TRUE (editor->arpSlot->isVisible());
    EXPECT_FALSE (lcd.fxTabs->isVisible());
    bar.setCurrentTabIndex (1, true);
    runMessageLoopUntil ([&] { return editor->cmdSlot->isVisible(); });
    EXPECT_TRUE (editor->cmdSlot->isVisible());
    EXPECT_FALSE (editor->arpSlot->isVisible());
    EXPECT_TRUE (editor->arpCmdCombo.isVisible());
    bar.setCurrentTabIndex (2, true);
    runMessageLoopUntil ([&] { return editor->eqEditor->isVisible(); });
    EXPECT_TRUE (editor->eqEditor->isVisible());
    EXPECT_FALSE (editor->arpCmdCombo.isVisible());

    // A send tab shows its page over the effects and deselects the page tabs.
    lcd.sendTabButtons[1]->triggerClick();
    runMessageLoopUntil ([&] { return lcd.sendFxPanels[1]->isVisible(); });
    EXPECT_TRUE (lcd.sendFxPanels[1]->isVisible());
    EXPECT_FALSE (editor->eqEditor->isVisible());
    EXPECT_EQ (bar.getCurrentTabIndex(), -1);
}

TEST_F (RyxLcdComponentTest, NoChangeIsPendingAfterConstructionAndTheSendSwitchesUndo)
{
    auto editor = makeEditor();
    auto& lcd = *editor->lcd;
    CountingListener tabChanges, effectChanges;
    lcd.tabBar->addChangeListener (&tabChanges);
    lcd.fxTabs->getTabbedButtonBar().addChangeListener (&effectChanges);
    runMessageLoopFor (50);
    EXPECT_EQ (tabChanges.count, 0);
    EXPECT_EQ (effectChanges.count, 0);
    lcd.tabBar->removeChangeListener (&tabChanges);
    lcd.fxTabs->getTabbedButtonBar().removeChangeListener (&effectChanges);

    auto* send1 = dynamic_cast<ParamButton*> (find (lcd, "send1OffOnLcdButton"));
    ASSERT_NE (send1, nullptr);
    auto* active = processor->fx->sends[0]->parameters.active;
    EXPECT_EQ (send1->parameter, active);
    const bool before = active->isOn();
    processor->undoManager.beginNewTransaction();
    send1->getButton()->triggerClick();
    runMessageLoopUntil ([&] { return active->isOn() != before; });
    EXPECT_NE (active->isOn(), before);
    processor->undoManager.undo();
    EXPECT_EQ (active->isOn(), before);
}

TEST_F (RyxLcdComponentTest, TheEqualiserEditorStartsOnBandOneWithItsOwnLook)
{
    auto editor = makeEditor();
    auto& eq = *editor->eqEditor;
    EXPECT_FALSE (eq.isVisible());
    EXPECT_TRUE (eq.graph.isVisible());
    EXPECT_TRUE (eq.bandControls[0].isVisible());
    for (size_t i = 1; i < eq.bandControls.size(); ++i)
        EXPECT_FALSE (eq.bandControls[i].isVisible());
    EXPECT_EQ (eq.graph.bandUnderMouse, -1);
    EXPECT_EQ (eq.graph.selectedBand, 0);
    EXPECT_EQ (eq.graph.leftMargin, 18);
    EXPECT_EQ (eq.graph.topMargin, 21);
    EXPECT_EQ (eq.graph.bottomMargin, 10);
    EXPECT_EQ (&eq.getLookAndFeel(), &eq.eqLookAndFeel);
    EXPECT_EQ (&eq.graph.getLookAndFeel(), &eq.eqLookAndFeel);

    // A look made before any skin: whitesmoke on the editing blue, the embedded number font.
    EQLookAndFeel look;
    EXPECT_EQ (look.findColour (juce::Label::textColourId), juce::Colours::whitesmoke);
    EXPECT_EQ (look.findColour (juce::Label::backgroundWhenEditingColourId), juce::Colour (0xff283d54));
    EXPECT_EQ (look.findColour (juce::Label::textWhenEditingColourId), juce::Colours::whitesmoke);
    EXPECT_EQ (look.findColour (EQLookAndFeel::fillColourId), juce::Colour (0x33f5f5f5));
    EXPECT_EQ (look.findColour (EQLookAndFeel::centreLineColourId), juce::Colour (0x4cffffff));
    EXPECT_EQ (look.findColour (EQLookAndFeel::gridColourId), juce::Colour (0x1affffff));
    EXPECT_EQ (look.numberFont.getTypefaceName(), "Virelo Future");
    EXPECT_FLOAT_EQ (look.numberFontScale, 1.0f);
}

TEST_F (RyxLcdComponentTest, TheMatricesPageFillsAfterOneTurnAndKeepsItsRowsWhileADepthMoves)
{
    auto editor = makeEditor();
    auto& page = *editor->modEditor;
    EXPECT_FALSE (page.isVisible());
    EXPECT_TRUE (page.macroMatrixComp.rows.isEmpty());
    EXPECT_TRUE (page.modulationMatrixComp.rows.isEmpty());
    runMessageLoopUntil ([&] { return !page.modulationMatrixComp.rows.isEmpty(); });
    EXPECT_EQ (page.macroMatrixComp.rows.size(), processor->synth.macroMatrixTree->tree.getNumChildren());
    EXPECT_EQ (page.modulationMatrixComp.rows.size(), processor->synth.modMatrixTree->tree.getNumChildren());

    // Rows follow their own connections: a depth or a new source keeps the row under the mouse.
    auto& matrix = *processor->synth.modMatrixTree;
    const juce::Component::SafePointer<juce::Component> firstRow = page.modulationMatrixComp.rows[0];
    matrix.tree.getChild (0).setProperty (MatrixTree::IDs::depth, 0.25f, nullptr);
    matrix.setConnection (0, matrix.sources[0]->name, matrix.destinations[0]->name, 1.0f);
    runMessageLoopFor (20);
    EXPECT_NE (firstRow.getComponent(), nullptr);
    EXPECT_EQ (page.modulationMatrixComp.rows.size(), matrix.tree.getNumChildren());

    // Pressing the close button acts on the press.
    page.setVisible (true);
    EXPECT_TRUE (page.closeButton.getTriggeredOnMouseDown());
    page.buttonClicked (&page.closeButton);
    EXPECT_FALSE (page.isVisible());
}
