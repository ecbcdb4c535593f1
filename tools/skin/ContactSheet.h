#pragma once

#include "SkinArt.h"
#include "SkinTypefaces.h"

/** One picture of every image of a skin, for a person to look at: each art with its name, at 1x
    and at "@2", strips shown as a few of their frames side by side. */
class ContactSheet
{
public:
    static juce::Image draw (const SkinArtList& art, const SkinTypefaces& fonts);
    static bool write (const SkinArtList& art, const SkinTypefaces& fonts, const juce::File& png);

private:
    ContactSheet() = delete;
};
