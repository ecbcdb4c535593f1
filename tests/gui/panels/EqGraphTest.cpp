/*
 * Tests drive an EqGraph bound to the master equaliser of a prepared chain by calling its mouse
 * handlers and timer directly, then read the band parameters and the undo history back. The
 * fixture gives one UndoManager to both the graph and the band parameters, so a drag's writes land
 * in the history the tests undo. Tests call timerCallback after changing a parameter or the size
 * and before locating a handle, so handleX and handleY match the current state.
 */
#include "gui/panels/EqGraph.h"
#include "fx/ChainTestSupport.h"
#include "support/MessageLoop.h"

#include <cmath>

namespace
{
/** A graph on a prepared chain's equaliser, laid out at 300 x 150 with its handles placed. */
class EqGraphTest : public ChainFixture
{
protected:
    // The base ChainFixture is built first, so chain exists here. undo is declared before graph,
    // so it is constructed before the graph takes its address.
    EqGraphTest() : graph (chain.masterEq, &undo)
    {
        // Without this hook the parameter writes would bypass the manager, and the undo checks
        // below would find nothing to undo.
        chain.masterEq.bandParameters.undoManager = &undo;
        graph.setSize (300, 150);
        graph.timerCallback();
    }

    // Members are destroyed before the base, so undo dies while the chain still lives; clearing
    // the pointer keeps the chain from holding a dangling manager.
    ~EqGraphTest() override { chain.masterEq.bandParameters.undoManager = nullptr; }

    // Builds an event with both position and press position at at, the graph as event and
    // originating component, and mouseWasDragged false. clicks sets the click count for the
    // double-click tests.
    juce::MouseEvent event (juce::Point<float> at, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        return {juce::Desktop::getInstance().getMainMouseSource(),
                at,
                mods,
                0.0f,
                0.0f,
                0.0f,
                0.0f,
                0.0f,
                &graph,
                &graph,
                juce::Time::getCurrentTime(),
                at,
                juce::Time::getCurrentTime(),
                clicks,
                false};
    }

    // band is cast to size_t, so it must be a valid index from 0 to 3.
    juce::Point<float> handle (int band) const
    {
        return {graph.handleX[(size_t) band], graph.handleY[(size_t) band]};
    }

    /** Hover, press and drag a band's handle by the offsets, one drag event each. */
    void drag (int band, std::initializer_list<juce::Point<float>> offsets, juce::ModifierKeys mods = {})
    {
        // Whole pixels, as a mouse gives them.
        auto at = handle (band).toInt().toFloat();
        // Mirrors a real gesture: the move sets hoveredBand before the press arrives.
        graph.mouseMove (event (at));
        graph.mouseDown (event (at, mods));
        for (auto offset : offsets)
        {
            // Offsets accumulate, so {10, 0} then {10, -10} ends 20 px right and 10 px up of the
            // handle.
            at += offset;
            graph.mouseDrag (event (at, mods));
        }
        // All drag events fall between this press and release, and the test below undoes them as
        // one step.
        graph.mouseUp (event (at, mods));
    }

    // Direct references to band parameters, for checking what the graph wrote. The index is not
    // range checked.
    FloatParameterMod& gain (int band) { return *chain.masterEq.bandParameters.gain[(size_t) band]; }
    FloatParameterMod& frequency (int band)
    {
        return *chain.masterEq.bandParameters.frequency[(size_t) band];
    }
    FloatParameterMod& q (int band) { return *chain.masterEq.bandParameters.q[(size_t) band]; }

    juce::UndoManager undo;
    EqGraph graph;
};
} // namespace

