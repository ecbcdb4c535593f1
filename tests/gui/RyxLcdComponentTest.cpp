/*
 * Tests the LCD display. It has a page tab bar along its top, with on/off switches on the first
 * three tabs, and five draggable insert tabs that follow the effect chain's order. It also has two
 * send buttons and the pages the tabs open. With no page open the display shows the effects;
 * opening a page deselects the insert tabs. Closing the matrices page hands back insert 1, while
 * hiding the EQ does not. The last tests put the editor on the desktop at 100 and 150 % and drive
 * it with real clicks and key presses.
 */
#include "gui/panels/RyxLcdComponent.h"
#include "EditorFixture.h"
#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "gui/RyxOscMixerComponent.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/RyxSlotComponent.h"
#include "gui/UiScaleSetting.h"
#include "gui/panels/EqComponent.h"
#include "gui/panels/RyxLcdTabBarButton.h"
#include "gui/panels/RyxModulationsMatricesComponent.h"
#include "gui/widgets/RyxLookNames.h"
#include "support/ComponentSnapshot.h"

using RyxLcdComponentTest = EditorFixture;

namespace
{
// Counts change broadcasts so a test can tell whether any arrived.
struct CountingListener : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

namespace
{
// Reads each insert tab's text in bar order, as the user sees it.
juce::StringArray insertTexts (RyxLcdComponent& lcd)
{
    juce::StringArray texts;
    auto& bar = lcd.fxTabs->getTabbedButtonBar();
    for (int i = 0; i < bar.getNumTabs(); ++i)
        texts.add (dynamic_cast<RyxLcdTabBarButton&> (*bar.getTabButton (i)).textButton.getButtonText());
    return texts;
}

// A mouse event at the origin, with the component as both target and originator, one click and no
// drag. That is enough for the display's enter and exit handlers.
juce::MouseEvent mouseEventOn (juce::Component& c)
{
    return {juce::Desktop::getInstance().getMainMouseSource(),
            {},
            {},
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            &c,
            &c,
            juce::Time::getCurrentTime(),
            {},
            juce::Time::getCurrentTime(),
            1,
            false};
}
} // namespace

TEST_F (RyxLcdComponentTest, TheDisplayIsBuiltWithItsTabsPagesAndEffects)
{
    auto editor = makeEditor();
    auto& lcd = *editor->lcd;

    auto& bar = *lcd.topTabBar;
    const juce::StringArray names{"ARP", "CMD", "EQ", "OSC Mix", "MOD", "SETTINGS"};
    const juce::Array<PluginParameter*> switches{
        processor->arpOnOff, processor->cmdActive, processor->eqActive, nullptr, nullptr, nullptr};
    ASSERT_EQ (bar.getNumTabs(), names.size());
    for (int i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ (bar.getTabNames()[i], names[i]);
        auto* button = dynamic_cast<RyxLcdTabBarButton*> (bar.getTabButton (i));
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->onOffButton != nullptr, switches[i] != nullptr) << names[i];
        if (button->onOffButton != nullptr)
        {
            EXPECT_EQ (button->onOffButton->parameter, switches[i]);
            EXPECT_EQ (button->onOffButton->getName(), "lcdOnOffTop");
        }
        // Page tabs cannot be dragged; only insert tabs can.
        EXPECT_FALSE (button->draggable);
        // Text in the lower half; the upper half belongs to the switch, also where there is none.
        button->setSize (60, 20);
        EXPECT_EQ (button->textButton.getBounds(), juce::Rectangle<int> (0, 10, 60, 10));
    }
    // ARP and CMD share one page component, the arp/cmd combo.
    const juce::Array<juce::Component*> pages{&editor->arpCmdCombo,    &editor->arpCmdCombo,
                                              editor->eqEditor.get(),  editor->oscMixer.get(),
                                              editor->modEditor.get(), editor->settingsComponent.get()};
    EXPECT_EQ (lcd.pages, pages);

