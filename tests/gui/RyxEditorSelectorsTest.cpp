/*
 * Tests the editor's page selectors. Clicking a selector shows one page of its family, updates the
 * editor's current and last-selected indices, and moves the tables browser's selection. A change
 * in the browser comes back through changeListenerCallback and is mirrored on the editor's buttons
 * and pages. The tests also check that the GEnv editor opens on the chosen page and that
 * oscFileSelected loads only an existing audio file into a valid slot. Browser slots 0 to 2 are
 * the wavetables and 3 to 5 the samplers, as lastSelectedOsc 4 for sampler 1 and 5 for sampler 2
 * show.
 */
#include "EditorFixture.h"
#include "gui/oscillators/RyxSamplerOscComponent.h"
#include "gui/oscillators/RyxWavetableOscComponent.h"
#include "gui/panels/RyxAdsrComponent.h"
#include "gui/panels/RyxGEnvBigComponent.h"
#include "gui/panels/RyxGEnvComponent.h"
#include "gui/panels/RyxLfoComponent.h"
#include "gui/widgets/StripImageToggle.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
class RyxEditorSelectorsTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        editor = makeEditor();
        // The fresh editor's own first-page clicks arrive after construction.
        runMessageLoopUntil ([&] { return editor->modEnvButtons[0]->getToggleState(); });
        // The extra 50 ms lets the browser's reply to those clicks arrive before a test starts.
        runMessageLoopFor (50);
    }

    // Returns the indices of the visible pages, so {1} means page 1 alone is shown.
    template <typename Panel>
    static juce::Array<int> shown (const juce::OwnedArray<Panel>& pages)
    {
        juce::Array<int> visible;
        for (int i = 0; i < pages.size(); ++i)
            if (pages[i]->isVisible())
                visible.add (i);
        return visible;
    }

    /** A short mono WAV file. */
    juce::File writeWav (const juce::String& name)
    {
        auto file = roots.userRoot().getChildFile (name);
        // A JUCE file output stream appends to an existing file, so the old file is deleted first
        // to keep the result a single WAV.
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (file.createOutputStream().release(), 44100.0, 1, 16, {}, 0));
        // 64 silent frames, mono, 16-bit at 44100 Hz.
        juce::AudioBuffer<float> buffer (1, 64);
        buffer.clear();
        writer->writeFromAudioSampleBuffer (buffer, 0, 64);
        return file;
    }

    std::unique_ptr<RyxEditor> editor;
};
} // namespace

TEST_F (RyxEditorSelectorsTest, ASelectorShowsItsPageAndTheBrowserFollowsWithoutChangingIt)
{
    auto& e = *editor;
    e.oscButtons[1]->triggerClick();
    runMessageLoopUntil ([&] { return e.tablesBrowser->getSelectedSlot() == 1; });
    // After the browser has been selected it replies through its change broadcast, and the 50 ms
    // waits for that reply.
    runMessageLoopFor (50); // the browser's answer

    EXPECT_EQ (shown (e.wavetableOscPanels), juce::Array<int>{1});
    EXPECT_EQ (e.currentOsc, 1);
    EXPECT_EQ (e.lastSelectedOsc, 1);
    EXPECT_TRUE (e.tablesBrowser->oscButtons[1]->getToggleState());
    EXPECT_TRUE (e.oscButtons[1]->getToggleState());
    EXPECT_FALSE (e.oscButtons[0]->getToggleState());

    e.samplerOscButtons[1]->triggerClick();
    // Sampler 1 corresponds to browser slot 3 + 1 = 4.
    runMessageLoopUntil ([&] { return e.tablesBrowser->getSelectedSlot() == 4; });
    runMessageLoopFor (50);
    EXPECT_EQ (shown (e.samplerOscPanels), juce::Array<int>{1});
    EXPECT_EQ (shown (e.wavetableOscPanels), juce::Array<int>{1}) << "the other family keeps its page";
    EXPECT_EQ (e.currentSampler, 1);
    EXPECT_EQ (e.lastSelectedOsc, 4);

    // clang-format off
    const std::pair<juce::OwnedArray<StripImageToggle>*, int*> families[] = {
        { &e.lfoButtons, &e.currentLfo }, { &e.modEnvButtons, &e.currentAdsr }, { &e.gEnvButtons, &e.currentGenv },
    };
    // clang-format on
    for (const auto& [buttons, field] : families)
    {
        // Clicking the last button must set the family's index to size - 1; for the four mod-env
        // buttons that is 3.
        buttons->getLast()->triggerClick();
        runMessageLoopUntil ([&] { return *field == buttons->size() - 1; });
        EXPECT_EQ (*field, buttons->size() - 1) << buttons->getLast()->getName();
    }
    EXPECT_EQ (shown (e.modEnvPanels), juce::Array<int>{3});
    // The amp envelope stays shown whichever mod-env page is chosen.
    EXPECT_TRUE (e.ampEnvPanel->isVisible());
}

