/*
 * Turns mouse gestures on a grid running 0..1 on each axis into edits of a RyxGEnv, and paints its
 * curve. Mouse handlers convert pixels with normalised and find the node or segment under the
 * pointer with updateHover. The view keeps raw Node pointers (hoveredNode, hoveredSegment,
 * grabbed) between events, and holdsValidNodes compares the envelope's node-list version to drop
 * them once the list may have changed. mouseDown records the grabbed node and a copy of it in
 * dragStart; mouseDrag then moves that node, bends its segment, or in step mode rewrites one grid
 * column. All reads and writes of the list happen under the envelope's nodeLock, and paint draws
 * from a copy taken under it.
 */
#include "gui/panels/GEnvFunctionComp.h"

#include <cmath>
#include <vector>

namespace
{
// Hit radius in pixels, turned into normalised units for each axis before every hit test.
constexpr float hitPixels = 5.0f;
constexpr float lineThickness = 1.5f;
// Diameters in pixels of the node's filled dot, the outer and inner edges of its ring, and the
// play marker.
constexpr float nodeDot = 10.0f / 3.0f, ringOuter = 10.0f, ringInner = 8.0f, markerSize = 4.0f;
/** Nodes this close to a column edge sit on it. */
constexpr float onEdge = 0.0001f;
const juce::Colour gridColour{0x0AF5F5F5}, centreRowColour{0x14F5F5F5}, markerColour{0xFFF5F5F5};

// Rounds v to the nearest multiple of 1/divisions, and counts divisions below 1 as 1. Example: v
// 0.37 with 4 divisions gives g 0.25 and 1.48, which rounds to 1, so the result is 0.25.
float snapped (float v, int divisions)
{
    const float g = 1.0f / (float) juce::jmax (1, divisions);
    return g * std::nearbyint (v / g);
}

// NaN and infinities become 0 before the value is limited to 0..1.
float clamped01 (float v)
{
    return juce::jlimit (0.0f, 1.0f, std::isfinite (v) ? v : 0.0f);
}

/** The node of the envelope within the hit box around (x, y); null when none. Lock held. */
GEnvFunctionComp::Node* nodeAt (const juce::OwnedArray<GEnvFunctionComp::Node>& nodes, float x, float y,
                                float rx, float ry)
{
    // Scans in list order over the half-open box [x - rx, x + rx) by [y - ry, y + ry), so where
    // two nodes' boxes overlap the earlier node wins.
    for (auto* n : nodes)
        if (x - rx <= n->x && n->x < x + rx && y - ry <= n->y && n->y < y + ry)
            return n;
    return nullptr;
}
} // namespace

// The current version is taken at once so that the first holdsValidNodes call keeps the view's
// pointers; the destructor dereferences genv, so the envelope must outlive this view.
GEnvFunctionComp::GEnvFunctionComp (RyxGEnv* envelope) : ImageBasedComponent (juce::String()), genv (envelope)
{
    seenVersion = genv->getNodeListVersion();
    genv->addChangeListener (this);
}

GEnvFunctionComp::~GEnvFunctionComp()
{
    genv->removeChangeListener (this);
}

// The version check runs before the repaint, so pointers into a changed list are already cleared
// when paint compares against them.
void GEnvFunctionComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != genv)
        return;
    holdsValidNodes();
    repaint();
}

// Returns false once for each version change and clears the hover and the grab. Because grabbed is
// then null, a drag that was running stops until the next mouse-down.
bool GEnvFunctionComp::holdsValidNodes()
{
    const int version = genv->getNodeListVersion();
    if (version == seenVersion)
        return true;
    // Nodes may have been freed (a load, a reset, the other view's edit): no held address is safe.
    clearHover();
    seenVersion = version;
    return false;
}

void GEnvFunctionComp::clearHover()
{
    hoveredNode = hoveredSegment = grabbed = nullptr;
    grabbedSegment = false;
}

// Maps pixels to 0..1 with y flipped so that 0 is at the bottom; a zero size counts as 1. Example:
// in a 200×100 view, (50, 25) maps to (0.25, 0.75). clamp pins positions outside the view to its
// edges.
juce::Point<float> GEnvFunctionComp::normalised (juce::Point<float> p, bool clamp) const
{
    const float w = (float) juce::jmax (1, getWidth()), h = (float) juce::jmax (1, getHeight());
    juce::Point<float> n (p.x / w, 1.0f - p.y / h);
    return clamp ? juce::Point<float> (clamped01 (n.x), clamped01 (n.y)) : n;
}

// Snapping applies when the envelope's setting is on, or for this event alone while Alt is held.
bool GEnvFunctionComp::snaps (const juce::MouseEvent& e) const
{
    return genv->getSnapToGrid() || e.mods.isAltDown();
}

