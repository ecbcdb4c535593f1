/*
 * Tests the oscillators' table browser: its folder combos, column and tree views, slot selectors,
 * and stepping through files. It also follows a choice made in a view through to the synthesiser's
 * sound. The fixture writes the BrowserTree files and rebuilds the processor over them.
 * makeBrowser gives each test a sized browser whose choices land in picks. Listings fill on a scan
 * thread and list boxes take them in on their own messages, so tests wait with listedAll or
 * BrowserTree::listed before selecting rows. The last test plays notes through processBlock to
 * compare how bright two tables sound.
 */
#include "gui/oscillators/OscsTablesBrowserComponent.h"

#include "../EditorFixture.h"
#include "BrowserTree.h"
#include "OscTableFiles.h"

#include <thread>

namespace
{
/** A processor built over the browser tree, so that its folder lists hold the tree. */
class OscsTablesBrowserComponentTest : public EditorFixture
{
protected:
    OscsTablesBrowserComponentTest()
    {
        // The files are written first and the processor is rebuilt after them, so the folder lists
        // it builds hold this tree.
        BrowserTree::make();
        processor.reset();
        processor = std::make_unique<RyxAudioProcessor>();
        settings().setValue ("noopengl", true);
    }

    std::unique_ptr<OscsTablesBrowserComponent> makeBrowser()
    {
        auto b = std::make_unique<OscsTablesBrowserComponent> (processor->synth, settings());
        // Real bounds give the columns and their lists a size to lay rows out in.
        b->setBounds (0, 0, 900, 400);
        b->addListener (&picks);
        // The oscillators' default tables load in the background: they would move the views.
        processor->synth.removeListener (b.get());
        return b;
    }

    /** Waits until every column of the slot's column view is listed and shown in its list. */
    static bool listedAll (OscsTablesBrowserComponent& b, int slot)
    {
        // A column counts only when its scan is done and its list box has taken in as many rows as
        // the listing holds. One column short keeps the loop going until scanBoundMs.
        return runMessageLoopUntil (
            [&] {
                for (auto* column : b.columnViews[slot]->columns)
                    if (column->contents.isStillLoading() ||
                        BrowserTree::rowsShown (column->list) != column->contents.getNumFiles())
                        return false;
                return true;
            },
            BrowserTree::scanBoundMs);
    }

    // Returns "k:name" for the first column with a selected row, k being the column's index, or an
    // empty string when no column has one.
    static juce::String selectedIn (RyxOscColumnBrowser& view)
    {
        for (int k = 0; k < view.columns.size(); ++k)
            if (view.columns[k]->list.getNumSelectedFiles() > 0)
                return juce::String (k) + ":" + view.columns[k]->list.getSelectedFile (0).getFileName();
        return {};
    }

    struct Picks : OscsTablesBrowserComponent::Listener
    {
        void oscFileSelected (int slot, const juce::File& file) override
        {
            // Kept as "slot:name", e.g. "0:Saw.wav", so a test compares slot and file in one
            // string.
            last = juce::String (slot) + ":" + file.getFileName();
        }
        juce::String last;
    } picks;
};
} // namespace

