/*
 * Renders preview pictures of a skin by drawing each placement from its already drawn art at a
 * sample value. drawPlacement handles the keyboard, meters, combo boxes and texts by name, and
 * everything else by the art's kind, which decides the frame shown. Every canvas is sized at 1x or
 * 2x, and a scale transform keeps all geometry in 1x units. drawPart reads the doubled image, so
 * the 2x picture samples its own pixels. write saves each picture as a PNG at both scales.
 */
#include "SkinPreview.h"

#include "SkinPalette.h"
#include "SkinText.h"

namespace
{
// Strips any number of leading "../", then returns the first art whose file matches exactly, or
// nullptr.
const SkinArt* findArt (const DefaultSkin& skin, juce::String file)
{
    while (file.startsWith ("../"))
        file = file.substring (3);
    for (const auto& a : skin.art)
        if (a.file == file)
            return &a;
    return nullptr;
}

/** A value between 0.15 and 0.85 that differs from control to control but never between runs. */
float sampleValue (const juce::String& name)
{
    // The cast to uint32 keeps the remainder non-negative, so values run from 0.15 to 0.8493. A
    // remainder of 500 gives 0.5.
    return 0.15f + 0.7f * (float) ((juce::uint32) name.hashCode() % 1000u) / 1000.0f;
}

/** Draws part of an art's image (in 1x pixels) into a rectangle, from the picture of the scale. */
void drawPart (juce::Graphics& g, const SkinArt& art, int scale, juce::Rectangle<int> source,
               juce::Rectangle<int> dest)
{
    // Any scale other than 2 reads the 1x image. A source of {0, 40, 20, 20} at scale 2 reads {0,
    // 80, 40, 40} from the doubled image, while dest stays in 1x units under the transform.
    const auto& image = scale == 2 ? art.doubled : art.normal;
    const auto s = source * scale;
    g.drawImage (image, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight(), s.getX(), s.getY(),
                 s.getWidth(), s.getHeight());
}

void drawKeyboard (juce::Graphics& g, const DefaultSkin& skin, const SkinPlacement& p,
                   juce::Rectangle<int> bounds, int scale)
{
    // The key sizes come from the C white key and the left black key; without either, nothing is
    // drawn.
    const auto* white = findArt (skin, p.attributes["whiteKeyC"]);
    const auto* black = findArt (skin, p.attributes["blackKeyLeft"]);
    if (white == nullptr || black == nullptr)
        return;

    const auto k = white->normal.getWidth();
    const auto half = black->normal.getWidth() / 2;
    // The x offset of each note within an octave. White keys sit at multiples of k. Black keys
    // give their centre, near the boundary of the white keys around them, shifted by 2 px on some
    // keys.
    const int positions[] = {0,         k - 2, k,     2 * k + 2, 2 * k,     3 * k,
                             4 * k - 2, 4 * k, 5 * k, 5 * k,     6 * k + 2, 6 * k};
    const bool isBlack[] = {false, true, false, true, false, false, true, false, true, false, true, false};
    const char* whiteAttribute[] = {"whiteKeyC", "", "whiteKeyD", "", "whiteKeyE", "whiteKeyF", "",
                                    "whiteKeyG", "", "whiteKeyA", "", "whiteKeyB"};
    const int pressed[] = {48, 52, 55, 61};

    // Two passes over the 49 notes from 36 to 84, so every black key paints over the white keys.
    for (int pass = 0; pass < 2; ++pass)
        for (int note = 36; note <= 84; ++note)
        {
            const auto inOctave = note % 12;
            if (isBlack[inOctave] != (pass == 1))
                continue;
            const auto down =
                std::find (std::begin (pressed), std::end (pressed), note) != std::end (pressed);
            // Whole octaves add seven white widths. Note 61 has octave 2 and position k - 2,
            // giving x = 15k - 2.
            const auto x = bounds.getX() + (note - 36) / 12 * 7 * k + positions[inOctave];
            const SkinArt* art = black;
            // White keys pick the first, last or per-letter art; every black key uses the left
            // black art set above.
            if (pass == 0)
                art = findArt (skin, note == 36   ? p.attributes["firstKey"]
                                     : note == 84 ? p.attributes["lastKey"]
                                                  : p.attributes[whiteAttribute[inOctave]]);
            if (art == nullptr)
                continue;
            // The image holds two frames; a pressed note reads the lower one.
            const auto frame = art->normal.getHeight() / 2;
            const auto source = juce::Rectangle<int> (0, down ? frame : 0, art->normal.getWidth(), frame);
            // White keys stretch to the keyboard's height; black keys keep their frame height and
            // are centred on their position.
            if (pass == 0)
                drawPart (g, *art, scale, source, {x, bounds.getY(), k, bounds.getHeight()});
            else
                drawPart (g, *art, scale, source, {x - half, bounds.getY(), 2 * half, frame});
        }
}

// Fixed sample strings for the named controls; every other name gets an empty string.
juce::String sampleText (const juce::String& name)
{
    // clang-format off
    if (name == "layoutsComboBox") return "Default";
    if (name == "presetLayoutComboBox") return "None";
    if (name == "sizeOptionComboBox") return "100%";
    if (name.startsWith ("macroMidiCCComboBox")) return name.endsWith ("1") ? "1 - Mod" : "";
    if (name.startsWith ("macroCustomNameEditor")) return name.endsWith ("2") ? "Filter" : "";
    if (name == "fileListCb") return "Imported";
    if (name.startsWith ("macroNameLabel")) return "Macro " + name.getLastCharacters (1);
    if (name == "voiceCountLabel") return "12 / 64";
    if (name == "controlInfoLabel") return "Cutoff: 1.20 kHz";
    if (name == "cmdChordNameLabel") return "C maj7";
    if (name == "portamentoKnob") return "250 ms";
    // clang-format on
    return {};
}

void drawPlacement (juce::Graphics& g, const DefaultSkin& skin, const SkinPlacement& p,
                    juce::Rectangle<int> bounds, int scale, const SkinTypefaces& fonts)
{
    if (p.name == "keyboard")
        return drawKeyboard (g, skin, p, bounds, scale);

    // A meter fills from the bottom to 0.35 + 0.5 * value of its height, between 42.5 % and 77.5
    // %. A height of 100 with value 0.5 gives 60.
    if (p.name.contains ("Meter"))
    {
        const auto level =
            juce::roundToInt ((float) bounds.getHeight() * (0.35f + 0.5f * sampleValue (p.name)));
        g.setColour (SkinPalette::accent);
        g.fillRect (bounds.withTop (bounds.getBottom() - level));
        return;
    }

    // Combo boxes are drawn by the editor's look; a plain box stands in for them here.
    if (p.name.contains ("ComboBox") || p.name == "fileListCb")
    {
        g.setColour (SkinPalette::buttonFace);
        g.fillRoundedRectangle (bounds.toFloat(), 3.0f);
        g.setColour (SkinPalette::buttonEdge);
        g.drawRoundedRectangle (bounds.toFloat().reduced (0.5f), 3.0f, 1.0f);
    }

    // Every combo box enters this branch even when its text is empty, so no art is ever drawn for
    // it.
    if (const auto text = sampleText (p.name); text.isNotEmpty() || p.name.contains ("ComboBox"))
    {
        g.setColour (p.name == "cmdChordNameLabel" ? SkinPalette::title : SkinPalette::text);
        // Boxes and editors align their text left, 5 px in.
        const auto left =
            p.name.contains ("ComboBox") || p.name.contains ("Editor") || p.name == "fileListCb";
        SkinText::draw (g, text, left ? bounds.withTrimmedLeft (5) : bounds, fonts.caption(),
                        left ? juce::Justification::centredLeft : juce::Justification::centred);
        return;
    }

    const auto* art = findArt (skin, p.source);
    if (art == nullptr)
        return;

    const auto w = art->normal.getWidth(), h = art->normal.getHeight();
    const auto value = sampleValue (p.name);
    switch (art->kind)
    {
        case SkinArt::Kind::knobStrip:
        {
            // Frames are square; with disabled images the strip is two columns wide, so a frame is
            // half its width. With h 640 and side 32 there are 20 frames, and value 0.25 picks
            // round(4.75) = 5, read from y 160.
            const auto side = p.hasDisabledImages ? w / 2 : w;
            const auto frame = juce::roundToInt (value * (float) (h / side - 1));
            return drawPart (g, *art, scale, {0, frame * side, side, side}, bounds);
        }
        case SkinArt::Kind::wheel:
        {
            const auto frameHeight = h / art->frames;
            // The pitch wheel shows its middle frame, its rest position; other wheels follow the
            // sample value.
            const auto frame = p.name == "pitchWheel" ? art->frames / 2
                                                      : juce::roundToInt (value * (float) (art->frames - 1));
            return drawPart (g, *art, scale, {0, frame * frameHeight, w, frameHeight}, bounds);
        }
        case SkinArt::Kind::twoFrames:
        {
            // On when the value exceeds 0.6, or for buttons whose names mark them as the first.
            const auto on = value > 0.6f || p.name.startsWith ("oscButton1") || p.name.endsWith ("Button1");
            return drawPart (g, *art, scale, {0, on ? h / 2 : 0, w, h / 2}, bounds);
        }
        case SkinArt::Kind::thumb:
        {
            // The orientation comes from the bounds' shape; a vertical thumb rises as the value
            // grows. With height 100, h 10 and value 0.5, travel is 90 and the offset 45 px.
            const auto vertical = bounds.getHeight() > bounds.getWidth();
            const auto travel = vertical ? bounds.getHeight() - h : bounds.getWidth() - w;
            const auto offset = juce::roundToInt ((float) travel * (vertical ? 1.0f - value : value));
            return drawPart (g, *art, scale, {0, 0, w, h},
                             vertical ? juce::Rectangle<int> (bounds.getX(), bounds.getY() + offset, w, h)
                                      : juce::Rectangle<int> (bounds.getX() + offset, bounds.getY(), w,
                                                              bounds.getHeight()));
        }
        case SkinArt::Kind::picture:
            return drawPart (g, *art, scale, {0, 0, w, h}, bounds);
    }
}

void drawTree (juce::Graphics& g, const DefaultSkin& skin, const SkinLayout& layout,
               const juce::String& ancestor, int scale, const SkinTypefaces& fonts)
{
    // Overlay placements are left out of this picture.
    for (const auto* p : layout.below (ancestor, true))
        if (!p->overlay)
            drawPlacement (g, skin, *p, layout.boundsIn (*p, ancestor), scale, fonts);
}

juce::Image canvas (int width, int height, int scale)
{
    // The image is cleared to transparent and sized in scaled pixels.
    return juce::Image (juce::Image::ARGB, width * scale, height * scale, true);
}
} // namespace

