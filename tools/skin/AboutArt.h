#pragma once

#include "SkinArt.h"
#include "SkinTypefaces.h"

/** The about box's two pictures, which the plug-in carries built in: a dark backdrop and an
    overlay with the logo, the credits and the caption of the version line. Both are 440 x 132,
    with "@2" files of 880 x 264. */
class AboutArt
{
public:
    static constexpr int width = 440;
    static constexpr int height = 132;

    /** "about_background.png" and "about_overlay.png". */
    static SkinArtList draw (const SkinTypefaces& fonts);

private:
    AboutArt() = delete;
};