TEST_F (OscsTablesBrowserComponentTest, EmptySettingsGetTheTwelveColumnFolders)
{
    // With column 0's key empty, the browser writes all twelve keys, six for wave columns and six
    // for sampler columns, with default folders. Wave columns 4 and 5 are written back empty.
    settings().setValue ("waveDirColumn0", "");
    auto browser = makeBrowser();
    const auto main = BrowserTree::mainOsc(), samples = BrowserTree::samplerOsc();
    // clang-format off
    const struct { const char* key; juce::String value; } expected[] = {
        {"waveDirColumn0", main.getChildFile ("3D Wavetables").getFullPathName()},
        {"waveDirColumn2", main.getChildFile ("Analog").getFullPathName()},
        {"waveDirColumn3", main.getChildFile ("Digital").getFullPathName()},
        {"waveDirColumn4", {}}, {"waveDirColumn5", {}},
        {"samplerDirColumn0", samples.getChildFile ("Single").getFullPathName()},
        {"samplerDirColumn5", samples.getChildFile ("Chords").getFullPathName()},
    };
    // clang-format on
    for (const auto& e : expected)
    {
        EXPECT_TRUE (settings().containsKey (e.key)) << e.key;
        EXPECT_EQ (settings().getValue (e.key), e.value) << e.key;
    }
    // The combo shows the folder name in capitals. An empty column shows its placeholder with no
    // item selected.
    EXPECT_EQ (browser->waveFolderCombos[2]->getText(), "ANALOG");
    EXPECT_EQ (browser->waveFolderCombos[4]->getSelectedId(), 0);
    EXPECT_EQ (browser->waveFolderCombos[4]->getTextWhenNothingSelected(), "Select Directory");
    // Slot 1's column view takes its folders from the same keys: column 2 lists Analog and column
    // 4 has no directory.
    EXPECT_EQ (browser->columnViews[1]->columns[2]->contents.getDirectory(), main.getChildFile ("Analog"));
    EXPECT_EQ (browser->columnViews[1]->columns[4]->contents.getDirectory(), juce::File());
}

TEST_F (OscsTablesBrowserComponentTest, TheFolderMenusLeaveOutHdAndUnlistedFolders)
{
    auto browser = makeBrowser();
    // Built over the Factory Main Osc folder against the browser's wavetableFolders list.
    const auto menu =
        OscsTablesBrowserComponent::buildFolderMenu (BrowserTree::mainOsc(), browser->wavetableFolders);
    juce::StringArray items;
    juce::Array<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        items.add (it.getItem().text);
        ids.add (it.getItem().itemID);
    }
    // "Empty" lists only through its sub-folders, "Deep" holds the file.
    EXPECT_EQ (items, juce::StringArray ("3D WAVETABLES", "ANALOG", "DIGITAL", "EMPTY", "SUB", "DEEP",
                                         "RYX LEGACY"));
    // Each item, sub-menus too, chooses its folder of the list.
    juce::Array<int> expectedIds;
    // Each expected id is the folder's index in wavetableFolders plus one. A folder missing from
    // that list would give 0, which the next check rules out.
    for (const auto* folder :
         {"3D Wavetables", "Analog", "Digital", "Empty", "Empty/Sub", "Empty/Sub/Deep", "RYX Legacy"})
        expectedIds.add (browser->wavetableFolders.indexOf (
                             BrowserTree::mainOsc().getChildFile (folder).getFullPathName()) +
                         1);
    EXPECT_FALSE (expectedIds.contains (0));
    EXPECT_EQ (ids, expectedIds);
}

TEST_F (OscsTablesBrowserComponentTest, TwoBrowsersFollowEachOthersColumns)
{
    auto one = makeBrowser();
    auto two = makeBrowser();
    const int digital =
        one->wavetableFolders.indexOf (BrowserTree::mainOsc().getChildFile ("Digital").getFullPathName());
    ASSERT_GE (digital, 0);
    // Both combos are set synchronously on the first browser. The second browser learns of it only
    // after the message loop runs, through the settings they share.
    one->waveFolderCombos[3]->setSelectedId (digital + 1, juce::sendNotificationSync);
    one->waveFolderCombos[2]->setSelectedId (digital + 1, juce::sendNotificationSync);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return two->waveFolderCombos[2]->getText() == "DIGITAL"; }));
    EXPECT_EQ (two->columnViews[0]->columns[2]->contents.getDirectory().getFileName(), "Digital");

    // A key naming a folder this browser does not list: no folder, the key written back empty.
    settings().setValue ("waveDirColumn2", "/nowhere/at/all");
    // An outside write to the key is taken up by the browser. A folder it does not list clears the
    // combo, and the key is rewritten empty.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return one->waveFolderCombos[2]->getSelectedId() == 0; }));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return settings().getValue ("waveDirColumn2").isEmpty(); }));
}

