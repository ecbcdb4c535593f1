/*
 * Edits and evaluates the node list of a graphical envelope. levelAt() finds the segment that
 * contains x and interpolates it, applying the bend stored in the segment's end node. The editing
 * methods keep the nodes ordered by x. Every node that leaves the list is parked in spareNodes,
 * and takeNode() draws from there before allocating, so reserve() in advance lets later edits run
 * without new allocations.
 */
#include "synth/modulation/GEnvCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
// A bend of ±1 raises the segment's position to the power 20.
constexpr float maximumBendExponent = 20.0f;

// A NaN would slip through jlimit, since every comparison with it is false, so non-finite values
// become 0 before clamping.
float finiteOrZero (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}
} // namespace

GEnvCurve::Node GEnvCurve::clamped (Node n) noexcept
{
    n.x = juce::jlimit (0.0f, 1.0f, finiteOrZero (n.x));
    n.y = juce::jlimit (0.0f, 1.0f, finiteOrZero (n.y));
    n.c = juce::jlimit (-1.0f, 1.0f, finiteOrZero (n.c));
    return n;
}

float GEnvCurve::levelAt (float x) const noexcept
{
    const int n = nodes.size();
    // A single node gives a flat curve at its level; an empty list gives 0.5, which is output 0.
    if (n < 2)
        return n == 1 ? nodes.getUnchecked (0)->y : 0.5f;

    // Starting at 1 keeps i - 1 valid. With nodes at x 0, 0.4 and 1, an x of 0.5 finds no interior
    // node at or past it, so i stays 2 and the segment runs from 0.4 to 1.
    int i = n - 1;
    for (int k = 1; k < n - 1; ++k)
    {
        if (nodes.getUnchecked (k)->x >= x)
        {
            i = k;
            break;
        }
    }

    const Node& a = *nodes.getUnchecked (i - 1);
    const Node& b = *nodes.getUnchecked (i);
    // A zero-width segment yields the first node's level, and the clamp holds x beyond the ends at
    // the end levels.
    float t = b.x > a.x ? juce::jlimit (0.0f, 1.0f, (x - a.x) / (b.x - a.x)) : 0.0f;
    if (b.y != a.y && b.c != 0.0f)
    {
        // A bend of ±1 gives e = 20 and ±0.5 gives 10.5; at t = 0.5 with e = 10.5 the curve sits
        // at about 0.0007 or 0.9993 of the way along.
        const float e = std::abs (b.c) * (maximumBendExponent - 1.0f) + 1.0f;
        // A positive bend on a falling segment, or a negative one on a rising segment, starts slowly.
        if ((a.y > b.y && b.c > 0.0f) || (a.y < b.y && b.c < 0.0f))
            t = std::pow (t, e);
        else
            t = 1.0f - std::pow (1.0f - t, e);
    }
    return a.y + (b.y - a.y) * t;
}

GEnvCurve::Node* GEnvCurve::takeNode()
{
    // Spares are taken from the end of the pool, so no elements need to shift.
    return spareNodes.isEmpty() ? new Node() : spareNodes.removeAndReturn (spareNodes.size() - 1);
}

int GEnvCurve::findInsertIndex (bool anchored, float x) const noexcept
{
    const int n = nodes.size();
    if (n == 0)
        return 0;

    // An unanchored node goes before the first node at or past its x, so it precedes nodes with an
    // equal x.
    if (!anchored)
    {
        for (int i = 0; i < n; ++i)
            if (nodes.getUnchecked (i)->x >= x)
                return i;
        return n;
    }

    if (x == 1.0f)
    {
        // With nodes at 0, 0.5 and 1, the last node (i = 2, at 1) returns 2, so the new node lands
        // just before it.
        for (int i = 0; i < n; ++i)
        {
            const float nx = nodes.getUnchecked (i)->x;
            if (nx > 1.0f || (nx == 1.0f && i == n - 1))
                return i;
            if (nx == 1.0f && i == 0)
                return 1;
        }
        return n;
    }

    // A node at the first node's x goes after it; any other x goes after every node with an equal
    // x, because the test is strict.
    if (nodes.getUnchecked (0)->x == x)
        return 1;
    for (int i = 0; i < n; ++i)
        if (nodes.getUnchecked (i)->x > x)
            return i;
    return n;
}

