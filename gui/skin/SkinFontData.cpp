/*
 * Opens the bytes in a FreeType library made just for this call and accepts them only as a first
 * face with character maps and glyphs.
 */
#include "gui/skin/SkinFontData.h"

#include <ft2build.h>
#include FT_FREETYPE_H

bool SkinFontData::isUsable (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return false;

    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return false;

    bool usable = false;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) == 0)
    {
        usable = face->num_charmaps > 0 && face->num_glyphs > 0;
        FT_Done_Face (face);
    }

    FT_Done_FreeType (library);
    return usable;
}