    // After construction: no page tab, the first insert shown, both send buttons off.
    EXPECT_EQ (bar.getCurrentTabIndex(), -1);
    EXPECT_EQ (lcd.fxTabs->getCurrentTabIndex(), 0);
    EXPECT_TRUE (lcd.insertPanels[0]->isVisible());
    auto& inserts = lcd.fxTabs->getTabbedButtonBar();
    ASSERT_EQ (inserts.getNumTabs(), 5);
    for (int i = 0; i < 5; ++i)
    {
        auto& tab = dynamic_cast<RyxLcdTabBarButton&> (*inserts.getTabButton (i));
        EXPECT_EQ (tab.getName(), "FX" + juce::String (i + 1) + "Button");
        EXPECT_TRUE (tab.draggable);
        ASSERT_NE (tab.onOffButton, nullptr);
        EXPECT_EQ (tab.onOffButton->getName(), "lcdOnOffBottom");
        EXPECT_EQ (tab.onOffButton->parameter, processor->fx->inserts[i]->parameters.active);
        // The text-on colour id is stored as a decimal string property; the send buttons are
        // checked against the same number read as an int.
        EXPECT_EQ (tab.textButton.getProperties()[RyxLookNames::textOnColourId].toString(), "143139377");
    }
    EXPECT_EQ (insertTexts (lcd),
               juce::StringArray ({"1 CHORUS", "2 PHASER", "3 HALL", "4 DELAY", "INSERT 5"}));
    EXPECT_EQ (lcd.getIndexOfChildComponent (lcd.fxTabs.get()), 0);
    // The insert tabs lie beneath every other child, and the page tab bar lies above all of them.
    EXPECT_EQ (lcd.getIndexOfChildComponent (lcd.topTabBar.get()), lcd.getNumChildComponents() - 1);

    // Hovering a tab shows its slot; leaving it brings the effect back.
    auto& second = dynamic_cast<RyxLcdTabBarButton&> (*inserts.getTabButton (1));
    // Hovering swaps an effect's name for its slot name, "INSERT 2", until the mouse leaves.
    lcd.mouseEnter (mouseEventOn (second));
    EXPECT_EQ (second.textButton.getButtonText(), "INSERT 2");
    lcd.mouseExit (mouseEventOn (second));
    EXPECT_EQ (second.textButton.getButtonText(), "2 PHASER");

    ASSERT_EQ (lcd.sendButtons.size(), 2);
    for (int s = 0; s < 2; ++s)
    {
        auto& button = *lcd.sendButtons[s];
        EXPECT_FALSE (button.getToggleState());
        // Both send buttons share one radio group, so at most one is on, and both start off.
        EXPECT_EQ (button.getRadioGroupId(), 777);
        EXPECT_EQ ((int) button.getProperties()[RyxLookNames::textOnColourId], 143139377);
        EXPECT_EQ ((int) button.getProperties()[RyxLookNames::textOffColourId], 143139378);
        EXPECT_EQ (button.getProperties()[RyxLookNames::style].toString(), s == 0 ? "tabLeft" : "tabRight");
        EXPECT_FALSE (lcd.sendPanels[s]->isVisible());
        // An empty send reads its number, on its button and on every insert's label.
        EXPECT_EQ (button.getButtonText(), "SEND " + juce::String (s + 1));
        for (auto* panel : lcd.insertPanels)
            EXPECT_EQ (panel->sendKnobLabels[s]->getText(), "SEND " + juce::String (s + 1));
    }
    // Send 1's panel has one level labelled DRY; send 2's has two, the second labelled with send
    // 1's name.
    EXPECT_EQ (lcd.sendPanels[0]->sendKnobLabels.size(), 1);
    EXPECT_EQ (lcd.sendPanels[0]->sendKnobLabels[0]->getText(), "DRY");
    ASSERT_EQ (lcd.sendPanels[1]->sendKnobLabels.size(), 2);
    EXPECT_EQ (lcd.sendPanels[1]->sendKnobLabels[1]->getText(), "SEND 1");

    // Setting send 1's effect renames its button and its label on every insert panel.
    processor->fx->sends[0]->setFxType (FxTypes::hall);
    EXPECT_EQ (lcd.sendButtons[0]->getButtonText(), "HALL");
    for (auto* panel : lcd.insertPanels)
        EXPECT_EQ (panel->sendKnobLabels[0]->getText(), "HALL");
}

