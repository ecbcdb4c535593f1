/*
 * Tests the wavetable oscillator panel for slots 0 to 2 against a live processor: which FM sources
 * each slot may take, which knobs and lamps follow the loaded table, and how name changes reach
 * the button. Panels are built on one oscillator's parameters and data plus a shared browser, and
 * picks go through that browser the way a user's choice would. Table changes and parameter changes
 * that come from other threads reach the panel only on the message thread, through a one-shot
 * timer or a posted update. This is why the tests wait with shows or runMessageLoopUntil before
 * reading anything other than an immediate "Loading...".
 */
#include "gui/oscillators/RyxWavetableOscComponent.h"

#include "../EditorFixture.h"
#include "OscTableFiles.h"
#include "gui/UiScaleSetting.h"
#include "gui/oscillators/RyxWavetableDisplay.h"
#include "support/ComponentSnapshot.h"

#include <thread>

class RyxWavetableOscComponentTest : public EditorFixture
{
protected:
    std::unique_ptr<RyxWavetableOscComponent> makePanel (int slot)
    {
        // Unlike the sampler panels, the slot number here indexes the oscillator parameters and
        // data directly.
        return std::make_unique<RyxWavetableOscComponent> (
            processor.get(), slot, processor->oscParameters[(size_t) slot],
            &processor->synth.wavetableOscData[(size_t) slot], &browser);
    }

    /** Waits for the panel's one-shot refresh to show text. */
    static bool shows (RyxWavetableOscComponent& panel, const juce::String& text)
    {
        // Exact comparison; table names are shown in upper case, so expectations are written that
        // way.
        return runMessageLoopUntil ([&] { return panel.tableButton.getButtonText() == text; });
    }

    /** A file chosen in the browser's column view of slot, as the user would. */
    void pick (int slot, const juce::File& file)
    {
        // The pick is made on the browser's column view for the slot, as the user would.
        browser.columnViews[slot]->currentFile = file;
        // The listener is called directly, so the reaction to the pick happens at once, with no
        // message loop turn.
        browser.changeListenerCallback (browser.columnViews[slot]);
    }

    // Declared after the fixture base, so the synthesiser exists when the browser is built.
    OscsTablesBrowserComponent browser{processor->synth, settings()};
};

TEST_F (RyxWavetableOscComponentTest, EachSlotShowsTheFmSourcesItMayTakeAndNamesThemByOscillator)
{
    // clang-format off
    const struct { int slot; bool osc2, osc3, sub; } cases[] = {
        { 0, true,  true,  false },
        { 1, false, true,  true },
        { 2, false, false, true },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // A new panel for each case; the three buttons always exist and only their visibility
        // depends on the slot.
        auto panel = makePanel (c.slot);
        // For slot 0 the prefix is "osc1FMSource", giving names such as "osc1FMSourceOsc2Button".
        const auto prefix = "osc" + juce::String (c.slot + 1) + "FMSource";
        ASSERT_EQ (panel->fmSourceButtons.size(), 3);
        EXPECT_EQ (panel->fmSourceButtons[0]->getName(), prefix + "Osc2Button");
        EXPECT_EQ (panel->fmSourceButtons[1]->getName(), prefix + "Osc3Button");
        EXPECT_EQ (panel->fmSourceButtons[2]->getName(), prefix + "SubButton");
        EXPECT_EQ (panel->fmSourceButtons[0]->isVisible(), c.osc2) << c.slot;
        EXPECT_EQ (panel->fmSourceButtons[1]->isVisible(), c.osc3) << c.slot;
        EXPECT_EQ (panel->fmSourceButtons[2]->isVisible(), c.sub) << c.slot;
        // The FM source tab edits the FMsource parameter of the panel's own oscillator.
        EXPECT_EQ (panel->fmSourceTab->parameter, processor->oscParameters[(size_t) c.slot].FMsource);
    }

    // Every knob edits its own oscillator's parameter as one undoable step.
    auto panel = makePanel (1);
    auto* semi = panel->findKnob ("semiKnob");
    ASSERT_NE (semi, nullptr);
    EXPECT_EQ (semi->parameter, processor->oscParameters[1].semi);
    // Knobs record their edits in the processor's undo manager.
    EXPECT_EQ (semi->undoManager, &processor->undoManager);
    // The count of knobs is fixed, whichever slot is shown.
    EXPECT_EQ (panel->knobs.size(), 19);
}