TEST_F (EqGraphTest, AxesMapTheFrequencyAndGainRanges)
{
    EXPECT_NEAR (graph.xOfFrequency (20.0f), 18.0f, 1.0e-3f);
    EXPECT_NEAR (graph.xOfFrequency (22050.0f), 300.0f, 1.0e-2f);
    EXPECT_NEAR (graph.frequencyAtX (18.0f), 20.0f, 1.0e-3f);
    // 1000 px lies far past the 300 px width, yet it reads back as exactly 22050 Hz, so
    // frequencyAtX clamps to its range.
    EXPECT_FLOAT_EQ (graph.frequencyAtX (1000.0f), 22050.0f);
    EXPECT_FLOAT_EQ (graph.yOfGain (15.0f), 21.0f);
    EXPECT_FLOAT_EQ (graph.yOfGain (-15.0f), 140.0f);
    // y 0 lies above the +15 dB line at 21, yet it reads +15 dB, so gain is clamped the same way.
    EXPECT_FLOAT_EQ (graph.gainAtY (0.0f), 15.0f);
    // The grid sits where the curve puts its frequencies.
    EXPECT_EQ (graph.gridX[1], juce::roundToInt (graph.xOfFrequency (1000.0f)));
}

TEST_F (EqGraphTest, HandlesAreReachedWithinSixPixels)
{
    // Rounded like drag, so each offset is measured from a whole-pixel point near the handle.
    const auto at = handle (2).toInt().toFloat();
    // clang-format off
    const struct { float dx, dy; int band; } cases[] = {
        { 0, 0, 2 }, { 5, 0, 2 }, { -5, 5, 2 }, { 7, 0, -1 }, { 0, -7, -1 }, { 20, 20, -1 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // A case with band -1 expects no handle under the pointer.
        graph.mouseMove (event (at + juce::Point<float> (c.dx, c.dy)));
        EXPECT_EQ (graph.hoveredBand, c.band) << c.dx << ", " << c.dy;
    }
}

TEST_F (EqGraphTest, DraggingAHandleEditsItsBandAsOneUndoStep)
{
    // Kept to show that a drag without shift leaves Q alone.
    const float q0 = q (1).getValue();
    // Three drag events add up to 20 px right and 20 px up of band 1, which starts at 200 Hz and 0
    // dB according to the undo checks.
    drag (1, {{10, 0}, {10, -10}, {0, -10}});
    EXPECT_EQ (graph.selectedBand, 1);
    EXPECT_GT (frequency (1).getPlainValue(), 200.0f * 1.1f);
    EXPECT_GT (gain (1).getPlainValue(), 3.0f);
    EXPECT_EQ (q (1).getValue(), q0);

    // A single undo restores both frequency and gain, and canUndo then being false shows the whole
    // gesture was one transaction.
    ASSERT_TRUE (undo.undo());
    EXPECT_NEAR (frequency (1).getPlainValue(), 200.0f, 0.01f);
    EXPECT_NEAR (gain (1).getPlainValue(), 0.0f, 1.0e-4f);
    EXPECT_FALSE (undo.canUndo());

    // The edges: +15 dB at the top, no more than 22050 Hz at the far right.
    graph.timerCallback();
    // Two steps of 400 px each carry band 3 far past the top right corner: gain stops at +15 dB,
    // and frequency stays under 22050 Hz with 0.5 Hz of slack.
    drag (3, {{400, -400}, {400, -400}});
    EXPECT_NEAR (gain (3).getPlainValue(), 15.0f, 1.0e-3f);
    EXPECT_LE (frequency (3).getPlainValue(), 22050.5f);
    EXPECT_GT (frequency (3).getPlainValue(), 20000.0f);
    graph.timerCallback();
    // 900 px down lies far below the 150 px plot, and gain stops at -15 dB.
    drag (3, {{0, 900}});
    EXPECT_NEAR (gain (3).getPlainValue(), -15.0f, 1.0e-3f);
}

TEST_F (EqGraphTest, ShiftDragStepsQPerEventWithinItsRange)
{
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    // Q starts at exactly 1, so the per-event factors multiply from a known value.
    q (2).setValue (q (2).convertTo0to1 (1.0f));
    // Events of 3 px and 40 px down each scale Q by 0.75, whatever their size: 1 x 0.75 x 0.75 =
    // 0.5625.
    drag (2, {{0, 3}, {0, 40}}, shift);
    EXPECT_NEAR (q (2).getPlainValue(), 1.0f * 0.75f * 0.75f, 1.0e-3f);
    // One upward event scales by 1.5: 0.5625 x 1.5 = 0.84375.
    drag (2, {{0, -1}}, shift);
    EXPECT_NEAR (q (2).getPlainValue(), 0.5625f * 1.5f, 1.0e-3f);
    // Nine more upward steps would reach 0.84375 x 1.5^9, about 32.4, so the 25 seen is where Q is
    // held at the top of its range.
    drag (2, {{0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}}, shift);
    EXPECT_NEAR (q (2).getPlainValue(), 25.0f, 1.0e-3f);
    EXPECT_NEAR (frequency (2).getPlainValue(), 1000.0f, 0.1f); // the handle stays
}

TEST_F (EqGraphTest, DoubleClickZeroesTheSelectedBandAndEmptySpaceDeselects)
{
    // -7.3 dB makes the reset observable. The timer then moves handle 0 to its new height before
    // it is clicked there.
    gain (0).setValue (gain (0).convertTo0to1 (-7.3f));
    graph.timerCallback();
    graph.mouseMove (event (handle (0)));
    graph.mouseDown (event (handle (0)));
    graph.mouseUp (event (handle (0)));
    // A click count of 2 marks the double-click. After the press selected band 0, it sets that
    // band's gain back to exactly 0 dB.
    graph.mouseDoubleClick (event (handle (0), {}, 2));
    EXPECT_EQ (gain (0).getPlainValue(), 0.0f);

    // Counts change messages sent by the graph.
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    graph.addChangeListener (&counter);
    graph.mouseMove (event ({150.0f, 5.0f}));
    graph.mouseDown (event ({150.0f, 5.0f}));
    EXPECT_EQ (graph.selectedBand, -1);
    // The press clears the selection to -1 at once. The change message arrives later, so the loop
    // runs until it is counted, and exactly one must come.
    runMessageLoopUntil ([&] { return counter.count > 0; });
    EXPECT_EQ (counter.count, 1);
    graph.removeChangeListener (&counter);

    // With nothing selected a drag and a double-click write nothing.
    const float before = gain (0).getValue();
    // selectedBand is -1 here, so neither event has a band to write.
    graph.mouseDrag (event ({100.0f, 100.0f}));
    graph.mouseDoubleClick (event ({100.0f, 100.0f}, {}, 2));
    EXPECT_EQ (gain (0).getValue(), before);
}

TEST_F (EqGraphTest, AGraphWithoutRoomForItsPlotDrawsAndEditsNothing)
{
    // Each size leaves no room for a plot: too narrow, too small, too low or empty.
    for (auto size : {juce::Point<int> (18, 100), juce::Point<int> (10, 10), juce::Point<int> (300, 31),
                      juce::Point<int> (0, 0)})
    {
        graph.setSize (size.x, size.y);
        EXPECT_FALSE (graph.hasPlot());
        graph.timerCallback();
        juce::Image image (juce::Image::ARGB, 400, 200, true);
        juce::Graphics g (image);
        graph.paint (g);
        const float before = gain (1).getValue();
        graph.mouseMove (event ({5.0f, 5.0f}));
        graph.mouseDown (event ({5.0f, 5.0f}));
        // Forced so that the drag has a band to act on. Only the missing plot keeps gain 1
        // unchanged.
        graph.selectedBand = 1;
        graph.mouseDrag (event ({9.0f, 2.0f}));
        EXPECT_EQ (gain (1).getValue(), before) << size.x << " x " << size.y;
        for (int b = 0; b < 4; ++b)
            EXPECT_TRUE (std::isfinite (graph.handleX[(size_t) b]) &&
                         std::isfinite (graph.handleY[(size_t) b]));
    }
}