juce::Image SkinPreview::editor (const DefaultSkin& skin, const SkinTypefaces& fonts, int scale)
{
    auto image = canvas (DefaultSkin::width, DefaultSkin::height, scale);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    // The background is stretched over the editor's whole 1x size.
    if (const auto* background = findArt (skin, skin.main.background))
        drawPart (g, *background, scale, background->normal.getBounds(),
                  {0, 0, DefaultSkin::width, DefaultSkin::height});
    drawTree (g, skin, skin.main, "RyxEditor", scale, fonts);
    return image;
}

juce::Image SkinPreview::panel (const DefaultSkin& skin, const SkinLayout& layout, const juce::String& name,
                                const SkinTypefaces& fonts, int scale)
{
    const SkinPlacement* placement = nullptr;
    // If several placements share the name, the last one wins.
    for (const auto& p : skin.main.placements)
        if (p.name == name)
            placement = &p;
    if (placement == nullptr)
        return {};

    const auto* art = findArt (skin, placement->source);
    // The panel's size is its art's size, or, without art, its own bounds moved to the origin.
    const auto size = art != nullptr ? art->normal.getBounds() : placement->bounds.withZeroOrigin();
    auto image = canvas (size.getWidth(), size.getHeight(), scale);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    if (art != nullptr)
        drawPart (g, *art, scale, art->normal.getBounds(), size);
    for (const auto* p : layout.below (name, false))
        drawPlacement (g, skin, *p, layout.boundsIn (*p, name), scale, fonts);
    return image;
}