TEST_F (RyxWavetableOscComponentTest, TheNameLampsAndKnobsFollowTheLoadedTable)
{
    // The HD mode starts off, and the test waits until the synthesiser has taken the setting
    // before it goes on.
    settings().setValue ("hdOn", false);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return !processor->synth.hdMode; }));
    auto panel = makePanel (0);
    EXPECT_TRUE (shows (*panel, "NONE"));

    ASSERT_TRUE (
        OscTableFiles::loadWavetable (*processor, 0, OscTableFiles::saw ("Main Osc/Analog/- Saw -.wav")));
    // A 2D table shows the phase knob and its caption, hides the morph knob and leaves the 3D lamp
    // off.
    EXPECT_TRUE (shows (*panel, "- SAW -"));
    EXPECT_TRUE (panel->findKnob ("phaseKnob")->isVisible());
    EXPECT_TRUE (panel->phaseKnobTitle.isVisible());
    EXPECT_FALSE (panel->findKnob ("morphKnob")->isVisible());
    EXPECT_FALSE (panel->threeDLamp.getToggleState());

    ASSERT_TRUE (OscTableFiles::loadWavetable (*processor, 0, OscTableFiles::saw ("Main Osc/3D/Stack.wav")));
    // Tables under the "3D" folder swap these: morph is shown, phase is hidden and the 3D lamp
    // lights.
    EXPECT_TRUE (shows (*panel, "STACK"));
    EXPECT_TRUE (panel->findKnob ("morphKnob")->isVisible());
    EXPECT_TRUE (panel->morphKnobTitle.isVisible());
    EXPECT_FALSE (panel->findKnob ("phaseKnob")->isVisible());
    EXPECT_FALSE (panel->phaseKnobTitle.isVisible());
    EXPECT_TRUE (panel->threeDLamp.getToggleState());

    // The HD lamp: a table from an "HD" folder while the high-resolution mode is on.
    OscTableFiles::saw ("Main Osc/Analog/Wide.wav");
    // The same name in an "HD" subfolder, whose sibling in the parent folder was written just
    // before.
    const auto hd = OscTableFiles::saw ("Main Osc/Analog/HD/Wide.wav");
    ASSERT_TRUE (OscTableFiles::loadWavetable (*processor, 0, hd));
    EXPECT_TRUE (shows (*panel, "WIDE"));
    // Loaded from the HD folder, but the lamp stays off while the mode is off.
    EXPECT_FALSE (panel->hdLamp.getToggleState()) << "the mode is off";
    settings().setValue ("hdOn", true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return processor->synth.hdMode; }));
    // The panel's change callback is called by hand with the current main table, so the lamp is
    // worked out again under the new mode.
    panel->wavetableChanged (nullptr, processor->synth.wavetableOscData[0].getMainTable().get());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return panel->hdLamp.getToggleState(); }));
}

TEST_F (RyxWavetableOscComponentTest, LoadingShowsOnlyOnTheChosenSlotAndClearsForAFileAlreadyPlaying)
{
    const auto saw = OscTableFiles::saw ("Main Osc/Analog/Saw.wav");
    const auto other = OscTableFiles::saw ("Main Osc/Analog/Other.wav");
    // The second oscillator already plays the saw before either panel exists, so it shows "SAW"
    // from the start.
    ASSERT_TRUE (OscTableFiles::loadWavetable (*processor, 1, saw));
    auto first = makePanel (0);
    auto second = makePanel (1);
    ASSERT_TRUE (shows (*second, "SAW"));

    pick (1, other);
    // Only the slot that was picked shows the pending load; slot 0 keeps "NONE".
    EXPECT_EQ (second->tableButton.getButtonText(), "Loading...");
    EXPECT_EQ (first->tableButton.getButtonText(), "NONE");

    // Missing files and folders are ignored.
    pick (0, saw.getSiblingFile ("Missing.wav"));
    // Neither the missing file nor the folder starts a load, so no "Loading..." appears.
    pick (0, saw.getParentDirectory());
    EXPECT_EQ (first->tableButton.getButtonText(), "NONE");

    // The synthesiser ignores the file it already plays: the name comes back at once.
    pick (1, saw);
    // Read without a message loop turn: picking the file already playing brings its name back at
    // once.
    EXPECT_EQ (second->tableButton.getButtonText(), "SAW");
}

