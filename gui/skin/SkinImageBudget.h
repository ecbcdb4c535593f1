#pragma once

#include <juce_core/juce_core.h>

/** The pixels a whole skin may decode. Each image passes SkinImageCheck on its own, but a skin of
    many images each within it adds up to gigabytes: six knob strips of 16384 x 1024 pixels, files
    of 0.8 MB, decode to 400 MB, and drawn through OpenGL take the process past 2.7 GB.

    A skin's images are decoded when the panel that shows them is laid out, some of them late (an
    effect's page when that effect is chosen), and stay in the image cache while shown: a budget
    kept per decode would refuse pictures in the middle of a skin. So the skin is measured whole,
    before anything of it is decoded: every file in its folder and below (folders met once, links
    followed, as FolderWalk walks) is looked at by its first bytes, and the pixels that each image
    SkinImageReader would decode claims are added up, "@2" and plain alike, whether the layouts name
    it or not: a skin may only name files inside its own folder. A JPEG whose frame header lies
    past the first bytes counts as the largest image there can be.

    The factory skin "Default" holds 410 images in 435 files, 39.4 million pixels in all: 7.9 million
    at 1x, 31.6 million "@2". The budget, 96 million pixels (384 MB decoded, where one display mode
    decodes only about half of a skin), is past twice that, and six strips of 1024 x 16384 pass it
    alone. Any thread; reads the disk. */
class SkinImageBudget
{
public:
    static constexpr juce::int64 maxPixels = 96000000;
    /** Files looked at in one skin, images or not. */
    static constexpr int maxFiles = 20000;
    /** The bytes read of each file; a PNG's size lies in its first 24, a JPEG's usually in the
        first kilobytes. */
    static constexpr size_t headBytes = 64;
    static constexpr size_t jpegHeadBytes = size_t (256) << 10;

    struct Total
    {
        juce::int64 pixels = 0;
        int images = 0;
        int files = 0;
        /** Within maxPixels and maxFiles; measuring stops once past either. */
        bool fits = true;
    };

    /** Adds up the skin folder's images; a folder that is missing holds nothing. */
    static Total measure (const juce::File& skinFolder);

    static bool fits (const juce::File& skinFolder) { return measure (skinFolder).fits; }

private:
    SkinImageBudget() = delete;
};
