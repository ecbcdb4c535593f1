#pragma once

#include "gui/skin/ImageBasedComponent.h"
#include "synth/modulation/RyxGEnv.h"

/** The drawable curve of one graphical envelope: the nodes over a grid, the node or segment under
    the mouse, the play position of the newest voice. A double-click adds or removes a node, a drag
    moves a node or bends a segment, Ctrl (Cmd on macOS) straightens a segment, and with step mode
    or Shift a drag draws flat levels one grid column at a time. Snap (or Alt) rounds to the grid.
    Every edit goes to the envelope; its change messages repaint every view of it. Node addresses
    held for the mouse are let go whenever the envelope may have freed nodes. Message thread. */
class GEnvFunctionComp : public ImageBasedComponent, public juce::ChangeListener
{
public:
    using Node = RyxGEnv::Node;

    enum ColourIds
    {
        curveColourId = 0x14928826,
        highlightColourId = 0x14928827
    };

    explicit GEnvFunctionComp (RyxGEnv* gEnv);
    ~GEnvFunctionComp() override;

    /** The envelope it edits. */
    RyxGEnv* getGEnv() const noexcept { return genv; }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Finds the node within 5 pixels of the normalised point, else the segment under it. */
    void updateHover (float x, float y);
    /** Forgets the hovered node, segment and grabbed node. */
    void clearHover();

    RyxGEnv* const genv;
    Node* hoveredNode = nullptr;
    Node* hoveredSegment = nullptr;
    Node dragStart;
    /** The node or segment end grabbed at mouse-down; null when nothing was. */
    Node* grabbed = nullptr;
    bool grabbedSegment = false;
    /** 0..1 across the width; negative hides the marker. Written by the owner. */
    float playPosition = 0.0f;

private:
    juce::Point<float> normalised (juce::Point<float> p, bool clamp) const;
    bool snaps (const juce::MouseEvent& e) const;
    void dragNode (const juce::MouseEvent& e);
    void bendSegment (const juce::MouseEvent& e);
    void drawStep (const juce::MouseEvent& e);
    /** True while the nodes the view holds can still be trusted. */
    bool holdsValidNodes();

    int seenVersion = 0;
    /** The nodes as paint last copied them under the node lock, and their addresses. */
    GEnvCurve paintCurve;
    juce::Array<const Node*> paintNodes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GEnvFunctionComp)
};
