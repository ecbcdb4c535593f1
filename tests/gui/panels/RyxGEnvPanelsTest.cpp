/*
 * Tests for the compact graph envelope panel and the large envelope editor, both tied to the
 * processor's first envelope. They check how grid knobs round, that the grid buttons stop at their
 * limits, and how snap, step and clear reach both views and the preset's modified flag. Most of
 * the rest builds the presets menu from the envelope's preset folder, covering natural order,
 * nesting, links back up, deep chains and huge folders. The remaining tests cover saving and
 * failed saves, the target menu's binding to the modulation matrix, the play marker, the swapping
 * rate knobs and the large editor's tabs. env() always means envelope 0, and presets() is its
 * folder under the presets data folder.
 */
#include "../EditorFixture.h"
#include "core/DataFolders.h"
#include "gui/panels/RyxGEnvBigComponent.h"
#include "gui/panels/RyxGEnvComponent.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"
#include "support/WriteFailures.h"
#include "synth/modulation/MatrixTree.h"

#include <sys/stat.h>

class RyxGEnvPanelsTest : public EditorFixture
{
protected:
    RyxGEnv& env() { return *processor->gEnvs[0]; }
    // The compact panel is bound to envelope 0's parameters, its envelope object and index 0.
    std::unique_ptr<RyxGEnvComponent> makeCompact()
    {
        return std::make_unique<RyxGEnvComponent> ("GEnv", processor.get(),
                                                   processor->synthParameters.gEnvs[0], &env(), 0);
    }
    // This reads the preset manager's flag for unsaved changes to the sound.
    bool modified() { return processor->getPresetManager().hasBeenModified(); }
    juce::File presets() { return getPresetsFolder().getChildFile (RyxGEnv::presetFolderName); }
};

TEST_F (RyxGEnvPanelsTest, GridKnobsRoundHalfToEvenAndTheButtonsStopAtTheirEnds)
{
    // clang-format off
    const struct { double knob; int grid; } cases[] = {
        { 12.5, 12 }, { 13.5, 14 }, { 1.0, 1 }, { 0.4, 1 }, { 32.0, 32 }, { std::nan (""), 1 },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (RyxGEnvComponent::gridSizeOf (c.knob), c.grid) << c.knob;

    auto compact = makeCompact();
    RyxGEnvBigComponent big ("gEnvBigComponent", processor.get());
    auto& editor = *big.editors[0];

    // A synchronous knob change sets the envelope's grid at once; the large editor learns of it
    // through the message loop.
    compact->gridSizeHKnob.setValue (12.5, juce::sendNotificationSync);
    EXPECT_EQ (env().getGridX(), 12);
    compact->gridSizeHKnob.setValue (32.0, juce::sendNotificationSync);
    // At 32 the increment button leaves the grid at 32.
    compact->gridSizeHIncButton.triggerClick();
    runMessageLoopUntil ([&] { return editor.gridSizeHKnob.getValue() == 32.0; });
    EXPECT_EQ (env().getGridX(), 32);
    EXPECT_EQ (editor.gridSizeHKnob.getValue(), 32.0) << "the large editor follows";

    editor.gridSizeVKnob.setValue (1.0, juce::sendNotificationSync);
    // At 1 the decrement button leaves the grid at 1. There is no change to wait for, so the loop
    // simply runs for 20 ms.
    editor.gridSizeVDecButton.triggerClick();
    runMessageLoopFor (20);
    EXPECT_EQ (env().getGridY(), 1);

    // Snap set in one view shows in the other; neither grid nor snap touches the preset.
    compact->snapButton.triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return env().getSnapToGrid(); }));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return editor.snapButton.getToggleState(); }));
    editor.stepButton.triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return env().getStepMode(); }));
    EXPECT_TRUE (compact->snapButton.getToggleState());
    // Grid, snap and step are view settings, so the preset stays unmodified.
    EXPECT_FALSE (modified());

    // The flag is cleared after the node is added, so only Clear can set it again. Clear leaves
    // two nodes, with node 1 at y = 0.5.
    env().addNode (0, true, 0.5f, 0.9f, 0.0f);
    processor->getPresetManager().setHasBeenModified (false);
    editor.clearButton.triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return env().getNumNodes() == 2; }));
    EXPECT_EQ (env().getNode (1).y, 0.5f);
    EXPECT_TRUE (modified()) << "Clear is an edit of the sound";
}