// The version is refreshed here because the list is read afresh, so the pointers stored now are
// current. Example hit radius: a width of 250 gives rx = 5/250 = 0.02.
void GEnvFunctionComp::updateHover (float x, float y)
{
    {
        const juce::ScopedLock sl (genv->nodeLock);
        seenVersion = genv->getNodeListVersion();
        const auto& nodes = genv->getNodes();
        const float rx = hitPixels / (float) juce::jmax (1, getWidth());
        const float ry = hitPixels / (float) juce::jmax (1, getHeight());
        if (auto* hit = nodeAt (nodes, x, y, rx, ry))
        {
            if (hit != hoveredNode)
            {
                hoveredNode = hit;
                hoveredSegment = nullptr;
            }
        }
        else
        {
            // A segment is named by its right-hand node: the scan from the end takes the first k
            // whose left neighbour lies left of x. With nodes at 0, 0.5 and 1, x = 0.7 gives the
            // node at 1 and x = 0.3 gives the node at 0.5. An empty list leaves the segment null.
            hoveredNode = nullptr;
            hoveredSegment = nodes.getFirst();
            for (int k = nodes.size(); --k >= 1;)
                if (nodes.getUnchecked (k - 1)->x < x)
                {
                    hoveredSegment = nodes.getUnchecked (k);
                    break;
                }
        }
    }
    // The repaint happens after the lock's scope has closed.
    repaint();
}

//==================================================================================================
void GEnvFunctionComp::mouseMove (const juce::MouseEvent& e)
{
    const auto p = normalised (e.position, true);
    updateHover (p.x, p.y);
}

void GEnvFunctionComp::mouseExit (const juce::MouseEvent&)
{
    hoveredNode = hoveredSegment = nullptr;
    repaint();
}

void GEnvFunctionComp::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return; // the editor's menu
    const auto p = normalised (e.position, true);
    updateHover (p.x, p.y);
    // Any earlier grab is dropped first, so a press on empty space grabs nothing.
    grabbed = nullptr;
    grabbedSegment = false;
    const juce::ScopedLock sl (genv->nodeLock);
    if (hoveredNode != nullptr)
    {
        grabbed = hoveredNode;
    }
    else if (hoveredSegment != nullptr)
    {
        // With Command held on a curved segment, c is set to 0 before the grab, so dragStart
        // records 0 and the bend starts from a straight segment.
        if (e.mods.isCommandDown() && hoveredSegment->c != 0.0f)
            genv->setNodeCurvature (hoveredSegment, 0.0f); // straightened
        grabbed = hoveredSegment;
        grabbedSegment = true;
    }
    // Drags are computed from this copy plus the total mouse offset rather than step by step, so
    // rounding does not pile up over a drag.
    if (grabbed != nullptr)
        dragStart = *grabbed;
}

void GEnvFunctionComp::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The point is rounded to whole pixels and snapped before the hit test, so a double-click
    // removes the node nearest the snapped point.
    auto p = normalised (e.position.roundToInt().toFloat(), true);
    if (snaps (e))
        p = {snapped (p.x, genv->getGridX()), snapped (p.y, genv->getGridY())};
    {
        const juce::ScopedLock sl (genv->nodeLock);
        const float rx = hitPixels / (float) juce::jmax (1, getWidth());
        const float ry = hitPixels / (float) juce::jmax (1, getHeight());
        if (auto* hit = nodeAt (genv->getNodes(), p.x, p.y, rx, ry))
            genv->removeNode (hit); // the end nodes stay
        else
            genv->addNode (0, true, p.x, p.y, 0.0f);
    }
    // Adding or removing may have changed the list, so the old pointers are dropped and the hover
    // is found again.
    clearHover();
    updateHover (p.x, p.y);
}

void GEnvFunctionComp::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    // Step drawing needs no grab and goes by the pointer alone; node and segment drags need a grab
    // made under the current list version.
    if (genv->getStepMode() || e.mods.isShiftDown())
        drawStep (e);
    else if (grabbed != nullptr && holdsValidNodes())
        grabbedSegment ? bendSegment (e) : dragNode (e);
}

void GEnvFunctionComp::dragNode (const juce::MouseEvent& e)
{
    // The offset is rounded to whole pixels, and y is subtracted because screen y grows downward.
    // Example: width 200, dragStart.x 0.4 and 20 px to the right give 0.5. Only y is limited to
    // 0..1 here.
    const auto offset = (e.position - e.mouseDownPosition).roundToInt().toFloat();
    float x = dragStart.x + offset.x / (float) juce::jmax (1, getWidth());
    float y = dragStart.y - offset.y / (float) juce::jmax (1, getHeight());
    if (snaps (e))
    {
        x = snapped (x, genv->getGridX());
        y = snapped (y, genv->getGridY());
    }
    genv->setNodeX (grabbed, false, x);
    genv->setNodeY (grabbed, clamped01 (y));
}

