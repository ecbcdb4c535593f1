/*
 * Tests edit a RyxGEnv through a GEnvFunctionComp view by calling its mouse handlers with
 * synthetic events, then read the nodes back. setNodes replaces an envelope's nodes by restoring
 * it from node XML, and nodesOf copies them out in index order for comparison. The fixture sizes
 * the view 100 x 100, and at() turns model points into pixels with y flipped. Each gesture helper
 * sends a press before its drag, and the drag event carries that press point as its down position.
 */
#include "gui/panels/GEnvFunctionComp.h"
#include "../widgets/WidgetFixture.h"

#include <gtest/gtest.h>

namespace
{
using Node = RyxGEnv::Node;

/** An envelope with exactly these nodes (x, y, c, s). */
void setNodes (RyxGEnv& env, std::initializer_list<Node> nodes)
{
    // Builds a root element holding one node child per entry, with x, y, c and s attributes.
    auto xml = std::make_unique<juce::XmlElement> ("p");
    for (const auto& n : nodes)
    {
        auto* e = xml->createNewChildElement ("node");
        e->setAttribute ("x", n.x);
        e->setAttribute ("y", n.y);
        e->setAttribute ("c", n.c);
        e->setAttribute ("s", n.s);
    }
    // An ASSERT in a void helper returns from the helper only, and the test goes on after it
    // records the failure.
    ASSERT_TRUE (env.restoreFromXml (*xml));
}

std::vector<Node> nodesOf (const RyxGEnv& env)
{
    std::vector<Node> out;
    for (int i = 0; i < env.getNumNodes(); ++i)
        out.push_back (env.getNode (i));
    return out;
}

/** A 100 x 100 view: a model point (x, y) lies at pixel (100 x, 100 - 100 y). */
struct GEnvFunctionCompTest : ::testing::Test
{
    GEnvFunctionCompTest() { view.setSize (100, 100); }

    // For example, (0.5, 0.8) maps to pixel (50, 20).
    static juce::Point<float> at (float x, float y) { return {x * 100.0f, 100.0f - y * 100.0f}; }
    juce::MouseEvent event (juce::Point<float> pos, juce::Point<float> down, juce::ModifierKeys mods = {})
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        // Pressure 1, one click, and mouseWasDragged true whenever pos differs from down.
        return juce::MouseEvent (source, pos, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now, down,
                                 now, 1, pos != down);
    }
    void press (juce::Point<float> p, juce::ModifierKeys mods = {}) { view.mouseDown (event (p, p, mods)); }
    // Sends a press and one drag event with no release, so one event carries the whole move.
    void drag (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = {})
    {
        view.mouseDown (event (from, from, mods));
        view.mouseDrag (event (to, from, mods));
    }
    void doubleClick (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        // No press comes before it. The view sees the double-click alone.
        view.mouseDoubleClick (event (p, p, mods));
    }

    RyxGEnv env{"G-Env 1"};
    GEnvFunctionComp view{&env};
};
} // namespace

TEST_F (GEnvFunctionCompTest, ABentSegmentFollowsItsPower)
{
    // A second node with c 1 bends the segment. At 0.5 the value is expected at 1 - 0.5^20, about
    // 0.999999, far above the straight line's 0.5.
    setNodes (env, {{0, 0, 0, 0}, {1, 1, 1, 0}});
    EXPECT_NEAR (env.getValueAt (0.5f), 1.0f - std::pow (0.5f, 20.0f), 1e-6f);
}