TEST_F (RyxWavetableOscComponentTest, ChangesWithinAMillisecondRefreshOnceForTheLast)
{
    const auto a = OscTableFiles::saw ("Main Osc/Analog/A.wav");
    const auto b = OscTableFiles::saw ("Main Osc/Analog/B.wav");
    ASSERT_TRUE (OscTableFiles::loadWavetable (*processor, 0, a));
    // The tables are kept as returned, so both stay alive after the second load replaces the
    // first.
    const auto tableA = processor->synth.wavetableOscData[0].getMainTable();
    ASSERT_TRUE (OscTableFiles::loadWavetable (*processor, 0, b));
    const auto tableB = processor->synth.wavetableOscData[0].getMainTable();

    auto panel = makePanel (0);
    ASSERT_TRUE (shows (*panel, "B"));
    // From a loading thread: the table is held by the panel, whatever the data does meanwhile.
    std::thread loader ([&] {
        // Two changes in a row from another thread; the panel keeps the last table it was given,
        // even though the data now holds B.
        panel->wavetableChanged (nullptr, tableB.get());
        panel->wavetableChanged (nullptr, tableA.get());
    });
    loader.join();
    // The change only starts the timer; the button is not touched off the message thread.
    EXPECT_TRUE (panel->isTimerRunning());
    EXPECT_TRUE (shows (*panel, "A"));
    // The timer stops after its one refresh, and that refresh shows the last table, A.
    EXPECT_FALSE (panel->isTimerRunning()) << "one shot";
}

TEST_F (RyxWavetableOscComponentTest, BypassFromAnyThreadDisablesTheFilterMixOnTheMessageThread)
{
    auto panel = makePanel (2);
    auto* mix = panel->findKnob ("filterMixKnob");
    ASSERT_NE (mix, nullptr);
    // Enabled while the bypass is off, as the panel starts.
    EXPECT_TRUE (mix->isEnabled());

    auto* bypass = processor->oscParameters[2].filterBypass;
    std::thread host ([&] { bypass->setValueNotifyingHost (1.0f); });
    host.join();
    // Right after the host thread ends, nothing has reached the knob yet.
    EXPECT_TRUE (mix->isEnabled()) << "untouched off the message thread";
    EXPECT_TRUE (runMessageLoopUntil ([&] { return !mix->isEnabled(); }));

    // Cleared from the message thread, which also goes through the loop before the knob changes.
    bypass->setValueNotifyingHost (0.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return mix->isEnabled(); }));
}

TEST_F (RyxWavetableOscComponentTest, TheNameButtonOpensTheBrowserOnThisOscillatorsTab)
{
    auto panel = makePanel (2);
    EXPECT_FALSE (browser.isVisible());
    // The browser is opened and moved to this oscillator's tab, which the test waits for on the
    // tab's toggle state.
    panel->tableButton.triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return browser.oscButtons[2]->getToggleState(); }));
    EXPECT_TRUE (browser.isVisible());
    // The browser's selected slot matches the panel's slot, 2.
    EXPECT_EQ (browser.getSelectedSlot(), 2);
}

TEST_F (RyxWavetableOscComponentTest, InTheEditorThePanelIsSkinnedAtEveryScale)
{
    ASSERT_TRUE (
        OscTableFiles::loadWavetable (*processor, 0, OscTableFiles::saw ("Main Osc/Analog/- Saw -.wav")));
    // A pulse width other than the default, so the display draws a shaped wave.
    processor->oscParameters[0].pulseWidth->setValueNotifyingHost (0.3f);
    auto editor = makeEditor();
    editor->setVisible (true);
    editor->addToDesktop (0);
    auto* panel = editor->wavetableOscPanels[0];
    ASSERT_TRUE (shows (*panel, "- SAW -"));
    // The display only polls once its panel is showing, so the test checks this before waiting for
    // an outline.
    ASSERT_TRUE (panel->isShowing());
    runMessageLoopUntil ([&] { return !panel->display->getOutline().isEmpty(); });
    EXPECT_FALSE (panel->display->getOutline().isEmpty()) << "the shown display polls";

    for (const int percent : {100, 150})
    {
        settings().setValue (UiScaleSetting::key, percent);
        editor->changeListenerCallback (&settings());
        runMessageLoopFor (100);
        // After each rescale the display keeps a non-empty area.
        EXPECT_FALSE (panel->display->getBounds().isEmpty());
        // The panel over the editor's background, which draws its captions.
        ComponentSnapshot::save (
            editor->createComponentSnapshot (panel->getBounds().expanded (8), true, 1.0f),
            "RyxWavetableOscComponent-" + juce::String (percent));
        // A second capture of the whole editor on black shows the panel in its place at each
        // scale.
        ComponentSnapshot::save (*editor, "editor-oscillator-" + juce::String (percent),
                                 juce::Colours::black);
    }
}
