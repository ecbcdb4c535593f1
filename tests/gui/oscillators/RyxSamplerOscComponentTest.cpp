/*
 * Tests the sampler oscillator panel against a live processor, following what the panel's name
 * button, missing-file overlay, layout and filter-mix knob show as samples load, vanish, relink
 * and clear. Each panel is built on one sampler's parameters and data plus a browser member, so
 * browser picks and synthesiser loads reach the panel the way they do in the editor. The panel
 * updates its name by way of the message loop, so the tests first wait on a text with shows and
 * only then check the next state. Only immediate states such as "Loading..." are read without
 * waiting.
 */
#include "gui/oscillators/RyxSamplerOscComponent.h"

#include "../EditorFixture.h"
#include "OscTableFiles.h"
#include "gui/UiScaleSetting.h"
#include "gui/oscillators/RyxSamplerDisplay.h"
#include "support/ComponentSnapshot.h"

#include <thread>

class RyxSamplerOscComponentTest : public EditorFixture
{
protected:
    // Builds a panel for a sampler slot, passing the processor, the slot number, that sampler's
    // parameters and data, and the shared browser.
    std::unique_ptr<RyxSamplerOscComponent> makePanel (int slot)
    {
        // Sampler slots are numbered from 3, so slot 3 uses the first sampler's parameters and
        // data and slot 5 uses the third's.
        const auto n = (size_t) (slot - 3);
        return std::make_unique<RyxSamplerOscComponent> (processor.get(), slot,
                                                         processor->samplerParameters[n],
                                                         &processor->synth.samplerOscData[n], &browser);
    }

    static bool shows (RyxSamplerOscComponent& panel, const juce::String& text)
    {
        // Returns whether the name button reached exactly this text while the loop ran, so an
        // empty text is a real expectation too.
        return runMessageLoopUntil ([&] { return panel.sampleButton.getButtonText() == text; });
    }

    static juce::File sample (const juce::String& name)
    {
        // Samples are written into the user sampler folder, the same place the missing-file cases
        // look.
        const auto file = RyxOscFiles::getUserSamplerOscFolder().getChildFile (name);
        // 3000 samples of a sine at 0.03 radians a sample and amplitude 0.7, which is about 14
        // cycles, enough for the file to load as audio.
        OscTableFiles::write (file, 3000, [] (int i) { return std::sin ((float) i * 0.03f) * 0.7f; });
        return file;
    }

    /** A file chosen in the browser's column view of slot, as the user would. */
    void pick (int slot, const juce::File& file)
    {
        browser.columnViews[slot]->currentFile = file;
        // Calling the listener directly delivers the pick at once, so a test can read "Loading..."
        // before the message loop turns.
        browser.changeListenerCallback (browser.columnViews[slot]);
    }

    // Declared after the fixture base, so the processor already exists when the browser is built
    // on its synthesiser.
    OscsTablesBrowserComponent browser{processor->synth, settings()};
};

TEST_F (RyxSamplerOscComponentTest, TheNameButtonTellsNoneMissingLoadingLoadedAndUnreadable)
{
    auto panel = makePanel (3);
    EXPECT_TRUE (shows (*panel, "None"));
    EXPECT_FALSE (panel->fileMissingComp.isVisible());

    // A stored file that is gone: its name with extension, and the overlay.
    const auto gone = RyxOscFiles::getUserSamplerOscFolder().getChildFile ("Gone Kick.wav");
    // The path does not exist, but the synthesiser still stores it, which is what makes the panel
    // report it as missing.
    processor->synth.loadSamplerSample (0, gone.getFullPathName());
    EXPECT_TRUE (shows (*panel, "Gone Kick.wav"));
    EXPECT_TRUE (panel->fileMissingComp.isVisible());
    // The overlay must be the last child, which is the topmost, so that it takes the clicks over
    // the name button.
    EXPECT_EQ (panel->getChildComponent (panel->getNumChildComponents() - 1), &panel->fileMissingComp);

    const auto kick = sample ("Kick 808.wav");
    pick (3, kick);
    // Read with no message loop turn since the pick: the panel shows the pending load straight
    // away.
    EXPECT_EQ (panel->sampleButton.getButtonText(), "Loading...");
    ASSERT_TRUE (OscTableFiles::loadSample (*processor, 0, kick));
    // A loaded sample is named without its extension, unlike the missing one above.
    EXPECT_TRUE (shows (*panel, "Kick 808"));
    EXPECT_FALSE (panel->fileMissingComp.isVisible());

    // The same file again: no load follows, the name returns at once.
    pick (3, kick);
    EXPECT_TRUE (shows (*panel, "Kick 808"));

    // A folder as stored path: "None" without overlay; an unreadable file: an empty name.
    processor->synth.loadSamplerSample (0, kick.getParentDirectory().getFullPathName());
    EXPECT_TRUE (shows (*panel, "None"));
    EXPECT_FALSE (panel->fileMissingComp.isVisible());
    const auto notAudio = RyxOscFiles::getUserSamplerOscFolder().getChildFile ("Readme.wav");
    notAudio.replaceWithText ("text");
    ASSERT_TRUE (OscTableFiles::loadSample (*processor, 0, notAudio));
    // A file that cannot be read as audio still loads as a path, but its name shows empty.
    EXPECT_TRUE (shows (*panel, ""));

    // The remove button.
    panel->clearButton.triggerClick();
    EXPECT_TRUE (shows (*panel, "None"));
    // The clear button also empties the stored path of the first sampler, not only the text.
    EXPECT_EQ (processor->synth.samplerOscsFiles[0], "");
}

