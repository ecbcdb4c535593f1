#include "gui/arp/NoteMatrixComponent.h"
#include "gui/arp/ArpPageFixture.h"

using namespace ArpPage;

namespace
{
struct NoteGrid : ::testing::Test
{
    Sequencer s;
    ArpNoteStore& store = s.arp.noteStore;
    NoteMatrixComponent grid{store, 64};

    /** The centre of a cell at the design geometry (42 x 17 pixels a cell). */
    static juce::Point<int> cell (int step, int gridRow) { return {step * 42 + 20, gridRow * 17 + 8}; }

    void press (juce::Point<int> p) { grid.mouseDown (mouseAt (grid, p)); }
    void drag (juce::Point<int> from, juce::Point<int> to)
    {
        grid.mouseDown (mouseAt (grid, from));
        grid.mouseDrag (mouseAt (grid, to, from));
        grid.mouseUp (mouseAt (grid, to, from));
    }
    NoteComponent* note (int i) { return grid.noteComponents[i]; }
};
} // namespace

TEST_F (NoteGrid, HasTheFullGridAndPlacesNotesOnTheirCells)
{
    EXPECT_EQ (grid.getBounds(), juce::Rectangle<int> (0, 0, 2688, 306));
    addArpNoteEntry (store, 0, 0, 1, 1);
    ASSERT_EQ (grid.noteComponents.size(), 1);
    EXPECT_EQ (note (0)->getBounds(), juce::Rectangle<int> (0, 85, 41, 17)); // lowest row of block +1
    EXPECT_EQ (grid.noteBounds (3, 5, -1, 2), juce::Rectangle<int> (126, 204, 83, 17));

    // Notes already in the store when the grid is made get their components.
    NoteMatrixComponent second (store, 64);
    EXPECT_EQ (second.noteComponents.size(), 1);
}

TEST_F (NoteGrid, APressDrawsADragLengthensAndAReleaseClearsTheRow)
{
    press (cell (2, 6)); // block 0, top row: pitch 5
    EXPECT_EQ (describeNotes (store), "2/5/0:1");
    EXPECT_EQ (store.cell (2, 1, 5), 1);
    grid.mouseUp (mouseAt (grid, cell (2, 6)));

    // A press on a note removes it; a double click on an empty cell adds and removes.
    grid.mouseDown (mouseAt (*note (0), {5, 5}));
    EXPECT_EQ (describeNotes (store), "");
    press (cell (7, 0));
    grid.mouseDown (mouseAt (*note (0), {5, 5}, {5, 5}, 2));
    EXPECT_EQ (describeNotes (store), "");
    EXPECT_TRUE (grid.noteComponents.isEmpty());

    // Right by 3 cells: length 4; left of the press: 1.
    drag (cell (10, 17), cell (13, 17));
    EXPECT_EQ (describeNotes (store), "10/0/-1:4");
    EXPECT_EQ (store.cell (10, 0, 0), 4);
    drag (cell (20, 17), cell (18, 17));
    EXPECT_EQ (describeNotes (store), "10/0/-1:4 20/0/-1:1");

    // Drawing across the longer note on its row removes it; other rows keep theirs.
    addArpNoteEntry (store, 11, 1, -1, 3);
    drag (cell (12, 17), cell (12, 17));
    EXPECT_EQ (describeNotes (store), "20/0/-1:1 11/1/-1:3 12/0/-1:1");
    EXPECT_EQ (store.cell (10, 0, 0), 0);
}

TEST_F (NoteGrid, APressInTheGapAfterANoteLandsOnItsLastCell)
{
    addArpNoteEntry (store, 4, 2, 0, 3);
    const juce::Point<int> gap{6 * 42 + 41, 9 * 17 + 8}; // the gap right of step 6, row of pitch 2
    press (gap);
    grid.mouseUp (mouseAt (grid, gap));
    EXPECT_EQ (describeNotes (store), "6/2/0:1"); // the older note it overlaps is gone

    // After a one-step note the gap lands on its own cell: the cell stays one note, drawn on.
    drag (gap, gap + juce::Point<int> (84, 0));
    EXPECT_EQ (describeNotes (store), "6/2/0:3");
    EXPECT_EQ (grid.noteComponents.size(), 1);
}

