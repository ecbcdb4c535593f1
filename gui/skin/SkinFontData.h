#pragma once

#include <cstddef>

/** A check of font file data before JUCE makes a typeface of it.

    JUCE's FreeType typeface dereferences a face that FreeType refused to open, and a face without
    any character map, so a damaged font file in a skin would crash the host. Only data that
    FreeType opens as a face with a character map and glyphs is handed on. Any thread. */
class SkinFontData
{
public:
    static bool isUsable (const void* data, size_t size);

private:
    SkinFontData() = delete;
};