TEST_F (RyxLcdComponentTest, TabsFollowTheInsertOrderWhenBuiltDraggedAndLoaded)
{
    // The order is set before the editor is built, so the tabs must follow it from construction:
    // tab 0 holds insert 2, numbered 3 after its slot.
    processor->fx->setInsertOrder ({2, 0, 1, 3, 4});
    auto editor = makeEditor();
    auto& lcd = *editor->lcd;
    auto& fx = *processor->fx;
    EXPECT_EQ (lcd.insertTabPanel (0)->module, fx.inserts[2]);
    EXPECT_EQ (lcd.insertTabPanel (0)->indexLabel.getText(), "3");
    EXPECT_EQ (insertTexts (lcd),
               juce::StringArray ({"3 HALL", "1 CHORUS", "2 PHASER", "4 DELAY", "INSERT 5"}));

    // A drag that took tab 0 behind tab 2: the chain moves the insert to position 2.
    lcd.fxTabs->setCurrentTabIndex (0);
    const juce::DragAndDropTarget::SourceDetails drag ({}, nullptr, {});
    // Starting a drag runs the display's timer and ending it stops it; the new order is committed
    // when the drag ends.
    lcd.dragOperationStarted (drag);
    EXPECT_TRUE (lcd.isTimerRunning());
    lcd.fxTabs->moveTab (0, 2);
    // Worked order: the tabs held inserts [2, 0, 1, 3, 4]. Moving tab 0 to position 2 gives [0, 1,
    // 2, 3, 4], which the chain takes as its new order.
    lcd.dragOperationEnded (drag);
    EXPECT_FALSE (lcd.isTimerRunning());
    EXPECT_EQ (fx.insertOrder, juce::Array<int> ({0, 1, 2, 3, 4}));
    EXPECT_EQ (insertTexts (lcd),
               juce::StringArray ({"1 CHORUS", "2 PHASER", "3 HALL", "4 DELAY", "INSERT 5"}));

    // A state load reorders the chain: every tab moves to its slot's new place, switch included.
    fx.setInsertOrder ({4, 3, 2, 1, 0});
    // The display reorders on the chain's change broadcast, which arrives through the message
    // loop.
    fx.sendChangeMessage();
    runMessageLoopUntil ([&] { return lcd.insertTabPanel (0)->module == fx.inserts[4]; });
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (lcd.insertTabPanel (i)->module, fx.inserts[4 - i]) << i;
        auto& tab = dynamic_cast<RyxLcdTabBarButton&> (*lcd.fxTabs->getTabbedButtonBar().getTabButton (i));
        EXPECT_EQ (tab.onOffButton->parameter, fx.inserts[4 - i]->parameters.active) << i;
        // Each tab's number follows its insert, so the reversed order reads 5 down to 1.
        EXPECT_EQ (lcd.insertTabPanel (i)->indexLabel.getText(), juce::String (5 - i));
    }
    EXPECT_EQ (insertTexts (lcd),
               juce::StringArray ({"INSERT 5", "4 DELAY", "3 HALL", "2 PHASER", "1 CHORUS"}));
}

