#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** One entry of a layout file: where a named component sits, which image it shows, and the caption
    the skin draws for it into the background it lies on (captions are not written to the file). */
struct SkinPlacement
{
    enum class CaptionSide
    {
        below,
        above,
        aboveLeft, // over a wide control that reads from the left (a list, a text field)
        left,
        right
    };

    juce::String name, parent;
    juce::Rectangle<int> bounds; // empty: the entry gives no position
    juce::String source; // the image, relative to the layout file's folder
    bool hasDisabledImages = false;
    juce::Point<int> childOffset; // "offsetX", "offsetY"
    juce::String textColour; // eight hex digits, or empty
    juce::StringPairArray attributes; // further attributes, as the keyboard's key images

    juce::String caption;
    CaptionSide captionSide = CaptionSide::below;
    /** A control named by a label component instead of a caption (the macro knobs). */
    juce::String labelledBy;
    /** The background sinks a well under it (meters, numbers, text lines). */
    bool inset = false;

    /** Pages and pop-ups lie over other controls on purpose; everything else must not overlap. */
    bool overlay = false;

    /** A panel that holds controls of its own (placed here, or by the panel's own layout). */
    bool container = false;
};

/** A layout file as data: colour, font, folder and background entries and the placements, written
    out as the system's "layout.xml" grammar. Later panels add their placements here as data. */
class SkinLayout
{
public:
    struct FontEntry
    {
        juce::String key, source;
        float height;
    };

    std::vector<std::pair<juce::String, juce::Colour>> colours;
    std::vector<FontEntry> fonts;
    std::vector<std::pair<juce::String, juce::String>> folders; // tag and path
    /** Further elements by tag with their attributes ("FxLayoutFolders"). */
    std::vector<std::pair<juce::String, juce::StringPairArray>> elements;
    juce::String background;
    std::vector<SkinPlacement> placements;

    /** Adds a placement and returns it for further settings. */
    SkinPlacement& place (const juce::String& name, const juce::String& parent, juce::Rectangle<int> bounds,
                          const juce::String& source = {});

    /** The first placement of that name and parent; null when there is none. */
    const SkinPlacement* find (const juce::String& name, const juce::String& parent) const;

    /** The bounds of a placement in the coordinates of the named ancestor (or of the layout's top
        when the chain of parents ends before it), following the parents' placements and offsets. */
    juce::Rectangle<int> boundsIn (const SkinPlacement& placement, const juce::String& ancestor) const;

    /** The placements whose chain of parents reaches the named ancestor; with onSurface set, not
        those that lie on a page or pop-up between them and the ancestor (those draw their own). */
    std::vector<const SkinPlacement*> below (const juce::String& ancestor, bool onSurface = false) const;

    std::unique_ptr<juce::XmlElement> toXml() const;
    bool write (const juce::File& file) const;
};
