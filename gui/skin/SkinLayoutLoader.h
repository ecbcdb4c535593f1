#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Places, sizes and skins the named descendants of a component from a layout file.

    Every named child is looked up among the root's direct children by its component name (an entry
    whose "parent" names the child's parent wins over one without), and gets its image, then its
    bounds (held to SkinValueText's design limits, then times the UI scale), then its text colour,
    before its own children are visited. Children without a name are skipped with everything below
    them; a viewport is passed through to the component it shows. Paths that lead out of the skin
    are ignored.

    A layout comes with a skin from anywhere and may hold any number of entries: a pass walks it
    once, keeping only the entries that name components of the tree it lays out, and walks the tree
    from a list of its own, never by recursion.

    Stateless; message thread only. A caller that lays out many components from one file gets the
    parsed document once (ParsedLayoutCache) and calls applyLayout for each. */
class SkinLayoutLoader
{
public:
    /** Applies the file to the target's descendants; a missing or malformed file changes nothing. */
    static void loadLayoutFile (juce::Component* target, const juce::File& layoutFile, bool highDensity,
                                float uiScale);

    /** The same with an already parsed document whose images lie in (or below) the image folder. */
    static void applyLayout (juce::Component* target, const juce::XmlElement& root,
                             const juce::File& imageFolder, bool highDensity, float uiScale);

    /** The pass over one component's descendants; the offset shifts its children's positions. */
    static void applyElement (juce::Component* component, const juce::XmlElement& root,
                              const juce::File& imageFolder, bool highDensity, juce::Point<int> offset,
                              float uiScale);

    /** The image of a file, or of its "@2" variant when that is wanted and exists (the flag tells
        which one was used); a variant that exists but does not decode gives a null image and the
        plain file is not tried. Only regular files count as existing (a pipe or a device is never
        opened). Images pass SkinImageReader's check and come from JUCE's image cache. */
    static juce::Image loadImage (const juce::File& file, bool wantHighResolution, bool& isDoubleResolution);

    /** Whether every position, size and offset of the layout's entries lies within the design
        limits (SkinValueText::fitsDesign); applying a layout holds any other value to them. */
    static bool placesWithinDesign (const juce::XmlElement& root);

    /** Hands an image to a component by its class; other classes and a null component are left alone. */
    static void setComponentImage (juce::Component* component, const juce::Image& image,
                                   bool isDoubleResolution, bool hasDisabledImages, float uiScale);

private:
    SkinLayoutLoader() = delete;
};
