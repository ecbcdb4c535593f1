/*
 * Checks the arpeggiator editing page built over a whole processor's sequencer and modulation
 * matrix. It covers the page's named children and start state, and bar paste, copy and clear
 * edits, read back through describeNotes as "step/pitch/octave:length" strings. It also covers
 * following the playing step, the sequence length and the tempo arrows, and listing, loading,
 * saving and locking presets in a temporary folder. Further tests route the two modulation sources
 * into matrix rows and read skin layouts with scaling, "@2" pictures, clamped placements and
 * pictures limited to the skin folder. The fixture and its click helper run the message loop after
 * each action, so asynchronous updates land before the checks.
 */
#include "gui/arp/ArpEditor.h"
#include "arp/ArpPresetFiles.h"
#include "gui/arp/ArpPageFixture.h"
#include "gui/skin/SkinPaths.h"
#include "plugin/RyxAudioProcessor.h"
#include "support/TempDataRoots.h"

using namespace ArpPage;

namespace
{
/** A page on a whole processor's sequencer and modulation matrix, its first clicks handled. */
struct ArpPageTest : ::testing::Test
{
    ArpPageTest()
    {
        // The preset folder is created before the page is constructed on it.
        folder.createDirectory();
        page = std::make_unique<ArpEditor> (processor.arp.get(), processor.synth.modMatrixTree.get(), folder,
                                            &processor.synth);
        runMessageLoopFor (50);
    }

    ArpSequencer& arp() { return *processor.arp; }
    ArpNoteStore& store() { return arp().noteStore; }
    // Lane r is the r-th child of the modulation data tree, which holds one "stepN" property per
    // step.
    juce::ValueTree lane (int r) { return arp().modulationDataTree.getChild (r); }
    void click (juce::Button& b)
    {
        b.triggerClick();
        runMessageLoopFor (20);
    }

    TempDataRoots roots;
    RyxAudioProcessor processor;
    // This is initialised from roots, so roots must stay declared above it.
    juce::File folder = roots.folder().getChildFile ("Arp Presets");
    // The page is declared last, so it is destroyed before the processor it points into.
    std::unique_ptr<ArpEditor> page;
};

// Counts only direct children, so a name appearing once proves the child is neither missing nor
// duplicated at the top level.
int countNamed (juce::Component& root, const juce::String& name)
{
    int n = 0;
    for (auto* c : root.getChildren())
        n += c->getName() == name ? 1 : 0;
    return n;
}
} // namespace

TEST_F (ArpPageTest, IsBuiltWithEveryNamedChildAndItsFirstBarAndView)
{
    const juce::StringArray names{"copyFirstHalf",
                                  "activeNotes",
                                  "currentStep",
                                  "copyButton1",
                                  "pasteButton4",
                                  "octaveButtonPlus1",
                                  "octaveButton0",
                                  "octaveButtonMinus1",
                                  "barButton1",
                                  "barButton4",
                                  "holdOnButton",
                                  "hostSyncButton",
                                  "retriggerButton",
                                  "clearButton",
                                  "bpmSlider",
                                  "bpmArrows",
                                  "gateLength",
                                  "swingValue",
                                  "beatValueSelector",
                                  "sequenceLength",
                                  "noteOrder",
                                  "saveAsPreset",
                                  "presetNavArrows",
                                  "presetList",
                                  "arpPresetLockButton",
                                  "modButton1",
                                  "modButton2",
                                  "modSliders1",
                                  "modSliders2",
                                  "arpVelocityModButton",
                                  "velocitySliders",
                                  "sequenceLengthIndicator",
                                  "arpTargetComboBoxArrows1",
                                  "arpTargetComboBox2",
                                  "arpTargetSendKnob1",
                                  "noteMatrix"};
    for (const auto& name : names)
        EXPECT_EQ (countNamed (*page, name), 1) << name;

    // At start the first bar and octave 0 are selected, the view mode is 1, and the grid shows
    // octave 0.
    EXPECT_TRUE (page->barButtons[0]->getToggleState());
    EXPECT_TRUE (page->octaveButton0.getToggleState());
    EXPECT_EQ (page->viewMode, 1);
    EXPECT_EQ (page->noteMatrixView->shownOctave, 0);
    for (juce::Slider* number : std::initializer_list<juce::Slider*>{
             page->sequenceLength.get(), page->bpmSlider.get(), page->beatValueSelector.get()})
        EXPECT_EQ ((int) number->getProperties()["textColourId"], 16777857);
    EXPECT_EQ (page->copyFirstHalf.getButtonText(), "COPY 8->16");
    EXPECT_EQ (page->noteOrder->getComboBox()->getItemText (1), "High-Low");
}