TEST_F (RyxLcdComponentTest, TopTabsOpenTheirPagesAndAClosingPageHandsBackTheFirstInsert)
{
    auto editor = makeEditor();
    auto& lcd = *editor->lcd;
    auto& bar = *lcd.topTabBar;

    bar.setCurrentTabIndex (RyxLcdComponent::cmdPage, true);
    // Opening a page deselects the insert tabs.
    runMessageLoopUntil ([&] { return editor->cmdSlot->isVisible(); });
    EXPECT_TRUE (editor->cmdSlot->isVisible());
    EXPECT_EQ (lcd.fxTabs->getCurrentTabIndex(), -1);
    bar.setCurrentTabIndex (RyxLcdComponent::arpPage, true);
    runMessageLoopUntil ([&] { return editor->arpSlot->isVisible(); });
    EXPECT_TRUE (editor->arpSlot->isVisible());
    EXPECT_FALSE (editor->cmdSlot->isVisible());

    // Clicking a send button shows its panel and deselects the page tab.
    lcd.sendButtons[1]->triggerClick();
    runMessageLoopUntil ([&] { return lcd.sendPanels[1]->isVisible(); });
    EXPECT_EQ (bar.getCurrentTabIndex(), -1);

    // The OSC Mix page hides every send and insert panel.
    bar.setCurrentTabIndex (RyxLcdComponent::oscMixPage, true);
    runMessageLoopUntil ([&] { return editor->oscMixer->isVisible(); });
    for (auto* panel : lcd.sendPanels)
        EXPECT_FALSE (panel->isVisible());
    for (auto* panel : lcd.insertPanels)
        EXPECT_FALSE (panel->isVisible());

    // Hiding the EQ keeps the display as it is; hiding the matrices brings back insert 1.
    bar.setCurrentTabIndex (RyxLcdComponent::eqPage, true);
    runMessageLoopUntil ([&] { return editor->eqEditor->isVisible(); });
    editor->eqEditor->setVisible (false);
    // Hiding the EQ leaves the insert tabs deselected.
    EXPECT_EQ (lcd.fxTabs->getCurrentTabIndex(), -1);
    bar.setCurrentTabIndex (RyxLcdComponent::modPage, true);
    runMessageLoopUntil ([&] { return editor->modEditor->isVisible(); });
    editor->modEditor->setVisible (false);
    EXPECT_EQ (lcd.fxTabs->getCurrentTabIndex(), 0);
    EXPECT_TRUE (lcd.insertPanels[0]->isVisible());
    EXPECT_EQ (bar.getCurrentTabIndex(), -1);

    // With the about box up no tab stays selected.
    editor->aboutComp.setVisible (true);
    editor->settingsComponent->setVisible (true);
    EXPECT_EQ (bar.getCurrentTabIndex(), -1);
    EXPECT_EQ (lcd.fxTabs->getCurrentTabIndex(), -1);
}

TEST_F (RyxLcdComponentTest, NoChangeIsPendingAfterConstructionAndTheSendSwitchesUndo)
{
    auto editor = makeEditor();
    auto& lcd = *editor->lcd;
    CountingListener tabChanges, effectChanges;
    // The listeners are attached after construction, so only messages still pending from it could
    // be counted in the next 50 ms.
    lcd.topTabBar->addChangeListener (&tabChanges);
    lcd.fxTabs->getTabbedButtonBar().addChangeListener (&effectChanges);
    runMessageLoopFor (50);
    EXPECT_EQ (tabChanges.count, 0);
    EXPECT_EQ (effectChanges.count, 0);
    lcd.topTabBar->removeChangeListener (&tabChanges);
    lcd.fxTabs->getTabbedButtonBar().removeChangeListener (&effectChanges);

    // The switch is found by component name; it is a ParamButton bound to send 1's active
    // parameter.
    auto* send1 = dynamic_cast<ParamButton*> (find (lcd, "send1OffOnLcdButton"));
    ASSERT_NE (send1, nullptr);
    auto* active = processor->fx->sends[0]->parameters.active;
    EXPECT_EQ (send1->parameter, active);
    const bool before = active->isOn();
    // A new transaction makes the click one undoable step, so a single undo restores the switch.
    processor->undoManager.beginNewTransaction();
    send1->getButton()->triggerClick();
    // The click reaches the parameter asynchronously, hence the wait.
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
    // Only band 1's controls start visible, matching selectedBand 0.
    EXPECT_TRUE (eq.bandControls[0].isVisible());
    for (size_t i = 1; i < eq.bandControls.size(); ++i)
        EXPECT_FALSE (eq.bandControls[i].isVisible());
    EXPECT_EQ (eq.graph.hoveredBand, -1);
    EXPECT_EQ (eq.graph.selectedBand, 0);
    EXPECT_EQ (eq.graph.leftMargin, 18);
    EXPECT_EQ (eq.graph.topMargin, 21);
    EXPECT_EQ (eq.graph.bottomMargin, 10);
    // The editor and its graph both use the editor's own EQLookAndFeel instance.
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
    // The rows are empty right after construction and fill on a later message loop turn.
    EXPECT_TRUE (page.macroMatrixComp.rows.isEmpty());
    EXPECT_TRUE (page.modulationMatrixComp.rows.isEmpty());
    runMessageLoopUntil ([&] { return !page.modulationMatrixComp.rows.isEmpty(); });
    EXPECT_EQ (page.macroMatrixComp.rows.size(), processor->synth.macroMatrixTree->tree.getNumChildren());
    EXPECT_EQ (page.modulationMatrixComp.rows.size(), processor->synth.modMatrixTree->tree.getNumChildren());

    // Rows follow their own connections: a depth or a new source keeps the row under the mouse.
    auto& matrix = *processor->synth.modMatrixTree;
    // A SafePointer becomes null if the row component is deleted, so it shows whether the row was
    // rebuilt.
    const juce::Component::SafePointer<juce::Component> firstRow = page.modulationMatrixComp.rows[0];
    // Changing row 0's depth and setting connection 0 to the first source and destination must
    // update the row in place.
    matrix.tree.getChild (0).setProperty (MatrixTree::IDs::depth, 0.25f, nullptr);
    matrix.setConnection (0, matrix.sources[0]->name, matrix.destinations[0]->name, 1.0f);
    runMessageLoopFor (20);
    EXPECT_NE (firstRow.getComponent(), nullptr);
    EXPECT_EQ (page.modulationMatrixComp.rows.size(), matrix.tree.getNumChildren());

    // Pressing the close button acts on the press.
    page.setVisible (true);
    // The button fires on mouse down; calling buttonClicked directly shows that the press hides
    // the page.
    EXPECT_TRUE (page.closeButton.getTriggeredOnMouseDown());
    page.buttonClicked (&page.closeButton);
    EXPECT_FALSE (page.isVisible());
}