TEST_F (OscsTablesBrowserComponentTest, ASelectorSwitchesEveryControlAndClosingClearsTheSearch)
{
    auto browser = makeBrowser();
    browser->oscButtons[1]->triggerClick();
    runMessageLoopFor (20);
    // Wave button 1 selects slot 1 and shows the wave search box, the wave folder combos and
    // column view 1.
    EXPECT_EQ (browser->getSelectedSlot(), 1);
    EXPECT_TRUE (browser->waveSearchBox.isVisible());
    EXPECT_FALSE (browser->samplerSearchBox.isVisible());
    EXPECT_TRUE (browser->waveFolderCombos[0]->isVisible());
    EXPECT_TRUE (browser->columnViews[1]->isVisible());

    // Sampler button 1 selects slot 4, three past the wave slots. It also untoggles the wave
    // button and swaps every control to the sampler set.
    browser->samplerOscButtons[1]->triggerClick();
    runMessageLoopFor (20);
    EXPECT_FALSE (browser->oscButtons[1]->getToggleState());
    EXPECT_EQ (browser->getSelectedSlot(), 4);
    EXPECT_TRUE (browser->samplerSearchBox.isVisible());
    EXPECT_FALSE (browser->waveSearchBox.isVisible());
    EXPECT_FALSE (browser->waveFolderCombos[0]->isVisible());
    EXPECT_TRUE (browser->samplerFolderCombos[0]->isVisible());
    EXPECT_FALSE (browser->columnViews[1]->isVisible());
    EXPECT_TRUE (browser->columnViews[4]->isVisible());

    // The toggle puts the tree view in place of the column view, and the folder combos go with it.
    browser->viewToggleButton.triggerClick();
    runMessageLoopFor (20);
    EXPECT_TRUE (browser->treeViews[4]->isVisible());
    EXPECT_FALSE (browser->columnViews[4]->isVisible());
    EXPECT_FALSE (browser->samplerFolderCombos[0]->isVisible());

    // Made visible first so that the later setVisible (false) is a real change to hidden.
    browser->setVisible (true);
    browser->samplerSearchBox.setText ("noi", true);
    // One search box feeds both the column and the tree filter of the sampler.
    runMessageLoopUntil ([&] { return browser->samplerPresetFilter.getSearchText().isNotEmpty(); });
    EXPECT_EQ (browser->samplerPresetFilter.getSearchText(), "noi");
    EXPECT_EQ (browser->samplerTreePresetFilter.getSearchText(), "noi");
    browser->setVisible (false);
    runMessageLoopUntil ([&] { return browser->samplerPresetFilter.getSearchText().isEmpty(); });
    EXPECT_TRUE (browser->samplerSearchBox.isEmpty());
    EXPECT_TRUE (browser->samplerPresetFilter.getSearchText().isEmpty());
}

TEST_F (OscsTablesBrowserComponentTest, AHighResolutionVariantIsShownAsItsTableInBothViews)
{
    auto browser = makeBrowser();
    // Waits for slot 1's columns first, since a list ignores rows it has not yet taken in.
    ASSERT_TRUE (listedAll (*browser, 1));
    const auto analog = BrowserTree::mainOsc().getChildFile ("Analog");
    // A file inside an HD folder stands for the file of the same name one folder up. Both views,
    // and the selected row of column 2 (Analog), show Saw.wav.
    browser->selectFile (1, analog.getChildFile ("HD/Saw.wav"));
    EXPECT_EQ (browser->columnViews[1]->currentFile, analog.getChildFile ("Saw.wav"));
    EXPECT_EQ (browser->treeViews[1]->currentFile, analog.getChildFile ("Saw.wav"));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return selectedIn (*browser->columnViews[1]) == "2:Saw.wav"; }));

    // A folder named "HD" higher up is no variant.
    const auto deep = BrowserTree::touch (BrowserTree::mainOsc().getChildFile ("HD/Drive/Tone.wav"));
    // Here HD is not the file's own folder, so the tree keeps the file as given.
    browser->selectFile (1, deep);
    EXPECT_EQ (browser->treeViews[1]->currentFile, deep);
}

