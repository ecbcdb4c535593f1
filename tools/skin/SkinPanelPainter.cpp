/*
 * Drawing pieces for the skin's backgrounds: section faces with a title band, sunk wells, display
 * pages, a close button face, the logo and control captions. The wells and captions helpers walk a
 * SkinLayout with below (onSurface set) and place each piece with boundsIn in the ancestor's
 * coordinates. Those walks skip placements that lie on a page or pop-up under the ancestor. panel
 * wraps the ground fill, one section and an optional extra painter into a single SkinArt picture.
 */
#include "SkinPanelPainter.h"

#include "SkinPalette.h"
#include "SkinText.h"

namespace SkinPanelPainter
{
namespace
{
constexpr float titleHeight = 11.0f;
constexpr int captionHeight = 8;
constexpr int captionGap = 3;
} // namespace

void title (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
            const SkinTypefaces& fonts, juce::Justification justification)
{
    g.setColour (SkinPalette::title);
    g.setFont (fonts.title (titleHeight).withExtraKerningFactor (0.08f));
    // Titles are upper case, and text that is too wide is not shortened with an ellipsis.
    g.drawText (text.toUpperCase(), area, justification, false);
}

void section (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
              const SkinTypefaces& fonts)
{
    const auto face = area.toFloat();
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // A 35 % black copy of the face, one pixel lower, shows as a shadow line under the section.
    g.fillRoundedRectangle (face.translated (0.0f, 1.0f), 4.0f);
    g.setColour (SkinPalette::panel);
    g.fillRoundedRectangle (face, 4.0f);

    if (text.isNotEmpty())
    {
        juce::Path band;
        // Only the top two corners are rounded, so the band meets the face square at its lower
        // edge.
        band.addRoundedRectangle (face.getX(), face.getY(), face.getWidth(), (float) titleBandHeight, 4.0f,
                                  4.0f, true, true, false, false);
        g.setColour (SkinPalette::panelTitle);
        g.fillPath (band);
        g.setColour (SkinPalette::panelEdge);
        // A one-pixel line on the band's last row, at area.getY() + 19 for the 20-pixel band.
        g.fillRect (
            juce::Rectangle<int> (area.getX(), area.getY() + titleBandHeight - 1, area.getWidth(), 1));

        g.setColour (SkinPalette::accent);
        // The 2 by 8 accent bar sits 6 pixels from the top, which centres it in the 20-pixel band
        // (6 + 8 + 6). The title text starts 16 pixels in and stops 8 pixels before the right
        // edge.
        g.fillRect (juce::Rectangle<int> (area.getX() + 8, area.getY() + 6, 2, 8));
        title (g, {area.getX() + 16, area.getY(), area.getWidth() - 24, titleBandHeight}, text, fonts);
    }

    g.setColour (SkinPalette::panelEdge);
    // The edge is drawn last, over the band, and inset by half a pixel so that its one-pixel
    // stroke lies inside the area.
    g.drawRoundedRectangle (face.reduced (0.5f), 4.0f, 1.0f);
}

void logo (juce::Graphics& g, juce::Rectangle<int> area, float height, const SkinTypefaces& fonts)
{
    const auto font = fonts.title (height);
    const auto nameWidth = juce::roundToInt (font.getStringWidthFloat ("RYX"));
    g.setFont (font);
    g.setColour (SkinPalette::title);
    g.drawText ("RYX", area.withWidth (nameWidth + 2), juce::Justification::centredLeft, false);
    g.setColour (SkinPalette::accent);
    // The "2" starts a gap of 0.22 of the height after the name. At height 20 that gap is
    // roundToInt (4.4) = 4 pixels.
    g.drawText ("2", area.withTrimmedLeft (nameWidth + juce::roundToInt (height * 0.22f)),
                juce::Justification::centredLeft, false);
}

void well (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    g.setColour (SkinPalette::well);
    g.fillRoundedRectangle (area, corner);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
    g.setColour (SkinPalette::wellEdge);
    // The lit line is one pixel high on the bottom row, and is shortened by the corner radius at
    // each end so that it stays off the rounded corners.
    g.fillRect (area.reduced (corner, 0.0f).withTop (area.getBottom() - 1.0f));
}

void screen (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (SkinPalette::well);
    g.fillRect (area);
    // Both ends of the gradient sit at x 0, so it runs vertically: a faint accent at the top fades
    // to nothing 40 pixels down, and only those 40 rows are filled.
    g.setGradientFill (juce::ColourGradient (SkinPalette::accent.withAlpha (0.05f), 0.0f, (float) area.getY(),
                                             juce::Colours::transparentBlack, 0.0f,
                                             (float) area.getY() + 40.0f, false));
    g.fillRect (area.withHeight (40));
    g.setColour (SkinPalette::panelEdge.withAlpha (0.6f));
    g.drawRect (area, 1);
}

void closeFace (juce::Graphics& g, juce::Rectangle<int> area, float crossSize)
{
    const auto face = area.toFloat().reduced (0.5f);
    g.setColour (SkinPalette::buttonFace);
    g.fillRoundedRectangle (face, 2.5f);
    g.setColour (SkinPalette::buttonEdge);
    g.drawRoundedRectangle (face, 2.5f, 1.0f);
    const auto cross = face.withSizeKeepingCentre (crossSize, crossSize);
    g.setColour (SkinPalette::caption);
    g.drawLine ({cross.getTopLeft(), cross.getBottomRight()}, 1.4f);
    g.drawLine ({cross.getBottomLeft(), cross.getTopRight()}, 1.4f);
}

void caption (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
              const SkinTypefaces& fonts, juce::Colour colour, juce::Justification justification)
{
    g.setColour (colour);
    SkinText::draw (g, text.toUpperCase(), area, fonts.caption(), justification);
}

juce::Rectangle<int> captionArea (juce::Rectangle<int> control, SkinPlacement::CaptionSide side)
{
    switch (side)
    {
        case SkinPlacement::CaptionSide::above:
            // Captions above and below are 16 pixels wider than the control on each side. For a
            // control at (100, 40, 32, 32) the area above is (84, 29, 64, 8), and the area below
            // is (84, 75, 64, 8).
            return {control.getX() - 16, control.getY() - captionGap - captionHeight, control.getWidth() + 32,
                    captionHeight};
        case SkinPlacement::CaptionSide::aboveLeft:
            return {control.getX() + 1, control.getY() - captionGap - captionHeight, control.getWidth(),
                    captionHeight};
        case SkinPlacement::CaptionSide::left:
            // Side captions are a fixed 64 pixels wide and vertically centred on the control. For
            // the same control, the area on the left is (33, 52, 64, 8).
            return {control.getX() - 64 - captionGap, control.getCentreY() - captionHeight / 2, 64,
                    captionHeight};
        case SkinPlacement::CaptionSide::right:
            return {control.getRight() + captionGap, control.getCentreY() - captionHeight / 2, 64,
                    captionHeight};
        case SkinPlacement::CaptionSide::below:
            break;
    }
    // Below is the default, used both for CaptionSide::below and after the switch.
    return {control.getX() - 16, control.getBottom() + captionGap, control.getWidth() + 32, captionHeight};
}

void wells (juce::Graphics& g, const SkinLayout& layout, const juce::String& ancestor)
{
    for (const auto* p : layout.below (ancestor, true))
        if (p->inset)
            well (g, layout.boundsIn (*p, ancestor).expanded (2).toFloat(), 2.0f);
}

void captions (juce::Graphics& g, const SkinLayout& layout, const juce::String& ancestor,
               const SkinTypefaces& fonts)
{
    for (const auto* p : layout.below (ancestor, true))
    {
        if (p->caption.isEmpty())
            continue;
        const auto side = p->captionSide;
        // A caption on the left is right-aligned so that it ends next to its control. Captions on
        // the right and above-left read from the control's left edge, and all other captions are
        // centred.
        const auto justification =
            side == SkinPlacement::CaptionSide::left ? juce::Justification::centredRight
            : side == SkinPlacement::CaptionSide::right || side == SkinPlacement::CaptionSide::aboveLeft
                ? juce::Justification::centredLeft
                : juce::Justification::centred;
        caption (g, captionArea (layout.boundsIn (*p, ancestor), p->captionSide), p->caption, fonts,
                 SkinPalette::caption, justification);
    }
}

SkinArt panel (const juce::String& file, int width, int height, const juce::String& text,
               const SkinTypefaces& fonts, const SkinArt::Painter& more)
{
    // The painter copies the size and text but keeps fonts by reference, so fonts must stay alive
    // for as long as the painter can run.
    return SkinArt::draw (file, SkinArt::Kind::picture, 1, width, height, [=, &fonts] (juce::Graphics& g) {
        g.fillAll (SkinPalette::ground);
        section (g, {0, 0, width, height}, text, fonts);
        if (more)
            more (g);
    });
}
} // namespace SkinPanelPainter