GEnvCurve::Node* GEnvCurve::insert (int tag, bool anchored, float x, float y, float c)
{
    // Only non-finiteness is repaired before the search; the stored copy is clamped separately.
    x = finiteOrZero (x);
    auto* node = takeNode();
    *node = clamped ({x, y, c, tag});
    nodes.insert (findInsertIndex (anchored, x), node);
    return node;
}

bool GEnvCurve::remove (Node* node)
{
    const int index = nodes.indexOf (node);
    // Refuses the ends, and also a node that is not in the list (index -1).
    if (index <= 0 || index >= nodes.size() - 1)
        return false;
    spareNodes.add (nodes.removeAndReturn (index));
    return true;
}

bool GEnvCurve::reset()
{
    if (nodes.size() < 2)
        return false;
    // Removing index 1 repeatedly keeps the first and last nodes, with their x left unchanged.
    while (nodes.size() > 2)
        spareNodes.add (nodes.removeAndReturn (1));
    for (auto* n : nodes)
    {
        n->y = 0.5f;
        n->c = 0.0f;
    }
    return true;
}

bool GEnvCurve::moveX (Node* node, bool keepTag, float x)
{
    const int index = nodes.indexOf (node);
    if (index < 0)
        return false;

    // Ends are pinned to 0 and 1. An interior node stays between its neighbours, and a non-finite
    // x leaves it where it was.
    if (index == 0)
        x = 0.0f;
    else if (index == nodes.size() - 1)
        x = 1.0f;
    else
        x = juce::jlimit (0.0f, 1.0f,
                          juce::jlimit (nodes.getUnchecked (index - 1)->x, nodes.getUnchecked (index + 1)->x,
                                        std::isfinite (x) ? x : node->x));
    node->x = x;
    if (!keepTag)
        node->s = 0;
    return true;
}

bool GEnvCurve::hasSameShape (const GEnvCurve& other) const noexcept
{
    // Only x, level and bend are compared; editor tags do not count.
    return nodes.size() == other.nodes.size() &&
           std::equal (nodes.begin(), nodes.end(), other.nodes.begin(),
                       [] (const Node* a, const Node* b) { return a->sameShape (*b); });
}

void GEnvCurve::copyFrom (const GEnvCurve& other)
{
    // Surplus nodes go to the pool and missing ones come from it; the remaining nodes are
    // overwritten in place, tags included.
    while (nodes.size() > other.nodes.size())
        spareNodes.add (nodes.removeAndReturn (nodes.size() - 1));
    while (nodes.size() < other.nodes.size())
        nodes.add (takeNode());
    for (int i = 0; i < nodes.size(); ++i)
        *nodes.getUnchecked (i) = *other.nodes.getUnchecked (i);
}

bool GEnvCurve::replaceWith (std::vector<Node> list)
{
    if (list.size() < 2)
        return false;
    for (auto& n : list)
        n = clamped (n);
    std::stable_sort (list.begin(), list.end(), [] (const Node& a, const Node& b) { return a.x < b.x; });
    // Missing ends are added with the nearest node's level and bend 0, giving flat segments.
    if (list.front().x > 0.0f)
        list.insert (list.begin(), {0.0f, list.front().y, 0.0f, 0});
    if (list.back().x < 1.0f)
        list.push_back ({1.0f, list.back().y, 0.0f, 0});
    // Keeps the first maxNodes - 1 nodes and the last one: 300 nodes are cut to indices 0 to 254
    // plus the final node, 256 in all.
    if (list.size() > (size_t) maxNodes)
        list.erase (list.begin() + (maxNodes - 1), list.end() - 1);

    // All old nodes are pooled before refilling, so the list is rebuilt from them before any
    // allocation.
    while (!nodes.isEmpty())
        spareNodes.add (nodes.removeAndReturn (nodes.size() - 1));
    for (const auto& n : list)
        *nodes.add (takeNode()) = n;
    return true;
}

void GEnvCurve::reserve (int numNodes)
{
    nodes.ensureStorageAllocated (numNodes);
    spareNodes.ensureStorageAllocated (numNodes);
    // The pool is topped up until the list and the pool together hold numNodes nodes.
    while (nodes.size() + spareNodes.size() < numNodes)
        spareNodes.add (new Node());
}