TEST_F (ArpPageTest, PastesCopiesAndClearsBars)
{
    addArpNoteEntry (store(), 3, 1, 0, 2);
    addArpNoteEntry (store(), 35, 2, 1, 1);
    addArpNoteEntry (store(), 50, 0, -1, 1);
    lane (2).setProperty ("step3", 0.3, nullptr);

    // Before any copy click bar 0 is the source.
    click (*page->pasteButtons[2]);
    EXPECT_EQ (describeNotes (store()), "3/1/0:2 50/0/-1:1 35/1/0:2");
    // The value is compared against 0.3f widened to double, because the copied step value passes
    // through a float.
    EXPECT_EQ ((double) lane (2)["step35"], (double) 0.3f);

    click (*page->copyButtons[2]);
    EXPECT_EQ (page->copiedBar, 2);
    // The copy button's running timer marks a pending copy, and the next paste stops it and clears
    // its toggle.
    EXPECT_TRUE (page->copyButtons[2]->isTimerRunning());
    click (*page->pasteButtons[1]);
    EXPECT_FALSE (page->copyButtons[2]->isTimerRunning());
    EXPECT_FALSE (page->copyButtons[2]->getToggleState());
    // Pasting bar 2 into bar 1 moves step 35 back by 16, to 19.
    EXPECT_EQ (describeNotes (store()), "3/1/0:2 50/0/-1:1 35/1/0:2 19/1/0:2");

    // Onto its own source: the bar keeps its notes.
    click (*page->pasteButtons[2]);
    EXPECT_EQ (describeNotes (store()), "3/1/0:2 50/0/-1:1 35/1/0:2 19/1/0:2");

    // COPY 8->16 in bar 1 (shown after its bar button).
    addArpNoteEntry (store(), 28, 4, 0, 1);
    click (*page->barButtons[1]);
    EXPECT_EQ (page->noteMatrixView->shownBar, 1);
    click (page->copyFirstHalf);
    EXPECT_EQ (describeNotes (store()), "3/1/0:2 50/0/-1:1 35/1/0:2 19/1/0:2 27/1/0:2");

    // Clear: notes of the shown bar and block only; the velocity view resets its 16 steps.
    click (page->clearButton);
    // Clear removes only bar 1's notes, at steps 19 and 27, and keeps the notes at steps 3, 50 and
    // 35.
    EXPECT_EQ (describeNotes (store()), "3/1/0:2 50/0/-1:1 35/1/0:2");
    EXPECT_EQ (store().cell (19, 1, 1), 0);
    lane (2).setProperty ("step16", 0.1, nullptr);
    lane (2).setProperty ("step32", 0.1, nullptr);
    page->arpVelocityModButton->triggerClick();
    runMessageLoopFor (20);
    EXPECT_EQ (page->viewMode, 5);
    EXPECT_FALSE (page->octaveButton0.getToggleState());
    EXPECT_TRUE (page->velocitySliders->isVisible());
    EXPECT_FALSE (page->noteMatrix->isVisible());
    click (page->clearButton);
    // Step 16 is inside the shown bar 1 (steps 16 to 31), so it is reset. Step 32 belongs to bar 2
    // and keeps 0.1.
    EXPECT_DOUBLE_EQ ((double) lane (2)["step16"], 0.787401556968689);
    EXPECT_DOUBLE_EQ ((double) lane (2)["step32"], 0.1);
}