void GEnvFunctionComp::bendSegment (const juce::MouseEvent& e)
{
    // c changes by one for each full view height of vertical drag, and dragging up raises it.
    // Example: height 100, dragStart.c 0 and 25 px up give dy -25, so c becomes 0.25. The result
    // is limited to -1..1.
    const float dy = std::nearbyint (e.position.y - e.mouseDownPosition.y);
    genv->setNodeCurvature (
        grabbed, juce::jlimit (-1.0f, 1.0f, dragStart.c - dy / (float) juce::jmax (1, getHeight())));
}

// Flattens one grid column to level y. Nodes inside the column are removed, an edge node with s 1
// at x0 and one with s 2 at x1 are set to y, and jump nodes outside keep the neighbouring levels
// vL and vR.
void GEnvFunctionComp::drawStep (const juce::MouseEvent& e)
{
    const auto p = normalised (e.position, true);
    updateHover (p.x, p.y);
    const float y = snaps (e) ? snapped (p.y, genv->getGridY()) : p.y;

    const int n = juce::jmax (1, genv->getGridX());
    // The column index is truncated and limited, so p.x = 1 falls in the last column. Example: n 8
    // and p.x 0.3 give 2.4, so j is 2, x0 0.25 and x1 0.375.
    const int j = juce::jlimit (0, n - 1, (int) (p.x * (float) n));
    const float x0 = (float) j * (1.0f / (float) n);
    const float x1 = juce::jmin (x0 + 1.0f / (float) n, 1.0f);
    const float eps = genv->getStepTolerance();

    const juce::ScopedLock sl (genv->nodeLock);
    const auto& nodes = genv->getNodes();
    // The levels just outside the column, before anything changes.
    const float vL = genv->getValueAt (juce::jmax (x0 - eps, 0.0f));
    const float vR = genv->getValueAt (juce::jmin (x1 + eps, 1.0f));

    // Clear the column: nodes inside it and ordinary nodes on its edges.
    if (nodes.size() > 2)
        for (int k = nodes.size() - 2; k >= 1; --k)
        {
            const auto* node = nodes.getUnchecked (k);
            const bool inside = x0 + eps < node->x && node->x < x1 - eps;
            const bool ordinaryOnEdge =
                node->s == 0 && (std::abs (node->x - x0) < onEdge || std::abs (node->x - x1) < onEdge);
            if (inside || ordinaryOnEdge)
                genv->removeNode (nodes.getUnchecked (k));
        }

    // anchor is the first inner node at or right of the column's centre, else the last node, or 1
    // with fewer than three nodes. After the clearing, nodes[anchor - 1] and nodes[anchor] are the
    // candidate left and right edge nodes.
    const int count = nodes.size();
    int anchor = 1;
    if (count >= 3)
    {
        anchor = count - 1;
        const float centre = ((float) j + 0.5f) / (float) n;
        for (int k = 1; k <= count - 2; ++k)
            if (nodes.getUnchecked (k)->x >= centre)
            {
                anchor = k;
                break;
            }
    }

    Node* left = nullptr;
    Node* right = nullptr;
    // In the first or last column the envelope's end nodes serve as edges. Elsewhere a matching
    // node already on the edge is reused; operator[] gives null out of range.
    if (j == 0)
        left = nodes.getFirst();
    else if (auto* before = nodes[anchor - 1];
             before != nullptr && before->s == 1 && std::abs (before->x - x0) < onEdge)
        left = before;
    if (j == n - 1)
        right = nodes.getLast();
    else if (auto* at = nodes[anchor]; at != nullptr && at->s == 2 && std::abs (at->x - x1) < onEdge)
        right = at;

    // Reused nodes are moved exactly onto the edge and given the new level, so dragging again over
    // the same column updates the nodes instead of stacking them.
    if (left == nullptr)
        left = genv->addNode (1, true, x0, y, 0.0f);
    else
    {
        genv->setNodeX (left, true, x0);
        genv->setNodeY (left, y);
    }
    if (right == nullptr)
        right = genv->addNode (2, false, x1, y, 0.0f);
    else
    {
        genv->setNodeX (right, true, x1);
        genv->setNodeY (right, y);
    }

    // Outside the column the curve keeps its levels and meets the step in vertical jumps.
    if (j >= 1)
    {
        // An index of -1 gives null. A jump node at x0 with the old level is added unless a node
        // with s 2 already sits within eps of x0, which stops repeated drags from adding
        // duplicates.
        const auto* before = nodes[nodes.indexOf (left) - 1];
        if (!(before != nullptr && std::abs (before->x - x0) <= eps && before->s == 2))
            genv->addNode (2, false, x0, vL, 0.0f);
    }
    if (j < n - 1)
    {
        const auto* after = nodes[nodes.indexOf (right) + 1];
        if (!(after != nullptr && std::abs (after->x - x1) <= eps && after->s == 1))
            genv->addNode (1, true, x1, vR, 0.0f);
    }
    updateHover (p.x, p.y); // the column's nodes may have gone
}