juce::Image SkinPreview::about (const SkinArtList& about, const SkinTypefaces& fonts, int scale)
{
    // An empty list gives an invalid image, which save then reports as a failure.
    if (about.empty())
        return {};
    const auto size = about.front().normal.getBounds();
    auto image = canvas (size.getWidth(), size.getHeight(), scale);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    // Every art is drawn over the first one's area in list order, so later arts lie on top.
    for (const auto& a : about)
        drawPart (g, a, scale, size, size);

    // The editor's label: from 65 % of the width (74 % for "@2" pictures) at 23 % of the height.
    const auto x = juce::roundToInt ((float) size.getWidth() * (scale == 2 ? 0.74f : 0.65f));
    g.setColour (juce::Colours::lightgrey);
    SkinText::draw (g, "v2.0.99 - (Dec 13 2026)",
                    {x, juce::roundToInt ((float) size.getHeight() * 0.23f), 160, 10}, fonts.caption(),
                    juce::Justification::centredLeft);
    return image;
}

bool SkinPreview::write (const DefaultSkin& skin, const SkinArtList& aboutArt, const SkinTypefaces& fonts,
                         const juce::File& folder)
{
    // FileOutputStream appends to an existing file, so the old one is deleted first. An invalid
    // image counts as a failure.
    const auto save = [&folder] (const juce::Image& image, const juce::String& name) {
        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        return image.isValid() && out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    };

    if (!folder.createDirectory())
        return false;
    bool ok = true;
    for (const int scale : {1, 2})
    {
        const auto suffix = scale == 2 ? juce::String ("@2") : juce::String();
        // save is called before && ok, so every picture is still written after an earlier failure.
        ok = save (editor (skin, fonts, scale), "editor" + suffix) && ok;
        for (const auto* page : {"settingsComponent", "copySamplesPopup"})
            ok = save (panel (skin, skin.main, page, fonts, scale), juce::String (page) + suffix) && ok;
        ok = save (panel (skin, skin.oscMixer, "oscEditor", fonts, scale), "oscEditor" + suffix) && ok;
        ok = save (about (aboutArt, fonts, scale), "about" + suffix) && ok;
    }
    return ok;
}