TEST_F (RyxGEnvPanelsTest, ThePresetsMenuListsFilesNaturallyAndLoadsKeepingTheGrid)
{
    RyxGEnv source ("G-Env 1");
    // addNode adds to the existing nodes, and the test expects the loaded curve to hold three,
    // with node 1 at y = 0.9.
    source.addNode (0, true, 0.3f, 0.9f, 0.0f);
    const auto xml = source.createXml ("GEnvPreset");
    // The paths mix case and numbers and include a sub-folder, a hidden file, a hidden folder and
    // a two-level folder. The expected menu skips hidden entries, the text file and the empty
    // folder. It sorts files and folders together, ignoring case and comparing numbers by value,
    // so file9 comes before file10.
    for (const auto* path : {"b.GnvPr", "A.GnvPr", "file10.GnvPr", "file9.GnvPr", "Pads/x.GnvPr",
                             ".hidden.GnvPr", ".Dots/y.GnvPr", "Deep/Deeper/z.GnvPr"})
    {
        const auto file = presets().getChildFile (path);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (xml->writeTo (file));
    }
    ASSERT_TRUE (presets().getChildFile ("readme.txt").replaceWithText ("not a preset"));
    ASSERT_TRUE (presets().getChildFile ("Empty").createDirectory());

    // The editor builds its presets menu and file list when it is constructed.
    OneGEnvBigComponent editor ("genvBigComp1", processor.get(), 0);
    const juce::StringArray expected{"A", "b", "Deep", "file9", "file10", "Pads"};
    juce::StringArray top;
    juce::PopupMenu::MenuItemIterator items (*editor.presetsBox.getRootMenu());
    while (items.next())
        top.add (items.getItem().text);
    EXPECT_EQ (top, expected);
    ASSERT_EQ (editor.presetFiles.size(), 6);
    // Ids follow the walk: A 1, b 2, Deep/Deeper/z 3, file9 4, file10 5, Pads/x 6.
    EXPECT_TRUE (editor.presetFiles[4].endsWith ("file10.GnvPr"));
    EXPECT_TRUE (editor.presetFiles[5].endsWith ("x.GnvPr"));
    // Nothing is selected yet, so the box shows its "NONE" prompt.
    EXPECT_EQ (editor.presetsBox.getSelectedId(), 0);
    EXPECT_EQ (editor.presetsBox.getTextWhenNothingSelected(), "NONE");

    // Grid, snap and step are set before the load so the test can show that the load keeps them
    // while replacing the nodes.
    env().setGridX (5);
    env().setSnapToGrid (true);
    env().setStepMode (true);
    // Id 2 is "b", which loads the saved three-node curve and marks the preset modified.
    editor.presetsBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (env().getNumNodes(), 3);
    EXPECT_EQ (env().getNode (1).y, 0.9f);
    EXPECT_EQ (env().getGridX(), 5);
    EXPECT_TRUE (env().getSnapToGrid());
    EXPECT_TRUE (env().getStepMode());
    EXPECT_TRUE (modified());
}