TEST_F (NoteGrid, RefusesPressesOutsideTheGridAndForgetsARemovedNote)
{
    // A scale whose rounded size and cell pixels disagree: the last pixels map past step 63.
    grid.scale = 1.2f;
    grid.updateSize();
    press ({grid.getWidth() - 1, 10});
    press ({10, grid.getHeight() - 1});
    press ({-3, 10});
    EXPECT_EQ (describeNotes (store), "");
    grid.scale = 1.0f;
    grid.updateSize();

    // The note being drawn is removed by someone else before the drag and release.
    grid.mouseDown (mouseAt (grid, cell (1, 3)));
    removeArpNoteEntriesInStepRange (store, 0, 64);
    EXPECT_EQ (grid.noteBeingDrawn, nullptr);
    grid.mouseDrag (mouseAt (grid, cell (5, 3), cell (1, 3)));
    grid.mouseUp (mouseAt (grid, cell (5, 3), cell (1, 3)));
    EXPECT_EQ (describeNotes (store), "");
}

TEST_F (NoteGrid, TheHandleSetsTheLengthFromTheCellUnderThePointer)
{
    addArpNoteEntry (store, 60, 0, 0, 2);
    auto& handle = note (0)->resizer;
    ASSERT_EQ (handle.getWidth(), 5);
    const auto dragHandle = [&] (int dx) {
        handle.mouseDown (mouseAt (handle, {2, 5}));
        handle.mouseDrag (mouseAt (handle, {2 + dx, 5}, {2, 5}));
    };
    dragHandle (-200);
    EXPECT_EQ (describeNotes (store), "60/0/0:1");
    dragHandle (42 * 5); // past step 63: stored as it is
    EXPECT_EQ (describeNotes (store), "60/0/0:6");
    EXPECT_EQ (store.cell (60, 1, 0), 6);

    // A note narrower than the handle gets a handle as wide as itself.
    grid.noteWidth = 3;
    grid.horizontalGap = 0;
    grid.layoutNotes();
    addArpNoteEntry (store, 0, 0, 1, 1);
    EXPECT_EQ (note (1)->getWidth(), 3);
    EXPECT_EQ (note (1)->resizer.getWidth(), 3);
}

TEST_F (NoteGrid, MarksInactiveAndOverflowingSteps)
{
    grid.sequenceLength = 16;
    // clang-format off
    struct Case { int step, length, inactive, overflow; };
    const Case cases[] = {
        { 14, 4, 2, 2 },  // two parts: active up to the sequence's end
        { 20, 2, 2, 6 },  // starts past the length: wholly inactive
        { 15, 2, 1, 1 },  // "+1" in its first cell
        { 3,  2, 0, 0 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        addArpNoteEntry (store, c.step, 0, 0, 1);
        auto* n = grid.noteComponents.getLast();
        n->setLength (c.length); // a change of the entry sets the overflow mark
        EXPECT_EQ (n->inactiveSteps, c.inactive) << c.step;
        EXPECT_EQ (n->overflowSteps, c.overflow) << c.step;
        EXPECT_EQ (n->getWidth(), 42 * c.length - 1) << c.step;
    }

    // Stored data may hold a length of 0: wholly inactive, no width.
    store.noteEntries.appendChild (
        juce::ValueTree ("note", {{"step", 5}, {"pitch", 1}, {"octave", 0}, {"length", 0}}), nullptr);
    EXPECT_EQ (grid.noteComponents.getLast()->getWidth(), 0);
    EXPECT_EQ (grid.noteComponents.getLast()->inactiveSteps, 0);
    EXPECT_EQ (grid.noteComponents.getLast()->length, 0);
}

TEST_F (NoteGrid, PaintsTheActiveAndInactivePartsOfANote)
{
    grid.setColour (NoteMatrixComponent::noteColourId, juce::Colours::white);
    grid.noteTransparency = 1.0f;
    grid.inactiveTransparency = 0.25f;
    grid.sequenceLength = 16;
    addArpNoteEntry (store, 14, 0, 0, 4);
    auto& n = *note (0);
    juce::Image image (juce::Image::ARGB, n.getWidth(), n.getHeight(), true);
    {
        juce::Graphics g (image);
        n.paint (g);
    }
    EXPECT_EQ (image.getPixelAt (20, 8).getAlpha(), 255); // the played part
    EXPECT_NEAR (image.getPixelAt (n.getWidth() - 20, 8).getAlpha(), 64, 1); // past the sequence's end
}