// The longest effect names keep their slot number, clear of the lines between the tabs.
TEST_F (RyxLcdComponentTest, LongEffectNamesKeepTheirNumberInsideTheirTabs)
{
    auto& fx = *processor->fx;
    // The three long names go into slots 3 to 5 before the editor exists, so the tabs are built
    // with them.
    fx.inserts[2]->setFxType (FxTypes::multiComp);
    fx.inserts[3]->setFxType (FxTypes::pingPong);
    fx.inserts[4]->setFxType (FxTypes::convolution);
    auto editor = makeEditor();
    runMessageLoopFor (50);
    EXPECT_EQ (insertTexts (*editor->lcd),
               juce::StringArray ({"1 CHORUS", "2 PHASER", "3 MULTI COMP.", "4 PING-PONG", "5 CONVOLUTION"}));
    for (const int percent : {100, 150})
    {
        settings().setValue (UiScaleSetting::key, percent);
        editor->changeListenerCallback (&settings());
        auto& bar = editor->lcd->fxTabs->getTabbedButtonBar();
        for (int i = 0; i < bar.getNumTabs(); ++i)
        {
            // The text alone: no ink on the tab's end lines, the slot number just inside them.
            auto& text = dynamic_cast<RyxLcdTabBarButton&> (*bar.getTabButton (i)).textButton;
            // Each tab's text button is rendered on its own, transparent wherever nothing is
            // drawn.
            const auto image = ComponentSnapshot::render (text);
            const auto inkIn = [&image] (int from, int to) {
                for (int x = from; x < to; ++x)
                    for (int y = 0; y < image.getHeight(); ++y)
                        if (image.getPixelAt (x, y).getAlpha() > 0)
                            return true;
                return false;
            };
            const int w = image.getWidth();
            // The outer 2 pixels on each side stay clear of ink, and the first tenth of the width
            // just inside them holds the slot number's ink.
            EXPECT_FALSE (inkIn (0, 2) || inkIn (w - 2, w)) << text.getButtonText() << " at " << percent;
            EXPECT_TRUE (inkIn (2, 2 + w / 10)) << text.getButtonText() << " at " << percent;
        }
        const auto shot =
            editor->createComponentSnapshot (editor->getLocalArea (&bar, bar.getLocalBounds()), true);
        ComponentSnapshot::save (shot, "lcd-insert-tabs-" + juce::String (percent));
        // A fourfold enlargement with low resampling quality keeps individual pixels sharp for
        // inspection.
        juce::Image zoomed (juce::Image::ARGB, shot.getWidth() * 4, shot.getHeight() * 4, true);
        {
            juce::Graphics g (zoomed);
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            g.drawImageTransformed (shot, juce::AffineTransform::scale (4.0f));
        }
        ComponentSnapshot::save (zoomed, "lcd-insert-tabs-" + juce::String (percent) + "-zoomed");
    }
}

