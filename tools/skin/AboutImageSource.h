#pragma once

#include "SkinArt.h"

/** Writes the about box's pictures as C++ data ("RyxAboutImages.h" and "RyxAboutImages.cpp"), so
    that the plug-in carries them built in: for each art "name.png", the arrays name_png and
    name2x_png (its "@2" picture) with their sizes in bytes. */
class AboutImageSource
{
public:
    static bool write (const SkinArtList& art, const juce::File& folder);

private:
    AboutImageSource() = delete;
};
