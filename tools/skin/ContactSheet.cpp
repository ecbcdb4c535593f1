/*
 * Lays out every art of a skin on one sheet 1800 pixels wide. samples picks the parts of each 1x
 * image worth showing, and measure turns them into a tile sized for a label, a 1x row and, when it
 * fits, a doubled row. draw flows the tiles left to right into rows and then paints them, and
 * write saves the result as PNG. The sheet's height comes from the flow, so every tile is measured
 * and placed before the image is created.
 */
#include "ContactSheet.h"

#include "SkinPalette.h"

namespace
{
constexpr int sheetWidth = 1800;
constexpr int margin = 16;
constexpr int labelHeight = 14;
constexpr int gap = 6;

/** The parts of a 1x image worth showing: some frames of a strip, or the whole picture. */
std::vector<juce::Rectangle<int>> samples (const SkinArt& art)
{
    // For a knob strip, frames are squares of side w / 2, stacked down the first column; with w =
    // 56, frame 64 sits at y = 64 * 28 = 1792. One further sample comes from the second column at
    // frame 64.
    const auto w = art.normal.getWidth(), h = art.normal.getHeight();
    std::vector<juce::Rectangle<int>> rects;
    switch (art.kind)
    {
        case SkinArt::Kind::knobStrip:
        {
            const auto side = w / 2;
            for (const auto frame : {0, 32, 64, 96, art.frames - 1})
                rects.push_back ({0, frame * side, side, side});
            rects.push_back ({side, 64 * side, side, side});
            break;
        }
        case SkinArt::Kind::wheel:
        {
            // Wheel frames are stacked vertically, each h / frames tall; five of them are shown,
            // from the first frame to the last.
            const auto frameHeight = h / art.frames;
            for (const auto frame : {0, 38, 77, 115, art.frames - 1})
                rects.push_back ({0, frame * frameHeight, w, frameHeight});
            break;
        }
        case SkinArt::Kind::twoFrames:
            // The top and bottom halves, shown side by side.
            rects.push_back ({0, 0, w, h / 2});
            rects.push_back ({0, h / 2, w, h / 2});
            break;
        case SkinArt::Kind::picture:
        case SkinArt::Kind::thumb:
            rects.push_back ({0, 0, w, h});
            break;
    }
    return rects;
}

// art points into the list given to draw, so a tile is only usable while that list lives.
struct Tile
{
    const SkinArt* art;
    std::vector<juce::Rectangle<int>> parts;
    bool showDoubled;
    int width, height;
};

Tile measure (const SkinArt& art)
{
    Tile tile{&art, samples (art), false, 0, 0};
    int rowWidth = 0, rowHeight = 0;
    for (const auto& part : tile.parts)
    {
        rowWidth += part.getWidth() + gap;
        rowHeight = juce::jmax (rowHeight, part.getHeight());
    }
    // The "@2" row goes under the 1x row; pictures too wide for it are shown at 1x only.
    tile.showDoubled = rowWidth * 2 <= sheetWidth - 2 * margin;
    // The doubled row is twice as wide as the 1x row. The minimum of 160 leaves room for the
    // label.
    tile.width = juce::jmax (rowWidth * (tile.showDoubled ? 2 : 1), 160);
    // The height covers the label, the 1x row and, when shown, a gap plus the doubled row of twice
    // its height.
    tile.height = labelHeight + rowHeight + (tile.showDoubled ? gap + 2 * rowHeight : 0);
    return tile;
}
} // namespace

juce::Image ContactSheet::draw (const SkinArtList& art, const SkinTypefaces& fonts)
{
    std::vector<Tile> tiles;
    for (const auto& a : art)
        tiles.push_back (measure (a));

    // Flow the tiles into rows.
    std::vector<juce::Point<int>> positions;
    int x = margin, y = margin, rowHeight = 0;
    for (const auto& tile : tiles)
    {
        // Wrap when the tile would cross the right margin. A tile at the start of a row stays
        // there even if it is too wide, rather than leaving an empty row.
        if (x + tile.width > sheetWidth - margin && x > margin)
        {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        positions.push_back ({x, y});
        x += tile.width + margin;
        rowHeight = juce::jmax (rowHeight, tile.height);
    }

    // The height is the last row's top plus its tallest tile plus the bottom margin. The true
    // argument clears the image before it is filled.
    juce::Image sheet (juce::Image::RGB, sheetWidth, y + rowHeight + margin, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xFF3A3D42));

    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const auto& tile = tiles[i];
        auto at = positions[i];
        g.setColour (SkinPalette::title);
        g.setFont (fonts.caption());
        // The label reads the file name and its 1x size, for example "name  56x3600".
        g.drawText (tile.art->file + "  " + juce::String (tile.art->normal.getWidth()) + "x" +
                        juce::String (tile.art->normal.getHeight()),
                    juce::Rectangle<int> (at.x, at.y, tile.width, labelHeight - 4),
                    juce::Justification::centredLeft, false);

        int px = at.x;
        const auto top = at.y + labelHeight;
        for (const auto& part : tile.parts)
        {
            // Copies each sampled part out of the 1x image at its own size, placing parts left to
            // right with gap between them.
            g.drawImage (tile.art->normal, px, top, part.getWidth(), part.getHeight(), part.getX(),
                         part.getY(), part.getWidth(), part.getHeight());
            px += part.getWidth() + gap;
        }
        if (!tile.showDoubled)
            continue;
        px = at.x;
        // The doubled row starts a gap below the tallest 1x part, which is the same height measure
        // used for the tile.
        const auto doubledTop = top + gap + [&tile] {
            int h = 0;
            for (const auto& part : tile.parts)
                h = juce::jmax (h, part.getHeight());
            return h;
        }();
        for (const auto& part : tile.parts)
        {
            // Scaling the rectangle doubles both position and size, so {0, 56, 28, 28} becomes {0,
            // 112, 56, 56}: the same frame in the "@2" image.
            const auto doubled = part * 2;
            g.drawImage (tile.art->doubled, px, doubledTop, doubled.getWidth(), doubled.getHeight(),
                         doubled.getX(), doubled.getY(), doubled.getWidth(), doubled.getHeight());
            px += doubled.getWidth() + gap;
        }
    }
    return sheet;
}

bool ContactSheet::write (const SkinArtList& art, const SkinTypefaces& fonts, const juce::File& png)
{
    const auto image = draw (art, fonts);
    if (!png.getParentDirectory().createDirectory())
        return false;
    // A JUCE FileOutputStream appends to an existing file, so the old file is deleted first to
    // keep its bytes out of the new PNG.
    png.deleteFile();
    juce::FileOutputStream out (png);
    // Returns false when the stream cannot open or the PNG encoding fails.
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