TEST_F (GEnvFunctionCompTest, DoubleClicksAddAfterEqualXAndRemoveOnlyInnerNodes)
{
    setNodes (env, {{0, 0.5f, 0, 0}, {0.5f, 0.2f, 0, 0}, {1, 0.5f, 0, 0}});
    // The click shares x 0.5 with the existing node, and the new node is expected at index 2,
    // after it.
    doubleClick (at (0.5f, 0.8f));
    ASSERT_EQ (env.getNumNodes(), 4);
    EXPECT_EQ (env.getNode (2).y, 0.8f) << "after the node of the same x";

    // The same point now hits the added node, and a double-click on it removes it.
    doubleClick (at (0.5f, 0.8f));
    EXPECT_EQ (env.getNumNodes(), 3);
    for (const auto end : {at (0.0f, 0.5f), at (1.0f, 0.5f)})
        doubleClick (end);
    EXPECT_EQ (env.getNumNodes(), 3) << "the end nodes stay";

    // With snapping on, 0.27 lands on 0.25 and 0.4 on 0.375 at the envelope's grid settings.
    env.setSnapToGrid (true);
    doubleClick (at (0.27f, 0.4f));
    ASSERT_EQ (env.getNumNodes(), 4);
    EXPECT_EQ (env.getNode (1).x, 0.25f);
    EXPECT_EQ (env.getNode (1).y, 0.375f);
    EXPECT_EQ (env.getNode (1).s, 0);
}

TEST_F (GEnvFunctionCompTest, DragsKeepTheEndsInPlaceAndNodesBetweenTheirNeighbours)
{
    // Node 1 is a step node, with s 1.
    setNodes (env, {{0, 0.5f, 0, 0}, {0.3f, 0.5f, 0, 1}, {0.6f, 0.5f, 0, 0}, {1, 0.5f, 0, 0}});

    // The first node keeps x 0 when dragged right; only its y follows the pointer.
    drag (at (0.0f, 0.5f), at (0.3f, 0.8f));
    EXPECT_EQ (env.getNode (0).x, 0.0f);
    EXPECT_NEAR (env.getNode (0).y, 0.8f, 1e-6f);

    // Dragged toward x 0.9, node 1 stops at 0.6, its right neighbour's x, and its s drops from 1
    // to 0.
    drag (at (0.3f, 0.5f), at (0.9f, 0.1f));
    EXPECT_EQ (env.getNode (1).x, 0.6f) << "stops at its neighbour";
    EXPECT_NEAR (env.getNode (1).y, 0.1f, 1e-6f);
    EXPECT_EQ (env.getNode (1).s, 0) << "a dragged step node turns ordinary";

    // The last node keeps x 1, and its y is clamped from 1.4 to 1.
    drag (at (1.0f, 0.5f), at (0.2f, 1.4f));
    EXPECT_EQ (env.getNode (3).x, 1.0f);
    EXPECT_EQ (env.getNode (3).y, 1.0f);
}

TEST_F (GEnvFunctionCompTest, SegmentsBendByDraggingAndCtrlClickStraightensThem)
{
    setNodes (env, {{0, 0.2f, 0, 0}, {1, 0.9f, 0, 0}});
    // The press lies below the straight segment, which is at 0.55 there, and on no node. Dragging
    // up by 0.3 stores c 0.3 on the segment's end node.
    drag (at (0.5f, 0.1f), at (0.5f, 0.4f));
    EXPECT_NEAR (env.getNode (1).c, 0.3f, 1e-6f);

    // JUCE's commandModifier is ctrl outside macOS. The same press point with it held resets c to
    // 0.
    press (at (0.5f, 0.1f), juce::ModifierKeys::commandModifier);
    EXPECT_EQ (env.getNode (1).c, 0.0f);
}