TEST_F (RyxGEnvPanelsTest, ThePresetsMenuIsBuiltOverLinksBackUpAndADeepChain)
{
    // A pack holding links to its parent made the menu list itself again without end.
    const auto pack = presets().getChildFile ("User/pack");
    // The pack holds links back to its parents, and the chain is 1000 folders deep with one preset
    // at depth three.
    ASSERT_TRUE (HostileFiles::linksBackUp (pack));
    ASSERT_TRUE (pack.getChildFile ("p.GnvPr").create());
    const auto chain = presets().getChildFile ("Chain");
    ASSERT_NE (HostileFiles::deepChain (chain, 1000), juce::File());
    ASSERT_TRUE (chain.getChildFile ("d/d/d/q.GnvPr").create());

    // The guard is given a description and a 60-second limit that covers the constructor below.
    const HangGuard guard ("the presets menu over links and a deep chain", std::chrono::seconds (60));
    OneGEnvBigComponent editor ("genvBigComp1", processor.get(), 0);
    // Only the two real files are listed, chain first, so the links add no repeats.
    EXPECT_EQ (editor.presetFiles, juce::StringArray (chain.getChildFile ("d/d/d/q.GnvPr").getFullPathName(),
                                                      pack.getChildFile ("p.GnvPr").getFullPathName()));
    juce::StringArray texts;
    // Passing true makes the iterator walk into sub-menus, so folder names come before what they
    // hold.
    for (juce::PopupMenu::MenuItemIterator it (*editor.presetsBox.getRootMenu(), true); it.next();)
        texts.add (it.getItem().text);
    EXPECT_EQ (texts, juce::StringArray ({"Chain", "d", "d", "d", "q", "User", "pack", "p"}));
}

TEST_F (RyxGEnvPanelsTest, AMenuShowsTheFirstPresetsOfAHugeFolder)
{
    const auto many = presets().getChildFile ("Many");
    ASSERT_TRUE (many.createDirectory());
    // The count is five more than a menu holds, and the files are made in reverse order so that
    // the listing cannot follow creation order.
    const int count = OneGEnvBigComponent::maxItemsPerMenu + 5;
    for (int i = count; --i >= 0;)
        ASSERT_TRUE (many.getChildFile ("Curve " + juce::String (i) + ".GnvPr").create());
    ASSERT_TRUE (presets().getChildFile ("Top.GnvPr").create());

    OneGEnvBigComponent editor ("genvBigComp1", processor.get(), 0);
    // Only the first maxItemsPerMenu files of Many are kept, in natural order from Curve 0, and
    // Top.GnvPr after them is still listed.
    ASSERT_EQ (editor.presetFiles.size(), OneGEnvBigComponent::maxItemsPerMenu + 1);
    EXPECT_TRUE (editor.presetFiles[0].endsWith ("Many/Curve 0.GnvPr"));
    EXPECT_TRUE (editor.presetFiles[OneGEnvBigComponent::maxItemsPerMenu - 1].endsWith (
        "Many/Curve " + juce::String (OneGEnvBigComponent::maxItemsPerMenu - 1) + ".GnvPr"));
    EXPECT_TRUE (editor.presetFiles.strings.getLast().endsWith ("Top.GnvPr")) << "the rest of the tree stays";
}

TEST_F (RyxGEnvPanelsTest, SaveAsWritesTheCurveAndListsIt)
{
    OneGEnvBigComponent editor ("genvBigComp1", processor.get(), 0);
    // The folder does not exist before the save; savePreset creates it and adds the .GnvPr
    // extension.
    EXPECT_FALSE (presets().exists());
    env().addNode (0, true, 0.25f, 0.75f, 0.5f);
    ASSERT_TRUE (editor.savePreset (presets().getChildFile ("Mine")));

    const auto saved = presets().getChildFile ("Mine.GnvPr");
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_EQ (editor.presetFiles, juce::StringArray (saved.getFullPathName()));
    EXPECT_EQ (editor.presetsBox.getText(), "Mine");

    // Reading the file into a separate envelope checks what was written: three nodes, with node
    // 1's curve at 0.5.
    RyxGEnv loaded ("G-Env 2");
    ASSERT_TRUE (loaded.loadPresetFile (saved));
    EXPECT_EQ (loaded.getNumNodes(), 3);
    EXPECT_EQ (loaded.getNode (1).c, 0.5f);
}