namespace
{
/** An editor on the desktop at a UI scale, its display showing the effects. */
class LcdOnDesktopTest : public EditorFixture
{
protected:
    // Stores the scale before the editor is made. It then waits for the width to reach
    // fallbackWidth times the percentage, rounded, before putting the editor on the desktop.
    void open (int percent)
    {
        settings().setValue (UiScaleSetting::key, percent);
        editor = makeEditor();
        const int width = juce::roundToInt ((float) (RyxEditor::fallbackWidth * percent) / 100.0f);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return editor->getWidth() == width; }));
        editor->setVisible (true);
        editor->addToDesktop (0);
        runMessageLoopFor (30);
    }

    // The null check lets this run twice: the test calls it at the end of each scale, and the
    // framework calls it again once editor is already null.
    void TearDown() override
    {
        if (editor != nullptr)
            editor->removeFromDesktop();
        editor.reset();
    }

    RyxLcdComponent& lcd() { return *editor->lcd; }

    /** Presses page tab i on its text, below its on/off switch. */
    void pressTab (int i)
    {
        // Three quarters of the tab's height lies in its lower half, where the text sits beneath
        // the switch.
        auto& tab = *lcd().topTabBar->getTabButton (i);
        click (*editor, tab, juce::Point<int> (tab.getWidth() / 2, tab.getHeight() * 3 / 4));
    }

    bool effectsShown()
    {
        // The effects count as shown when insert 1's panel is on screen, no page tab is current
        // and the display reports no open page.
        return lcd().insertPanels[0]->isShowing() && lcd().topTabBar->getCurrentTabIndex() == -1 &&
               !lcd().showsPage();
    }

    /** Whether the effects come back, and stay once the messages sent on the way are handled. */
    bool backToEffects()
    {
        // Once the effects appear, 30 ms more lets a late message reopen a page, which the second
        // check would catch.
        if (!runMessageLoopUntil ([&] { return effectsShown(); }))
            return false;
        runMessageLoopFor (30);
        return effectsShown();
    }

    std::unique_ptr<RyxEditor> editor;
};

/** The insert tab bar in the display, its tabs in the bar, and their texts. */
struct StripLayout
{
    juce::String bar, tabs, texts;
};

// Turns the bar's bounds in display coordinates, each tab's bounds and the tab texts into strings,
// so any change shows in the failure message.
StripLayout stripOf (RyxLcdComponent& lcd)
{
    auto& bar = lcd.fxTabs->getTabbedButtonBar();
    StripLayout strip{lcd.getLocalArea (&bar, bar.getLocalBounds()).toString(),
                      {},
                      insertTexts (lcd).joinIntoString (", ")};
    for (int i = 0; i < bar.getNumTabs(); ++i)
        strip.tabs << "(" << bar.getTabButton (i)->getBounds().toString() << ") ";
    return strip;
}
} // namespace

