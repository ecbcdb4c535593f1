#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The node list of a graphical envelope: nodes sorted by x from 0 to 1, each with the bend of
    the segment that ends at it, and the level of the curve anywhere along it.

    Not thread-safe: RyxGEnv guards it with its node lock. Nodes keep their address while they
    are in the list (the editor holds them); removed ones go to a spare pool that later insertions
    reuse, so a curve with reserved storage changes without allocating. */
class GEnvCurve
{
public:
    struct Node
    {
        float x = 0.0f; // 0..1, position in the cycle
        float y = 0.5f; // 0..1, level; 0.5 is output 0
        float c = 0.0f; // −1..1, bend of the segment that ends here
        int s = 0; // tag for the editor's gestures; not interpreted here

        bool sameShape (const Node& o) const noexcept { return x == o.x && y == o.y && c == o.c; }
    };

    /** The level at x (levels beyond the ends hold the end levels). */
    float levelAt (float x) const noexcept;

    /** Inserts a node with clamped values. Anchored insertion keeps the nodes at the ends in
        place: a node at the first node's x goes after it, one at 1 before the last. */
    Node* insert (int tag, bool anchored, float x, float y, float c);
    /** Removes a node unless it is the first or the last; false when nothing was removed. */
    bool remove (Node* node);
    /** Keeps only the end nodes, flat at the centre; false when there are fewer than two. */
    bool reset();
    /** Moves a node within its neighbours; the ends stay at 0 and 1. False for a stranger. */
    bool moveX (Node* node, bool keepTag, float x);

    bool hasSameShape (const GEnvCurve& other) const noexcept;
    /** Makes the nodes copies (with tags) of other's, reusing this curve's storage. */
    void copyFrom (const GEnvCurve& other);
    /** Replaces the nodes with a stored list, repaired into a usable curve: clamped, sorted by x
        (equal x keep their order), extended flat to 0 and 1 and cut to its first maxNodes - 1
        nodes and its last. False, and nothing changed, when the list has fewer than two nodes. */
    bool replaceWith (std::vector<Node> list);

    /** The most nodes a stored list keeps: what a voice's copy holds without allocating. */
    static constexpr int maxNodes = 256;

    /** Keeps room for this many nodes, so that following a master does not allocate. */
    void reserve (int numNodes);

    const juce::OwnedArray<Node>& getNodes() const noexcept { return nodes; }

    static Node clamped (Node n) noexcept;

private:
    Node* takeNode();
    int findInsertIndex (bool anchored, float x) const noexcept;

    juce::OwnedArray<Node> nodes;
    juce::OwnedArray<Node> spareNodes;
};