TEST_F (ArpPageTest, FollowsThePlayingStepTheSequenceLengthAndTheTempoArrows)
{
    click (*page->barButtons[1]);
    arp().currentStep = 5;
    page->changeListenerCallback (&arp());
    // The step is shown relative to the shown bar: 5 minus bar 1's start of 16 gives -11.
    EXPECT_EQ (page->currentStep.step, -11);

    addArpNoteEntry (store(), 24, 0, 0, 1);
    setPlain (arp().sequenceLengthParameter, 20.0f);
    // A 20-step sequence reaches 4 steps into bar 1. The single-step note at step 24 lies past
    // that, so its one step counts as inactive.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return page->sequenceLengthIndicator->length == 4; }));
    EXPECT_EQ (page->noteMatrixView->noteComponents[0]->inactiveSteps, 1);

    auto& bpm = *arp().bpmParameter;
    // The right arrow adds 1 BPM and the left arrow subtracts 1. At the parameter's maximum the
    // right arrow leaves the value unchanged.
    for (const auto& [start, left, expected] :
         {std::tuple{120.0f, false, 121.0f},
          {120.0f, true, 119.0f},
          {bpm.convertFrom0to1 (1.0f), false, bpm.convertFrom0to1 (1.0f)}})
    {
        setPlain (&bpm, start);
        // The slider is synced without notification, so each arrow press steps from the same
        // starting value as the parameter.
        page->bpmSlider->setValue (start, juce::dontSendNotification);
        page->navigationArrowClicked (page->bpmArrows.get(), left);
        runMessageLoopFor (60);
        EXPECT_FLOAT_EQ (bpm.getPlainValue(), expected);
    }
}

TEST_F (ArpPageTest, ListsLoadsLocksAndSavesPresets)
{
    for (const auto* name : {"b.xml", "A10.xml", "a2.xml", "notes.txt"})
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("<DIZi2Ziz/>"));
    ASSERT_TRUE (folder.getChildFile ("A10.xml").replaceWithText ("<ArpPreset/>"));
    page->refreshPresetList();
    runMessageLoopFor (20);
    // Only the three .xml files are listed, with names upper-cased. They are sorted
    // case-insensitively by number, so A2 comes before A10, and nothing is selected yet.
    ASSERT_EQ (page->presetList->getNumItems(), 3);
    EXPECT_EQ (page->presetList->getItemText (0), "A2");
    EXPECT_EQ (page->presetList->getItemText (1), "A10");
    EXPECT_EQ (page->presetList->getItemText (2), "B");
    EXPECT_EQ (page->presetList->getSelectedId(), 0);

    // A foreign root loads nothing, though the list keeps showing the file.
    addArpNoteEntry (store(), 1, 1, 1, 1);
    // Id 2 is the second item, A10, whose root was replaced with ArpPreset above.
    page->presetList->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (describeNotes (store()), "1/1/1:1");
    EXPECT_EQ (arp().presetFile, folder.getChildFile ("A10.xml"));

    // Saving: the chooser is asked, the new file is listed, selected and loaded back once.
    juce::File chosen = folder.getChildFile ("Mine.xml");
    // The stub answers synchronously with a fixed file, so saving never opens a real file dialog.
    page->chooseSaveFile = [&] (const juce::File&, std::function<void (const juce::File&)> done) {
        done (chosen);
    };
    click (*page->saveAsPreset);
    runMessageLoopFor (50);
    EXPECT_TRUE (chosen.existsAsFile());
    EXPECT_EQ (page->presetList->getText(), "MINE");
    EXPECT_EQ (arp().presetFile, chosen);

    // Locked, a restored state leaves the pattern and the parameters.
    click (*page->arpPresetLockButton);
    EXPECT_TRUE (arp().presetLocked);
    EXPECT_TRUE (arp().holdParameter->skipOnLoad.load());
    // This element has the same root name as the files written at the start of the test.
    juce::XmlElement other ("DIZi2Ziz");
    arp().readState (other, false);
    EXPECT_EQ (describeNotes (store()), "1/1/1:1");
}