TEST_F (OscsTablesBrowserComponentTest, SteppingThroughTheColumns)
{
    auto browser = makeBrowser();
    ASSERT_TRUE (listedAll (*browser, 0));
    const auto main = BrowserTree::mainOsc();
    // Returns what picks last heard, so a step that chose nothing would repeat the previous pick.
    const auto step = [&] (int delta) {
        browser->stepFile (0, delta);
        return picks.last;
    };
    // clang-format off
    const struct { const char* from; int delta; const char* to; } cases[] = {
        {"Analog/Pulse.wav",      +1, "0:Saw.wav"},
        {"Analog/Square.wav",     +1, "0:D1.wav"},       // last of column 2: first of column 3
        {"Digital/D3.wav",        +1, "0:T1.wav"},       // column 4 lists nothing: first of column 0
        {"3D Wavetables/T1.wav",  -1, "0:D3.wav"},       // back from the first: the last listed file
        {"RYX Legacy/L1.wav",     -1, "0:T1.wav"},
        {"Analog/Pulse.wav",      -1, "0:L1.wav"},
        {"Digital/D2.wav",         0, "0:D2.wav"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // As the cases show, the columns list 3D Wavetables, RYX Legacy, Analog, Digital and two
        // empty folders. Stepping runs in column order, skips empty columns and wraps at both
        // ends, and a delta of 0 picks the current file again.
        browser->selectFile (0, main.getChildFile (c.from));
        EXPECT_EQ (step (c.delta), c.to) << c.from << " " << c.delta;
    }

    // The current file was deleted: stepping starts from the file last asked for.
    // (A file chosen in the view, then deleted.)
    browser->selectFile (0, main.getChildFile ("Digital/D2.wav"));
    // currentFile names a file no listing holds, so stepping falls back to the file last passed to
    // selectFile, D2, and goes to D3.
    browser->columnViews[0]->currentFile = main.getChildFile ("Digital/Gone.wav");
    EXPECT_EQ (step (+1), "0:D3.wav");

    picks.last = "none";
    // Slots 7 and -1 lie outside the views, and neither call may notify.
    browser->stepFile (7, 1);
    browser->stepFile (-1, 1);
    EXPECT_EQ (picks.last, "none") << "a slot outside the views";
}

TEST_F (OscsTablesBrowserComponentTest, TheTreeViewStepsInsideItsFolderAndWraps)
{
    auto browser = makeBrowser();
    // Set without notification: stepFile only reads the toggle to choose the view it steps in.
    browser->viewToggleButton.setToggleState (true, juce::dontSendNotification);
    const auto analog = BrowserTree::mainOsc().getChildFile ("Analog");
    browser->selectFile (0, analog.getChildFile ("Square.wav"));
    auto& view = *browser->treeViews[0];
    // The tree's last column lists Analog's three tables, with the HD folder not counted.
    ASSERT_TRUE (BrowserTree::listed (*view.columns.getLast(), 3));
    // From Square, the last of the three, +1 wraps to Pulse, and -1 wraps back.
    browser->stepFile (0, +1);
    EXPECT_EQ (picks.last, "0:Pulse.wav");
    browser->stepFile (0, -1);
    EXPECT_EQ (picks.last, "0:Square.wav");
}

TEST_F (OscsTablesBrowserComponentTest, AFileSetFromAnotherThreadIsShownOnTheMessageThread)
{
    auto browser = makeBrowser();
    const auto saw = BrowserTree::mainOsc().getChildFile ("Analog/Saw.wav");
    // The thread is joined before any check, so the update can only land through the message loop.
    std::thread loader ([&] { browser->oscFileChanged (2, saw.getFullPathName()); });
    loader.join();
    // Right after the join the view is unchanged: it is updated only on the message thread.
    EXPECT_NE (browser->columnViews[2]->currentFile, saw) << "untouched off the message thread";
    EXPECT_TRUE (runMessageLoopUntil ([&] { return browser->columnViews[2]->currentFile == saw; }));
    EXPECT_EQ (browser->treeViews[2]->currentFile, saw);
}

TEST_F (OscsTablesBrowserComponentTest, AChoiceInAViewGoesToTheListenersAndTheOtherView)
{
    auto browser = makeBrowser();
    ASSERT_TRUE (listedAll (*browser, 4));
    // Sampler slot 4's column 1 lists Noise, which holds one file.
    auto& column = *browser->columnViews[4]->columns[1]; // Noise
    ASSERT_EQ (column.contents.getNumFiles(), 1);
    column.list.selectRow (0);
    // The selection reaches the listener and the tree view only through the message loop, so the
    // test waits for it.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return picks.last == "4:N1.wav"; }, BrowserTree::scanBoundMs));
    EXPECT_EQ (browser->treeViews[4]->currentFile.getFileName(), "N1.wav");
}

TEST_F (OscsTablesBrowserComponentTest, ATableChosenInTheEditorsBrowserChangesTheRenderedSpectrum)
{
    // A folder without an "HD" variant folder, so that what is chosen is what loads.
    const auto digital = BrowserTree::mainOsc().getChildFile ("Digital");
    const auto sine = digital.getChildFile ("Sine.wav");
    const auto saw = digital.getChildFile ("Bright Saw.wav");
    // Two single-cycle tables of 2048 samples: a sine of amplitude 0.8 and a saw from -0.8 rising
    // to nearly 0.8. The saw's jump at the cycle's end carries much more high-frequency energy.
    ASSERT_TRUE (OscTableFiles::write (sine, 2048, [] (int i) {
        return 0.8f * std::sin (juce::MathConstants<float>::twoPi * (float) i / 2048.0f);
    }));
    ASSERT_TRUE (OscTableFiles::write (saw, 2048, [] (int i) { return -0.8f + 1.6f * (float) i / 2048.0f; }));
    // The sine is loaded directly and awaited before the editor exists, as the baseline sound.
    ASSERT_TRUE (OscTableFiles::loadWavetable (*processor, 0, sine));
    auto editor = makeEditor();
    // Keeps the editor's browser from reacting to tables loading in the background.
    processor->synth.removeListener (editor->tablesBrowser.get());

    // Brightness: the energy of the slope against the energy of the signal, over a held note.
    processor->prepareToPlay (48000.0, 256);
    // Plays 40 blocks of 256 samples with a note on in block 0 and sums only from block 10 on,
    // skipping the onset. Differences start at i = 1 in each block, so none spans two blocks.
    // Squared first differences over squared samples grows with high frequencies. The 200 blocks
    // after all-notes-off let the note end, so the next call starts from silence. -1 means nothing
    // sounded.
    const auto brightness = [&] {
        juce::AudioBuffer<float> buffer (2, 256);
        double slope = 0.0, energy = 0.0;
        for (int block = 0; block < 40; ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
            buffer.clear();
            processor->processBlock (buffer, midi);
            const auto* x = buffer.getReadPointer (0);
            for (int i = 1; block >= 10 && i < buffer.getNumSamples(); ++i)
            {
                slope += juce::square ((double) x[i] - x[i - 1]);
                energy += juce::square ((double) x[i]);
            }
        }
        juce::MidiBuffer off;
        off.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        for (int block = 0; block < 200; ++block)
        {
            buffer.clear();
            processor->processBlock (buffer, off);
        }
        return energy > 0.0 ? slope / energy : -1.0;
    };
    const auto before = brightness();
    ASSERT_GT (before, 0.0) << "the note sounds";

    // The user picks the saw in the column that lists its folder.
    auto& column = *editor->tablesBrowser->columnViews[0]->columns[3];
    // Slot 0's column 3 lists Digital: D1 to D3 and the two new files make five entries.
    ASSERT_EQ (column.contents.getDirectory(), digital);
    ASSERT_TRUE (BrowserTree::listed (column, 5));
    // Created before the selection so the loading thread's notice cannot arrive before the
    // listener exists.
    const OscTableFiles::TableArrival arrival (processor->synth.wavetableOscData[0], saw);
    column.list.setSelectedFile (saw);
    ASSERT_EQ (column.list.getNumSelectedFiles(), 1);
    ASSERT_TRUE (arrival.wait()) << "the oscillator holds the chosen table";
    // The saw must measure over four times as bright as the sine.
    EXPECT_GT (brightness(), 4.0 * before);
}