//==================================================================================================
void GEnvFunctionComp::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const float fw = (float) w, fh = (float) h;
    int gridX = 1, gridY = 1;
    {
        // Drawn from a copy, so the audio thread never waits on a paint.
        const juce::ScopedLock sl (genv->nodeLock);
        // Copies and addresses are added in the same order, so index k refers to the same node in
        // paintCurve and paintNodes, and hover can be matched by address.
        std::vector<Node> copy;
        paintNodes.clearQuick();
        for (auto* n : genv->getNodes())
        {
            copy.push_back (*n);
            paintNodes.add (n);
        }
        paintCurve.replaceWith (std::move (copy));
        gridX = genv->getGridX();
        gridY = genv->getGridY();
    }
    const auto& nodes = paintCurve.getNodes();
    if (nodes.size() != paintNodes.size())
        return; // a list that could not make a curve

    // Grid lines fall between cells and the outer edges are never drawn. Example: height 100 with
    // gridY 4 draws rows at 25, 50 and 75.
    if (gridX >= 2 || gridY >= 2)
    {
        g.setColour (gridColour);
        const float dy = fh / (float) juce::jmax (1, gridY);
        for (float y = dy; y < fh && w >= 1; y += dy)
            g.fillRect (0, juce::roundToInt (y), w, 1);
        const float dx = fw / (float) juce::jmax (1, gridX);
        for (float x = dx; x < fw && h >= 1; x += dx)
            g.fillRect (juce::roundToInt (x), 0, 1, h);
        // An even gridY has a row at half height, drawn again in the brighter colour; with gridY 4
        // that is 25 × 4 × 0.5 = 50.
        if (gridY % 2 == 0)
        {
            g.setColour (centreRowColour);
            g.fillRect (0, juce::roundToInt (dy * (float) gridY * 0.5f), w, 1);
        }
    }

    const auto curveColour = findColour (curveColourId, true);
    const auto highlightColour = findColour (highlightColourId, true);
    // Each segment is drawn one pixel column at a time from levelAt, so c shows as a curve. A
    // segment is lit when its right-hand node is the hovered segment, the same rule updateHover
    // uses.
    for (int k = 1; k < nodes.size(); ++k)
    {
        const auto& from = *nodes.getUnchecked (k - 1);
        const auto& to = *nodes.getUnchecked (k);
        g.setColour (paintNodes[k] == hoveredSegment ? highlightColour : curveColour);
        // a is truncated and b rounded. When a segment spans at most one pixel, as a jump between
        // two nodes at one x does, it is drawn as a vertical line at b.
        const int a = (int) (from.x * fw), b = juce::roundToInt (to.x * fw);
        float yPrev = (1.0f - from.y) * fh;
        if (b - 1 <= a)
        {
            g.drawLine ((float) b, yPrev, (float) b, (1.0f - to.y) * fh, lineThickness);
            continue;
        }
        for (int c = a + 1; c <= b; ++c)
        {
            const float yc = (1.0f - paintCurve.levelAt ((float) c / fw)) * fh;
            g.drawLine ((float) (c - 1), yPrev, (float) c, yc, lineThickness);
            yPrev = yc;
        }
    }

    // Each node is drawn as a dot plus a ring; even-odd filling of two concentric ellipses leaves
    // only the band between 8 and 10 pixels.
    for (int k = 0; k < nodes.size(); ++k)
    {
        const auto centre =
            juce::Point<float> (nodes.getUnchecked (k)->x * fw, (1.0f - nodes.getUnchecked (k)->y) * fh);
        g.setColour (paintNodes[k] == hoveredNode ? highlightColour : curveColour);
        g.fillEllipse (juce::Rectangle<float> (nodeDot, nodeDot).withCentre (centre));
        juce::Path ring;
        ring.addEllipse (juce::Rectangle<float> (ringOuter, ringOuter).withCentre (centre));
        ring.addEllipse (juce::Rectangle<float> (ringInner, ringInner).withCentre (centre));
        ring.setUsingNonZeroWinding (false);
        g.fillPath (ring);
    }

    // The marker sits on the curve at the play position, with y rounded to a whole pixel.
    if (playPosition >= 0.0f && std::isfinite (playPosition))
    {
        const float y = std::round ((1.0f - paintCurve.levelAt (playPosition)) * fh);
        g.setColour (markerColour);
        g.fillEllipse (juce::Rectangle<float> (markerSize, markerSize).withCentre ({playPosition * fw, y}));
    }
}