TEST_F (ArpPageTest, RoutesTheModulationSourcesThroughMatrixRows)
{
    auto& matrix = *processor.synth.modMatrixTree;
    auto rows = matrix.tree;
    const auto source = [&] (int r) { return rows.getChild (r)["source"].toString(); };
    // Rows 3 and 5 are left untouched, and the expected bindings below show that the two sources
    // take exactly those two rows in order.
    for (int r = 0; r < rows.getNumChildren(); ++r)
        if (r != 3 && r != 5)
            rows.getChild (r).setProperty ("source", "LFO 1", nullptr);
    page->syncTargetControls();
    EXPECT_EQ (page->boundRows[0], rows.getChild (3));
    EXPECT_EQ (page->boundRows[1], rows.getChild (5));

    // A target chosen for source 0 claims its row; "----------" keeps the row with no destination.
    auto& box = *page->arpTargetComboBoxes[0];
    box.setSelectedId (MatrixTree::firstDestinationItemId, juce::sendNotificationSync);
    EXPECT_EQ (source (3), "Arp 1");
    EXPECT_EQ (rows.getChild (3)["dest"].toString(), page->destinationNames[0]);
    // Choosing no destination keeps the row claimed for "Arp 1" but empties its "dest".
    box.setSelectedId (MatrixTree::noDestinationItemId, juce::sendNotificationSync);
    EXPECT_EQ (source (3), "Arp 1");
    EXPECT_EQ (rows.getChild (3)["dest"].toString(), "");
    EXPECT_EQ (box.getText(), ArpEditor::noTargetText);

    // The knob writes only the depth; the arrows wrap.
    rows.getChild (3).setProperty ("depth", 0.25, nullptr);
    EXPECT_DOUBLE_EQ (page->arpTargetSendKnobs[0]->getValue(), 0.25);
    page->arpTargetSendKnobs[0]->setValue (0.5, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) rows.getChild (3)["depth"], 0.5);
    // A left arrow from the current item wraps around to the last item.
    page->navigationArrowClicked (page->arpTargetComboBoxArrows[0].get(), true);
    runMessageLoopFor (30);
    EXPECT_EQ (box.getSelectedItemIndex(), box.getNumItems() - 1);

    // With no row left for source 1, its knob appends one.
    rows.getChild (5).setProperty ("source", "LFO 2", nullptr);
    // With its binding cleared and row 5 now taken by "LFO 2", source 1 has no row, so moving its
    // knob must append one, at index before.
    page->boundRows[1] = juce::ValueTree();
    const int before = rows.getNumChildren();
    page->arpTargetSendKnobs[1]->setValue (0.75, juce::sendNotificationSync);
    EXPECT_EQ (rows.getNumChildren(), before + 1);
    EXPECT_EQ (source (before), "Arp 2");
}

