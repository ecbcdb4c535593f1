#include "../EditorFixture.h"
#include "gui/panels/LfoTableComp.h"
#include "synth/modulation/MatrixTree.h"

namespace
{
using IDs = MatrixTree::IDs;

/** Counts what the document tells its listeners. */
struct TreeWrites : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++count; }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { ++count; }
    int count = 0;
};
} // namespace

class RyxLfoComponentTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        matrix = processor->synth.modMatrixTree.get();
        panel = std::make_unique<RyxLfoComponent> (processor.get(), 0, matrix);
    }
    void TearDown() override { panel.reset(); }

    juce::ValueTree row (int i) { return matrix->tree.getChild (i); }
    void takeRow (int i, const juce::String& source) { row (i).setProperty (IDs::source, source, nullptr); }
    int boundRow (int slot) const { return panel->rowIndexOf (slot); }
    juce::ComboBox& box (int slot) { return *panel->targetBoxes[(size_t) slot]; }
    juce::Slider& knob (int slot) { return *panel->sendKnobs[(size_t) slot]; }

    MatrixTree* matrix = nullptr;
    std::unique_ptr<RyxLfoComponent> panel;
};

TEST_F (RyxLfoComponentTest, SlotsTakeTheLfosRowsOrFreeOnes)
{
    EXPECT_EQ (boundRow (0), 0);
    EXPECT_EQ (boundRow (1), 1);
    EXPECT_EQ (box (0).getSelectedId(), MatrixTree::noDestinationItemId) << "a free row shows no target";
    EXPECT_EQ (box (0).getText(), "----------");

    // A second connection of this LFO made before the first one: slot 1 moves to it.
    matrix->setConnection (5, "LFO 1", panel->destinationNames[0], 0.3f);
    matrix->setConnection (2, "LFO 1", panel->destinationNames[1], 0.6f);
    EXPECT_EQ (boundRow (0), 2);
    EXPECT_EQ (boundRow (1), 5);
    EXPECT_EQ (box (0).getSelectedId(), MatrixTree::firstDestinationItemId + 1);
    EXPECT_NEAR (knob (1).getValue(), 0.3, 1e-6);
}

TEST_F (RyxLfoComponentTest, AChoiceClaimsTheRowAndKeepsItsDepth)
{
    row (0).setProperty (IDs::depth, 0.7, nullptr);
    row (0).setProperty (IDs::invert, true, nullptr);
    row (0).setProperty (IDs::active, false, nullptr);

    box (0).setSelectedId (MatrixTree::firstDestinationItemId + 3, juce::sendNotificationSync);
    EXPECT_EQ (row (0)[IDs::source].toString(), "LFO 1");
    EXPECT_EQ (row (0)[IDs::dest].toString(), panel->destinationNames[3]);
    EXPECT_NEAR ((double) row (0)[IDs::depth], 0.7, 1e-6);
    EXPECT_FALSE ((bool) row (0)[IDs::invert]);
    EXPECT_TRUE ((bool) row (0)[IDs::active]);

    box (0).setSelectedId (MatrixTree::noDestinationItemId, juce::sendNotificationSync);
    EXPECT_EQ (row (0)[IDs::source].toString(), "LFO 1") << "the row stays this LFO's";
    EXPECT_EQ (row (0)[IDs::dest].toString(), "");
    EXPECT_NEAR ((double) row (0)[IDs::depth], 0.7, 1e-6);
}

TEST_F (RyxLfoComponentTest, TheSendKnobShowsAndWritesTheDepth)
{
    matrix->setConnection (0, "LFO 1", panel->destinationNames[0], 0.5f);
    row (0).removeProperty (IDs::depth, nullptr);
    EXPECT_EQ (knob (0).getTextFromValue (knob (0).getValue()), "100.00 %") << "no depth is full depth";
    EXPECT_NEAR (knob (0).getValueFromText ("25"), 0.25, 1e-6);

    TreeWrites writes;
    matrix->tree.addListener (&writes);
    row (0).setProperty (IDs::depth, -0.5, nullptr);
    EXPECT_EQ (knob (0).getValue(), 0.0);
    EXPECT_EQ ((double) row (0)[IDs::depth], -0.5) << "showing writes nothing back";
    EXPECT_EQ (writes.count, 1);

    knob (0).setValue (0.42, juce::sendNotificationSync);
    EXPECT_NEAR ((double) row (0)[IDs::depth], 0.42, 1e-6);
    matrix->tree.removeListener (&writes);
}

TEST_F (RyxLfoComponentTest, WithEveryRowTakenTheKnobAppendsARowAndNeverEditsAnotherSource)
{
    for (int i = 0; i < matrix->tree.getNumChildren(); ++i)
        matrix->setConnection (i, "Mod Wheel", panel->destinationNames[0], 0.8f);
    EXPECT_EQ (boundRow (0), -1) << "a row another source took is let go";
    EXPECT_EQ (boundRow (1), -1);

    knob (0).setValue (0.3, juce::sendNotificationSync);
    ASSERT_EQ (matrix->tree.getNumChildren(), 17);
    const auto added = row (16);
    EXPECT_EQ (added[IDs::source].toString(), "LFO 1");
    EXPECT_EQ (added[IDs::dest].toString(), "none");
    EXPECT_NEAR ((double) added[IDs::depth], 0.3, 1e-6);
    EXPECT_EQ (boundRow (0), 16);
    EXPECT_EQ (box (0).getSelectedId(), MatrixTree::noDestinationItemId);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR ((double) row (i)[IDs::depth], 0.8, 1e-6) << i;

    // The second slot never shares the first one's row: its choice appends another.
    box (1).setSelectedId (MatrixTree::firstDestinationItemId, juce::sendNotificationSync);
    EXPECT_EQ (matrix->tree.getNumChildren(), 18);
    EXPECT_EQ (boundRow (1), 17);
    EXPECT_EQ (boundRow (0), 16);
}

TEST_F (RyxLfoComponentTest, ADestinationListChangeKeepsTheSelectionAndWritesNothing)
{
    box (0).setSelectedId (MatrixTree::firstDestinationItemId + 2, juce::sendNotificationSync);
    TreeWrites writes;
    matrix->tree.addListener (&writes);
    panel->changeListenerCallback (matrix->destinations[0]);
    runMessageLoopFor (50);
    EXPECT_EQ (writes.count, 0);
    EXPECT_EQ (box (0).getSelectedId(), MatrixTree::firstDestinationItemId + 2);
    matrix->tree.removeListener (&writes);
}

TEST_F (RyxLfoComponentTest, TheTimerSwapsTheRateKnobsAndFollowsThePhase)
{
    panel->setVisible (true);
    processor->lfoParameters[0].sync->setValueNotifyingHost (1.0f);
    processor->lfoParameters[0].phase->setValueNotifyingHost (0.5f);
    panel->timerCallback();
    EXPECT_FALSE (panel->rateKnob->isVisible());
    EXPECT_TRUE (panel->syncedRateKnob->isVisible());
    EXPECT_EQ (panel->shapeView->phaseValue, 0.5f);
    EXPECT_EQ (panel->shapeView->playPosition, -1.0f) << "no voice has played";
}