TEST_F (RyxEditorSelectorsTest, TheBrowserSelectionIsMirrored)
{
    auto& e = *editor;
    // The browser button is toggled silently, and the callback is then called directly, as the
    // browser's broadcast would call it.
    e.tablesBrowser->samplerOscButtons[2]->setToggleState (true, juce::dontSendNotification);
    e.changeListenerCallback (e.tablesBrowser.get());
    // Sampler 2 gives browser slot 3 + 2 = 5.
    EXPECT_EQ (e.lastSelectedOsc, 5);
    EXPECT_EQ (e.currentSampler, 2);
    EXPECT_EQ (shown (e.samplerOscPanels), juce::Array<int>{2});
    EXPECT_TRUE (e.samplerOscButtons[2]->getToggleState());

    // Nothing on in the browser: no wavetable page.
    e.tablesBrowser->samplerOscButtons[2]->setToggleState (false, juce::dontSendNotification);
    e.changeListenerCallback (e.tablesBrowser.get());
    // With no browser button on, both indices become -1 and no wavetable page is shown, while the
    // sampler family keeps page 2.
    EXPECT_EQ (e.lastSelectedOsc, -1);
    EXPECT_EQ (e.currentOsc, -1);
    EXPECT_TRUE (shown (e.wavetableOscPanels).isEmpty());
    EXPECT_EQ (RyxEditor::selectedIndex (e.oscButtons), -1) << "the menu button would pass -1";
    EXPECT_EQ (shown (e.samplerOscPanels), juce::Array<int>{2});
}

TEST_F (RyxEditorSelectorsTest, TheGEnvEditorOpensOnTheChosenPage)
{
    auto& e = *editor;
    e.gEnvButtons[2]->triggerClick();
    runMessageLoopUntil ([&] { return e.currentGenv == 2; });
    // buttonClicked is called directly with the show button, as a click would call it.
    e.buttonClicked (e.showGenvEditorButton.get());
    auto& big = *e.gEnvBigComponent;
    EXPECT_TRUE (big.isVisible());
    EXPECT_EQ (big.selectedIndex, 2);
    EXPECT_TRUE (big.tabButtons[2]->getToggleState());
    EXPECT_FALSE (big.tabButtons[0]->getToggleState());
    EXPECT_TRUE (big.editors[2]->isVisible());
    EXPECT_FALSE (big.editors[0]->isVisible());

    // The first tab shows the first editor and hides the third.
    big.tabButtons[0]->triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return big.editors[0]->isVisible(); }));
    EXPECT_FALSE (big.editors[2]->isVisible());
}

TEST_F (RyxEditorSelectorsTest, APickedFileLoadsIntoItsSlotAndAnythingElseIsIgnored)
{
    auto& e = *editor;
    const auto wav = writeWav ("picked.wav");
    auto& files = processor->synth.samplerOscsFiles;

    // clang-format off
    const struct { int slot; juce::File file; } ignored[] = {
        { 4, roots.userRoot().getChildFile ("missing.wav") },
        { 4, roots.userRoot() },
        { 7, wav },
        { -1, wav },
    };
    // clang-format on
    for (const auto& [slot, file] : ignored)
    {
        e.oscFileSelected (slot, file);
        // Sampler 1 must not have taken the WAV from any of these cases.
        EXPECT_NE (files[1], wav.getFullPathName()) << slot << " " << file.getFullPathName();
    }

    // Slot 4 loads into sampler 1 (4 - 3), and sampler 0 is left alone.
    e.oscFileSelected (4, wav);
    EXPECT_EQ (files[1], wav.getFullPathName());
    EXPECT_NE (files[0], wav.getFullPathName());
}