TEST_F (RyxSamplerOscComponentTest, LoadingShowsOnlyOnTheChosenSlotAndTheOverlayRelinks)
{
    auto first = makePanel (3);
    // Two panels on different samplers, to check that a pick on one leaves the other alone.
    auto second = makePanel (4);
    ASSERT_TRUE (shows (*second, "None"));
    const auto snare = sample ("Snare.wav");
    pick (4, snare);
    // A folder picked on slot 3 starts no load, so that panel keeps "None".
    pick (3, snare.getParentDirectory());
    EXPECT_EQ (second->sampleButton.getButtonText(), "Loading...");
    EXPECT_EQ (first->sampleButton.getButtonText(), "None");

    processor->synth.loadSamplerSample (0, snare.getSiblingFile ("Lost.wav").getFullPathName());
    ASSERT_TRUE (shows (*first, "Lost.wav"));
    juce::String title;
    // Stands in for the file chooser, so no dialog opens, and answers with the snare at once, as
    // if the user had chosen it.
    first->chooseRelinkFile = [&] (std::function<void (const juce::File&)> answer) {
        title = "asked";
        answer (snare);
    };
    // A click on the name button, even while the file is missing, must not ask for a new file.
    first->mouseDown (OscTableFiles::mouseAt (first->sampleButton, 2.0f, 2.0f));
    EXPECT_TRUE (title.isEmpty()) << "only the overlay relinks";
    first->mouseDown (OscTableFiles::mouseAt (first->fileMissingComp, 2.0f, 2.0f));
    EXPECT_EQ (title, "asked");
    EXPECT_TRUE (shows (*first, "Snare"));
    // The relinked file is loaded from where it lies, not copied into the sampler folder.
    EXPECT_EQ (processor->synth.samplerOscsFiles[0], snare.getFullPathName()) << "loaded where it lies";
}

TEST_F (RyxSamplerOscComponentTest, TheDefaultArrangementAndAPanelTooSmallForIt)
{
    auto panel = makePanel (5);
    // At 408 × 208 every control gets the fixed bounds listed below, found by component name.
    panel->setSize (408, 208);
    // clang-format off
    const struct { const char* name; juce::Rectangle<int> bounds; } cases[] = {
        { "samplerOscComboBox",             {   8,   4, 342, 15 } },
        { "samplerRetrigButton",            { 354,   4,  50, 15 } },
        { "samplerPanKnob",                 {   4,  23,  50, 86 } },
        { "samplerFilterMixKnob",           {  54,  23,  50, 86 } },
        { "samplerGainKnob",                { 104,  23,  50, 86 } },
        { "samplerKeyTrackAmountKnob",      {   4, 113,  50, 91 } },
        { "samplerVelocitySensitivityKnob", {  54, 113,  50, 91 } },
        { "samplerOctaveKnob",              { 104, 113, 100, 91 } },
        { "samplerSemiKnob",                { 204, 113, 100, 91 } },
        { "samplerFineKnob",                { 304, 113, 100, 91 } },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        auto* child = EditorFixture::find (*panel, c.name);
        ASSERT_NE (child, nullptr) << c.name;
        EXPECT_EQ (child->getBounds(), c.bounds) << c.name;
    }

    // Far too small for the arrangement; the only demand is that no child ends up with a negative
    // width or height.
    panel->setSize (30, 20);
    for (auto* child : panel->getChildren())
        EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0) << child->getName();
}

TEST_F (RyxSamplerOscComponentTest, BypassFromTheHostThreadDisablesTheFilterMix)
{
    auto panel = makePanel (3);
    auto* mix = panel->findKnob ("samplerFilterMixKnob");
    ASSERT_NE (mix, nullptr);
    // The bypass is changed from another thread, as a host would do it.
    std::thread host ([&] { processor->samplerParameters[0].filterBypass->setValueNotifyingHost (1.0f); });
    host.join();
    // The knob is disabled only once the message loop runs after the change.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return !mix->isEnabled(); }));
    // Switched back from the test thread; the knob is enabled again through the same path.
    processor->samplerParameters[0].filterBypass->setValueNotifyingHost (0.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return mix->isEnabled(); }));
}

TEST_F (RyxSamplerOscComponentTest, InTheEditorThePanelIsSkinnedWithItsSample)
{
    ASSERT_TRUE (OscTableFiles::loadSample (*processor, 0, sample ("Vox.wav")));
    // A loop start, cross-fade and end are set so that the display has sample markers to draw.
    processor->samplerParameters[0].loopStart->setValueNotifyingHost (0.3f);
    processor->samplerParameters[0].xFade->setValueNotifyingHost (0.3f);
    processor->samplerParameters[0].end->setValueNotifyingHost (0.8f);
    auto editor = makeEditor();
    editor->setVisible (true);
    // On the desktop the editor counts as showing, which the display needs before it draws an
    // outline.
    editor->addToDesktop (0);
    auto* panel = editor->samplerOscPanels[0];
    ASSERT_TRUE (shows (*panel, "Vox"));
    // The result of this wait is not checked here; the next line checks the outline itself.
    runMessageLoopUntil ([&] { return !panel->display->getOutline().isEmpty(); });
    EXPECT_FALSE (panel->display->getOutline().isEmpty());
    for (const int percent : {100, 150})
    {
        settings().setValue (UiScaleSetting::key, percent);
        // The editor is told about the scale change directly instead of waiting for a broadcast.
        editor->changeListenerCallback (&settings());
        runMessageLoopFor (100);
        // Captures the panel with 8 pixels of editor around it, once for each scale.
        ComponentSnapshot::save (
            editor->createComponentSnapshot (panel->getBounds().expanded (8), true, 1.0f),
            "RyxSamplerOscComponent-" + juce::String (percent));
    }
}