TEST_F (RyxGEnvPanelsTest, ATypedNameKeepsItsDotsAndAFailedSaveSaysWhyAndListsNothing)
{
    OneGEnvBigComponent editor ("genvBigComp1", processor.get(), 0);
    // The folder is made read-only and the save runs as an unprivileged user, so it must fail with
    // noPermission. The reported file still shows the extension added after the dots ("Swell
    // v1.2.GnvPr"), and nothing is listed.
    ASSERT_TRUE (WriteFailures::makeReadOnly (presets()));
    UserFileWriter::Result failed;
    {
        const WriteFailures::UnprivilegedAccess normalUser;
        failed = editor.savePreset (presets().getChildFile ("Swell v1.2"));
    }
    EXPECT_EQ (failed.failure, UserFileWriter::Failure::noPermission);
    EXPECT_EQ (failed.file, presets().getChildFile ("Swell v1.2.GnvPr"));
    EXPECT_TRUE (editor.presetFiles.isEmpty());

    ::chmod (presets().getFullPathName().toRawUTF8(), 0755);
    ASSERT_TRUE (editor.savePreset (presets().getChildFile ("Swell v1.2")));
    EXPECT_EQ (editor.presetFiles,
               juce::StringArray (presets().getChildFile ("Swell v1.2.GnvPr").getFullPathName()));
    EXPECT_EQ (editor.presetsBox.getText(), "Swell v1.2");
}

TEST_F (RyxGEnvPanelsTest, TheTargetMenuClaimsARowAndFollowsTheMatrix)
{
    auto compact = makeCompact();
    auto& matrix = *processor->synth.modMatrixTree;
    auto& box = compact->targetBox;
    EXPECT_EQ (box.getSelectedId(), 0);

    // Destination items are numbered from firstDestinationItemId, so + 4 is destinations[4].
    // Choosing it claims row 0 with this envelope as source and depth 1.
    box.setSelectedId (MatrixTree::firstDestinationItemId + 4, juce::sendNotificationSync);
    const auto row = matrix.tree.getChild (0);
    EXPECT_EQ (row[MatrixTree::IDs::source].toString(), "G-Env 1");
    EXPECT_EQ (row[MatrixTree::IDs::dest].toString(), matrix.destinations[4]->name);
    EXPECT_EQ ((double) row[MatrixTree::IDs::depth], 1.0);

    // Another source takes the row: the next free row is bound and nothing shows.
    matrix.setConnection (0, "Mod Wheel", matrix.destinations[1]->name, 0.5f);
    EXPECT_EQ (box.getSelectedId(), 0);
    box.setSelectedId (MatrixTree::noDestinationItemId, juce::sendNotificationSync);
    EXPECT_EQ (matrix.tree.getChild (1)[MatrixTree::IDs::source].toString(), "G-Env 1");
    EXPECT_EQ (matrix.tree.getChild (1)[MatrixTree::IDs::dest].toString(), "");

    // A changed destination text rebuilds the menu in place and writes nothing.
    compact->changeListenerCallback (matrix.destinations[0]);
    EXPECT_EQ (box.getSelectedId(), MatrixTree::noDestinationItemId);
    EXPECT_EQ (matrix.tree.getChild (1)[MatrixTree::IDs::source].toString(), "G-Env 1");
}

TEST_F (RyxGEnvPanelsTest, TheMarkerHidesWithoutAVoiceAndTheRateKnobsSwapWithSync)
{
    auto compact = makeCompact();
    compact->setVisible (true);
    // With sync on, a direct timer tick shows the rate knob swap. With no voice playing, the
    // marker position is -1.
    processor->synthParameters.gEnvs[0].sync->setValueNotifyingHost (1.0f);
    compact->timerCallback();
    EXPECT_EQ (compact->functionView.playPosition, -1.0f);
    EXPECT_FALSE (compact->rateKnob->isVisible());
    EXPECT_TRUE (compact->syncedRateKnob->isVisible());

    RyxGEnvBigComponent big ("gEnvBigComponent", processor.get());
    // Selecting envelope 2 shows only its editor and toggles its tab; the close button hides the
    // whole large panel.
    big.selectGEnv (2);
    EXPECT_TRUE (big.editors[2]->isVisible());
    EXPECT_FALSE (big.editors[0]->isVisible());
    EXPECT_TRUE (big.tabButtons[2]->getToggleState());
    big.buttonClicked (&big.closeButton);
    EXPECT_FALSE (big.isVisible());
}