TEST_F (LcdOnDesktopTest, TheInsertTabsKeepTheirPlacesAndNamesAfterEveryPage)
{
    for (const int percent : {100, 150})
    {
        open (percent);
        auto& display = lcd();
        // The layout and texts before any page is opened, the reference for every page that
        // follows.
        const auto before = stripOf (display);
        // The strip leaves the send buttons and their lamps free.
        auto& bar = display.fxTabs->getTabbedButtonBar();
        const auto strip = display.getLocalArea (&bar, bar.getLocalBounds());
        // The casts to Component let both buttons share one initializer list.
        for (auto* send :
             {(juce::Component*) display.sendButtons[0], (juce::Component*) display.offOnButtons[0]})
            EXPECT_FALSE (strip.intersects (send->getBounds())) << percent;

        for (const int page :
             {RyxLcdComponent::modPage, RyxLcdComponent::arpPage, RyxLcdComponent::settingsPage,
              RyxLcdComponent::eqPage, RyxLcdComponent::oscMixPage, RyxLcdComponent::cmdPage})
        {
            display.topTabBar->setCurrentTabIndex (page, true);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return display.showsPage(); })) << page;
            // Back to the effects as a page closing itself goes (the slots' close buttons).
            editor->changeListenerCallback (editor->arpSlot.get());
            runMessageLoopFor (20);
            const auto after = stripOf (display);
            EXPECT_EQ (after.bar, before.bar) << percent << "% after page " << page;
            EXPECT_EQ (after.tabs, before.tabs) << percent << "% after page " << page;
            EXPECT_EQ (after.texts, before.texts) << percent << "% after page " << page;
            EXPECT_TRUE (display.insertPanels[0]->isShowing());
        }
        // A press on the second insert tab lands on that tab.
        auto& second = *display.fxTabs->getTabbedButtonBar().getTabButton (1);
        // A click at a quarter of the tab's height still selects that tab.
        click (*editor, second, juce::Point<int> (second.getWidth() / 2, second.getHeight() / 4));
        runMessageLoopFor (20);
        EXPECT_EQ (display.fxTabs->getCurrentTabIndex(), 1);
        // Moving the mouse away keeps the snapshot free of hover text.
        moveTo (*editor, {2, 2});
        ComponentSnapshot::save (display, "lcd-effects-after-pages-" + juce::String (percent),
                                 juce::Colours::black);
        // Closes this scale's editor before the next scale opens one.
        TearDown();
    }
}

TEST_F (LcdOnDesktopTest, ASecondPressOnThePageTabOrEscapeGoesBackToTheEffects)
{
    open (100);
    auto& display = lcd();
    ASSERT_TRUE (effectsShown());
    // With the effects already shown, Escape is not consumed.
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "nothing to leave";

    for (const int page : {RyxLcdComponent::arpPage, RyxLcdComponent::cmdPage, RyxLcdComponent::eqPage,
                           RyxLcdComponent::oscMixPage, RyxLcdComponent::settingsPage})
    {
        pressTab (page);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return display.pages[page]->isShowing(); })) << page;
        // A second press on the current tab closes its page.
        pressTab (page);
        EXPECT_TRUE (backToEffects()) << "second press on " << page;

        pressTab (page);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return display.pages[page]->isShowing(); })) << page;
        // Escape goes through the peer, the way a real key press does.
        editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_TRUE (backToEffects()) << "escape on " << page;
    }

    // The matrices page lies over the tabs: its close button and Escape lead back.
    auto& matrices = *editor->modEditor;
    pressTab (RyxLcdComponent::modPage);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return matrices.isShowing(); }));
    auto& close = matrices.closeButton;
    const auto closeCentre = editor->getLocalPoint (&close, close.getLocalBounds().getCentre());
    // The close button is the topmost component at its centre, so a click there reaches it.
    EXPECT_EQ (editor->getComponentAt (closeCentre), &close);
    ComponentSnapshot::save (*editor, "matrices-page-100", juce::Colours::black);
    editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (backToEffects()) << "escape on the matrices";
    pressTab (RyxLcdComponent::modPage);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return matrices.isShowing(); }));
    clickAt (*editor, closeCentre);
    EXPECT_TRUE (backToEffects()) << "close on the matrices";

    // A page that closed itself while its tab stayed current opens again on the next press.
    pressTab (RyxLcdComponent::eqPage);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return editor->eqEditor->isShowing(); }));
    // Hiding the page keeps its tab current, so the next press on that tab must open the page
    // again rather than count as a second press.
    editor->eqEditor->setVisible (false);
    pressTab (RyxLcdComponent::eqPage);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return editor->eqEditor->isShowing(); }));
}
