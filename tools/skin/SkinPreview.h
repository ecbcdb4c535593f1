#pragma once

#include "DefaultSkin.h"

/** What a musician would see: a layout's background with every placed control drawn from its
    image at a sample value, keys, wheels and meters included, and sample texts where the editor
    shows texts. Panels that later bring their own controls show their empty area. A picture for
    judging the skin, not a rendering of the real editor. */
class SkinPreview
{
public:
    /** The editor at the given scale (1 or 2: the "@2" images at half size). */
    static juce::Image editor (const DefaultSkin& skin, const SkinTypefaces& fonts, int scale);

    /** One page or pop-up: the named placement of a layout with its children. */
    static juce::Image panel (const DefaultSkin& skin, const SkinLayout& layout, const juce::String& name,
                              const SkinTypefaces& fonts, int scale);

    /** The about box: backdrop, overlay and a version line where the editor puts its label. */
    static juce::Image about (const SkinArtList& about, const SkinTypefaces& fonts, int scale);

    /** The editor, its pages and pop-ups and the about box, at 1x and at "@2", into a folder. */
    static bool write (const DefaultSkin& skin, const SkinArtList& about, const SkinTypefaces& fonts,
                       const juce::File& folder);

private:
    SkinPreview() = delete;
};