TEST_F (GEnvFunctionCompTest, StepDrawingSetsOneColumnBetweenStepNodes)
{
    // Four columns of 0.25 each, drawn in step mode.
    env.setGridX (4);
    env.setStepMode (true);
    // clang-format off
    const struct { float x; std::vector<Node> expected; } cases[] = {
        { 0.1f, { {0, 0.8f, 0, 0}, {0.25f, 0.8f, 0, 2}, {0.25f, 0.5f, 0, 1}, {1, 0.5f, 0, 0} } },
        { 0.3f, { {0, 0.5f, 0, 0}, {0.25f, 0.5f, 0, 2}, {0.25f, 0.8f, 0, 1},
                  {0.5f, 0.8f, 0, 2}, {0.5f, 0.5f, 0, 1}, {1, 0.5f, 0, 0} } },
        { 0.9f, { {0, 0.5f, 0, 0}, {0.75f, 0.5f, 0, 2}, {0.75f, 0.8f, 0, 1}, {1, 0.8f, 0, 0} } },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // Each case starts from a flat envelope at 0.5.
        setNodes (env, {{0, 0.5f, 0, 0}, {1, 0.5f, 0, 0}});
        // A vertical drag sets only the column under x to the drawn 0.8. Each column edge inside
        // the envelope gets two nodes at the same x, with s 2 ending the old level and s 1
        // starting the new one.
        drag (at (c.x, 0.3f), at (c.x, 0.8f));
        const auto nodes = nodesOf (env);
        ASSERT_EQ (nodes.size(), c.expected.size()) << c.x;
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            EXPECT_NEAR (nodes[i].x, c.expected[i].x, 1e-6f) << c.x << " node " << i;
            EXPECT_NEAR (nodes[i].y, c.expected[i].y, 1e-6f) << c.x << " node " << i;
            EXPECT_EQ (nodes[i].s, c.expected[i].s) << c.x << " node " << i;
        }

        // Drawing the same column again reuses its edge nodes.
        view.mouseDrag (event (at (c.x, 0.6f), at (c.x, 0.3f)));
        // The second drag over the same column adds no nodes.
        EXPECT_EQ (env.getNumNodes(), (int) c.expected.size()) << c.x;
    }

    // One column spans the whole envelope: the inner nodes go, and both ends take the drawn y.
    env.setGridX (1);
    setNodes (env, {{0, 0.1f, 0, 0}, {0.3f, 0.9f, 0, 0}, {0.7f, 0.2f, 0, 0}, {1, 0.4f, 0, 0}});
    drag (at (0.5f, 0.5f), at (0.5f, 0.6f));
    ASSERT_EQ (env.getNumNodes(), 2);
    EXPECT_NEAR (env.getNode (0).y, 0.6f, 1e-6f);
    EXPECT_NEAR (env.getNode (1).y, 0.6f, 1e-6f);
}

TEST_F (GEnvFunctionCompTest, ALoadLetsGoOfTheNodesTheMouseHeld)
{
    setNodes (env, {{0, 0.5f, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0.5f, 0, 0}});
    press (at (0.5f, 0.5f));
    // The press on node 1 leaves the view holding it.
    ASSERT_NE (view.grabbed, nullptr);

    // A preset load frees the nodes (and may reuse their storage) while the button is down.
    setNodes (env, {{0, 0.1f, 0, 0}, {0.4f, 0.9f, 0, 0}, {1, 0.1f, 0, 0}});
    // This drag comes after the reload: the new node 1 keeps (0.4, 0.9), and the view has let go
    // of the old node.
    view.mouseDrag (event (at (0.6f, 0.2f), at (0.5f, 0.5f)));
    const auto nodes = nodesOf (env);
    EXPECT_NEAR (nodes[1].x, 0.4f, 1e-6f);
    EXPECT_NEAR (nodes[1].y, 0.9f, 1e-6f);
    EXPECT_EQ (view.grabbed, nullptr);

    press (at (0.4f, 0.9f));
    // Lets queued messages run before the change callback is called by hand.
    runMessageLoopFor (20);
    view.changeListenerCallback (&env);
    EXPECT_NE (view.hoveredNode, nullptr) << "an edit that frees nothing keeps the hover";
    // Resetting frees the nodes, and after the change callback the hover must be cleared.
    env.resetNodes();
    view.changeListenerCallback (&env);
    EXPECT_EQ (view.hoveredNode, nullptr);
}
