# Builds the two typefaces embedded in the plug-in from Debian's DejaVu fonts (fonts-dejavu-core).
# The DejaVu / Bitstream Vera licence allows modified fonts under names without "Bitstream",
# "Vera" or "DejaVu"; the original copyright and licence notices stay in the fonts and in
# resources/fonts/LICENSE.
#
#   fontforge -quiet -lang=py -script make_fonts.py <dejavu folder> <output folder>
#
# VireloFuture.ttf      "Virelo Future", Regular: DejaVu Sans at 4096 units per em, kerning kept.
# PFTempestaFive.ttf    "PF Tempesta Five", Regular: square-pixel glyphs from
#                       our own table (PixelGlyphs.py), 1000 units per em, with a kern table.

import os
import sys

import fontforge

# Latin-1 plus the few typographic marks that labels use.
EXTRA_CODEPOINTS = [0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122]
CODEPOINTS = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + EXTRA_CODEPOINTS

BANNED_NAME_WORDS = ("Bitstream", "Vera", "DejaVu")


def keep_only(font, codepoints):
    wanted = set(codepoints)
    font.selection.none()
    for glyph in font.glyphs():
        if glyph.unicode in wanted or glyph.glyphname in (".notdef",):
            font.selection.select(("more",), glyph.glyphname)
    # Composite glyphs must keep their components.
    changed = True
    while changed:
        changed = False
        for glyph in list(font.selection.byGlyphs):
            for ref in glyph.references:
                if not font.selection[font[ref[0]].encoding]:
                    font.selection.select(("more",), ref[0])
                    changed = True
    font.selection.invert()
    for glyph in list(font.selection.byGlyphs):
        font.removeGlyph(glyph)
    font.selection.none()


def rename(font, family, postscript):
    font.familyname = family
    font.fullname = family
    font.fontname = postscript
    font.weight = "Regular"
    kept = []
    for lang, key, value in font.sfnt_names:
        if key in ("Copyright", "License", "License URL"):
            kept.append((lang, key, value))
    font.sfnt_names = tuple(kept)
    for lang in ("English (US)",):
        font.appendSFNTName(lang, "Family", family)
        font.appendSFNTName(lang, "SubFamily", "Regular")
        font.appendSFNTName(lang, "Fullname", family)
        font.appendSFNTName(lang, "PostScriptName", postscript)
        font.appendSFNTName(lang, "UniqueID", family + " Regular")
        font.appendSFNTName(lang, "Version", "Version 1.0")
        font.appendSFNTName(lang, "Preferred Family", family)
        font.appendSFNTName(lang, "Preferred Styles", "Regular")
    font.version = "1.0"
    for name in (font.familyname, font.fullname, font.fontname):
        for word in BANNED_NAME_WORDS:
            assert word.lower() not in name.lower(), name


def make_future(src_folder, out_path):
    font = fontforge.open(os.path.join(src_folder, "DejaVuSans.ttf"))
    keep_only(font, CODEPOINTS)
    font.em = 4096
    rename(font, "Virelo Future", "Virelo_Future")
    # OpenType layout (GPOS kerning, GSUB) and an old-style kern table for older readers.
    font.generate(out_path, flags=("opentype", "old-kern", "omit-instructions"))
    font.close()


# --- the pixel font -------------------------------------------------------------------------
# DejaVu Sans Mono rasterised at five pixels is illegible, so the pixel glyphs are our own table
# (PixelGlyphs.py); the font keeps the DejaVu notices as it was made beside the DejaVu-derived one.

EM = 1000
PIXEL = 125  # 8 pixels per em: at a font height of 8 one design pixel is one screen pixel
ASCENT_PIXELS = 6
DESCENT_PIXELS = 2
CAP_ROW_TOP = 0  # table rows: 0 is the top row of a capital, 4 sits on the baseline


def draw_pixels(glyph, cells):
    pen = glyph.glyphPen()
    for x, row in cells:
        x0 = x * PIXEL
        y0 = (4 - row) * PIXEL  # row 4 sits on the baseline
        pen.moveTo((x0, y0))
        pen.lineTo((x0, y0 + PIXEL))
        pen.lineTo((x0 + PIXEL, y0 + PIXEL))
        pen.lineTo((x0 + PIXEL, y0))
        pen.closePath()
    pen = None


def make_tempesta(src_folder, out_path):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import PixelGlyphs

    src = fontforge.open(os.path.join(src_folder, "DejaVuSansMono.ttf"))
    copyright_notice = src.copyright
    src.close()

    font = fontforge.font()
    font.em = EM
    font.ascent = ASCENT_PIXELS * PIXEL
    font.descent = DESCENT_PIXELS * PIXEL
    font.encoding = "UnicodeFull"
    font.copyright = copyright_notice
    rename(font, "PF Tempesta Five", "PFTempestaFive")
    font.os2_winascent_add = 0
    font.os2_windescent_add = 0
    font.hhea_ascent_add = 0
    font.hhea_descent_add = 0
    font.os2_typoascent_add = 0
    font.os2_typodescent_add = 0
    font.os2_winascent = (ASCENT_PIXELS + 1) * PIXEL
    font.os2_windescent = DESCENT_PIXELS * PIXEL
    font.hhea_ascent = ASCENT_PIXELS * PIXEL
    font.hhea_descent = -DESCENT_PIXELS * PIXEL
    font.os2_typoascent = ASCENT_PIXELS * PIXEL
    font.os2_typodescent = -DESCENT_PIXELS * PIXEL
    font.os2_typolinegap = 0
    font.hhea_linegap = 0

    notdef = font.createChar(-1, ".notdef")
    notdef.width = 4 * PIXEL

    for cp, (cells, width) in sorted(PixelGlyphs.all_glyphs().items()):
        if cp not in CODEPOINTS:
            continue
        glyph = font.createChar(cp)
        draw_pixels(glyph, cells)
        glyph.width = (width + 1) * PIXEL
        if cells:
            glyph.removeOverlap()
            glyph.simplify()
            glyph.correctDirection()

    # A kern table: tighten the classic pairs by one design pixel.
    font.addLookup("kern", "gpos_pair", (), (("kern", (("latn", ("dflt",)), ("DFLT", ("dflt",)))),))
    font.addLookupSubtable("kern", "kern-pairs")
    for left, right in PixelGlyphs.KERN_PAIRS:
        if ord(left) in font and ord(right) in font:
            font[ord(left)].addPosSub("kern-pairs", font[ord(right)].glyphname, -PIXEL)

    font.generate(out_path, flags=("old-kern", "omit-instructions"))
    font.close()


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: make_fonts.py <dejavu folder> <output folder>\n")
        sys.exit(2)
    src_folder, out_folder = sys.argv[1], sys.argv[2]
    os.makedirs(out_folder, exist_ok=True)
    make_future(src_folder, os.path.join(out_folder, "VireloFuture.ttf"))
    make_tempesta(src_folder, os.path.join(out_folder, "PFTempestaFive.ttf"))


main()