TEST_F (ArpPageTest, ReadsTheSkinsSequencerLayout)
{
    const auto skin = roots.folder().getChildFile ("skin");
    skin.createDirectory();
    juce::Image picture (juce::Image::RGB, 200, 100, true);
    juce::PNGImageFormat png;
    {
        juce::FileOutputStream out (skin.getChildFile ("bg.png"));
        ASSERT_TRUE (png.writeImageToStream (picture, out));
    }
    const auto layout = skin.getChildFile ("layout.xml");
    // The root and entry names differ in case, and these still apply, so names are matched
    // case-insensitively. Padding 2.7 is expected to be cut to 2, and "background" takes its
    // colour from r, g and b.
    ASSERT_TRUE (layout.replaceWithText (R"(<ARPSEQUENCERLAYOUT>
  <COMP name="background" r="60" g="200" b="216" source="bg.png"/>
  <comp name="noteMatrix" x="10" y="3" w="41" h="7" noteWidth="20" noteHeight="10" horizontalGap="2"
        verticalGap="1" padding="2.7" noteTransparency="0.35"/>
  <comp name="Background" x="1" y="1" w="1" h="1"/>
  <comp name="CURRENTSTEP" x="10" y="3" w="41" h="7" colour="0xFFFFFF"/>
  <comp name="activeNotes" x="0" y="0" w="5" h="5" colour="0xFF3CC8D8"/>
  <comp name="velocitySliders" blockTransparency="0.5"/>
</ARPSEQUENCERLAYOUT>)"));

    page->loadSequencerLayout (layout, true, 1.5f);
    // No "@2" picture: the normal one is drawn at its own size times the scale.
    EXPECT_EQ (page->getWidth(), 300);
    EXPECT_EQ (page->getHeight(), 150);
    EXPECT_EQ (page->currentBackground, &page->backgroundImage);
    // The layout box 10, 3, 41, 7 at scale 1.5 gives 15, 4, 62, 11.
    EXPECT_EQ (page->noteMatrix->getBounds(), juce::Rectangle<int> (15, 4, 62, 11));
    auto& grid = *page->noteMatrixView;
    EXPECT_EQ (grid.padding, 2);
    EXPECT_FLOAT_EQ (grid.noteTransparency, 0.35f);
    // Each step is noteWidth 20 plus horizontalGap 2, so 22 units; 64 steps at scale 1.5 give
    // 2112.
    EXPECT_EQ (grid.getWidth(), juce::roundToInt (1.5f * 22 * 64));
    EXPECT_EQ (grid.findColour (NoteMatrixComponent::noteColourId), juce::Colour (60, 200, 216));
    EXPECT_EQ (page->currentStep.getBounds(), juce::Rectangle<int> (15, 4, 62, 11));
    EXPECT_TRUE (page->currentStep.colour.isTransparent()); // six digits: alpha 0
    EXPECT_EQ (page->activeNotes.colour.getARGB(), 0xFF3CC8D8u);
    // An entry with no placement leaves the component with empty bounds.
    EXPECT_EQ (page->velocitySliders->getBounds(), juce::Rectangle<int>());
    EXPECT_FLOAT_EQ (page->velocitySliders->laf.blockTransparency, 0.5f);
    EXPECT_FLOAT_EQ (page->arpLookAndFeel.scale, 1.5f);

    // With a "@2" picture the page takes half its size; another root changes nothing.
    {
        juce::FileOutputStream out (skin.getChildFile ("bg@2.png"));
        ASSERT_TRUE (png.writeImageToStream (picture, out));
    }
    page->loadSequencerLayout (layout, true, 1.5f);
    // With the @2 file present, the page is 200 halved and then scaled by 1.5, giving 150.
    EXPECT_EQ (page->getWidth(), 150);
    const auto other = skin.getChildFile ("other.xml");
    ASSERT_TRUE (other.replaceWithText ("<layout><comp name=\"background\" source=\"bg.png\"/></layout>"));
    // A root named "layout" is ignored, so the size from the previous load stays.
    page->loadSequencerLayout (other, false, 1.0f);
    EXPECT_EQ (page->getWidth(), 150);
}

TEST_F (ArpPageTest, PlacementsAreHeldToTwiceTheDesignSize)
{
    const auto layout = roots.folder().getChildFile ("layout.xml");
    ASSERT_TRUE (layout.replaceWithText (R"(<arpSequencerlayout>
  <comp name="currentStep" x="-1000000000" y="2" w="1000000000" h="2000000000"/>
</arpSequencerlayout>)"));
    page->loadSequencerLayout (layout, false, 1.5f);
    // Huge values do not overflow. x and w end at -3312 and 3312, which is 2208 times 1.5; h ends
    // at 2088, which is 1392 times 1.5; y 2 scales to 3.
    EXPECT_EQ (page->currentStep.getBounds(), juce::Rectangle<int> (-3312, 3, 3312, 2088));
}

TEST_F (ArpPageTest, ASkinsPicturesComeFromInsideTheSkinOnly)
{
    // A skin from anywhere names its pictures: one beside the skins folder is not read.
    const auto skin = SkinPaths::skinsFolder().getChildFile ("Mine");
    ASSERT_TRUE (skin.getChildFile ("Arp").createDirectory() &&
                 skin.getChildFile ("Images").createDirectory());
    juce::PNGImageFormat png;
    for (const auto& file :
         {skin.getChildFile ("Images/bg.png"), SkinPaths::skinsFolder().getSiblingFile ("bg.png")})
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (png.writeImageToStream (juce::Image (juce::Image::RGB, 200, 100, true), out));
    }
    const auto layout = skin.getChildFile ("Arp/layout.xml");
    // Resolved from Mine/Arp, "../../../bg.png" climbs out of the skins folder to the sibling
    // picture, while "../Images/bg.png" stays inside Mine.
    for (const auto* source : {"../../../bg.png", "../Images/bg.png"})
    {
        SCOPED_TRACE (source);
        ASSERT_TRUE (
            layout.replaceWithText (juce::String ("<arpSequencerlayout><comp name=\"background\" source=\"") +
                                    source + "\"/></arpSequencerlayout>"));
        page->loadSequencerLayout (layout, false, 1.0f);
        EXPECT_EQ (page->backgroundImage.isValid(), juce::String (source).startsWith ("../Images"));
    }
}
