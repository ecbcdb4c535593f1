/*
 * Draws the skin's control images: knob strips, lamp switches, selector tabs, push buttons and
 * icon buttons. Each maker hands SkinArt::draw a painter that runs right away, once per
 * resolution, and lays its frames down the image. drawKnob paints a single knob frame and
 * knobStrip calls it for every value, enabled and disabled side by side. The two-frame makers
 * stack the off or up state above the on or down state, each one height tall. Colours come from
 * SkinPalette and text from SkinText.
 */
#include "SkinControlArt.h"

#include "SkinPalette.h"
#include "SkinText.h"

#include <cmath>

namespace SkinControlArt
{
namespace
{
using juce::MathConstants;

// The knob's travel: 270 degrees with the gap at the bottom, as on hardware.
constexpr float startAngle = -0.75f * MathConstants<float>::pi;
// In JUCE's arc convention zero is twelve o'clock and angles grow clockwise, so zero is the knob's
// midpoint, where bipolar knobs start.
constexpr float endAngle = 0.75f * MathConstants<float>::pi;

juce::Path arc (juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path p;
    p.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return p;
}

juce::Path roundedBox (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}
} // namespace

void drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float value, KnobRange range, bool enabled)
{
    // The smaller side is used so the knob stays round in a non-square area.
    const auto size = juce::jmin (area.getWidth(), area.getHeight());
    const auto centre = area.getCentre();
    // For a 28 px knob this gives 2.1; below about 27 px the 2 px floor applies.
    const auto thickness = juce::jmax (2.0f, size * 0.075f);
    // For size 28 the arc radius is 14 - 1.05 - 1 = 11.95, and the body radius is 11.95 - 2.1 -
    // 1.5 = 8.35, which leaves a gap between the body and the arc.
    const auto arcRadius = size * 0.5f - thickness * 0.5f - 1.0f;
    const auto bodyRadius = arcRadius - thickness - 1.5f;
    // The value runs from 0 to 1 and maps linearly over the travel, so 0.5 lands at angle 0,
    // straight up.
    const auto angle = startAngle + value * (endAngle - startAngle);
    const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved,
                                       juce::PathStrokeType::rounded);

    g.setColour (SkinPalette::track);
    g.strokePath (arc (centre, arcRadius, startAngle, endAngle), stroke);

    // A bipolar knob lights the arc from the top towards the pointer; a unipolar knob lights it
    // from the start of travel.
    const auto from = range == KnobRange::bipolar ? 0.0f : startAngle;
    const auto arcColour = enabled ? SkinPalette::accent : SkinPalette::disabled;
    g.setColour (arcColour);
    // When the lit arc would be shorter than 0.02 radians, a dot one stroke wide marks the origin
    // instead, for example a bipolar knob at 0.5. Otherwise the angles are ordered with jmin and
    // jmax, because a bipolar value below 0.5 puts the angle left of zero.
    if (std::abs (angle - from) > 0.02f)
        g.strokePath (arc (centre, arcRadius, juce::jmin (from, angle), juce::jmax (from, angle)), stroke);
    else
        g.fillEllipse (juce::Rectangle<float> (thickness, thickness)
                           .withCentre (centre.getPointOnCircumference (arcRadius, from)));

    // The body: a soft shadow below, a face lit from above, a thin rim.
    const auto body = juce::Rectangle<float> (bodyRadius * 2.0f, bodyRadius * 2.0f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    // The shadow is the body moved one pixel down and grown half a pixel, so it shows only under
    // the lower edge.
    g.fillEllipse (body.translated (0.0f, 1.0f).expanded (0.5f));
    const auto face = enabled ? SkinPalette::knobFace : SkinPalette::knobFace.darker (0.3f);
    g.setGradientFill (juce::ColourGradient (face.brighter (0.15f), centre.x, body.getY(),
                                             SkinPalette::knobShade, centre.x, body.getBottom(), false));
    g.fillEllipse (body);
    // The rim gradient fades to transparent at 0.4 of the radius below the centre, so the rim
    // drawn next shows mostly on the upper half.
    g.setGradientFill (juce::ColourGradient (SkinPalette::knobRim, centre.x, body.getY(),
                                             SkinPalette::knobRim.withAlpha (0.0f), centre.x,
                                             body.getCentreY() + bodyRadius * 0.4f, false));
    g.drawEllipse (body.reduced (0.5f), 1.0f);

    // The pointer runs from near the centre to the face's edge.
    const auto inner = centre.getPointOnCircumference (bodyRadius * 0.3f, angle);
    // The pointer runs from 30% to 88% of the body radius along the same angle as the arc.
    const auto outer = centre.getPointOnCircumference (bodyRadius * 0.88f, angle);
    g.setColour (enabled ? SkinPalette::pointer : SkinPalette::dim);
    g.drawLine ({inner, outer}, juce::jmax (1.5f, size * 0.06f));
}

SkinArt knobStrip (const juce::String& file, int size, KnobRange range)
{
    // The strip is two knobs wide, enabled in the left column and disabled in the right, and one
    // knob tall per frame.
    return SkinArt::draw (file, SkinArt::Kind::knobStrip, knobFrames, size * 2, size * knobFrames,
                          [size, range] (juce::Graphics& g) {
                              for (int i = 0; i < knobFrames; ++i)
                              {
                                  // The first frame shows 0 and the last shows 1, so the strip
                                  // spans the full travel.
                                  const auto value = (float) i / (float) (knobFrames - 1);
                                  const juce::Rectangle<float> frame (0.0f, (float) (i * size), (float) size,
                                                                      (float) size);
                                  drawKnob (g, frame, value, range, true);
                                  drawKnob (g, frame.translated ((float) size, 0.0f), value, range, false);
                              }
                          });
}

SkinArt lampSwitch (const juce::String& file, int width, int height, const juce::String& caption,
                    const SkinTypefaces& fonts)
{
    return SkinArt::draw (
        file, SkinArt::Kind::twoFrames, 2, width, height * 2, [=, &fonts] (juce::Graphics& g) {
            for (int on = 0; on < 2; ++on)
            {
                // Each state gets its own frame of the given height, off at the top, so the image
                // is twice the height.
                const juce::Rectangle<float> frame (0.0f, (float) (on * height), (float) width,
                                                    (float) height);
                // Shrinking by half a pixel puts the 1 px outline on pixel centres so it is not
                // clipped at the image edge.
                const auto box = frame.reduced (0.5f);
                g.setColour (on != 0 ? SkinPalette::buttonFace.brighter (0.08f) : SkinPalette::buttonFace);
                g.fillPath (roundedBox (box, 3.0f));
                g.setColour (on != 0 ? SkinPalette::accentDim : SkinPalette::buttonEdge);
                g.strokePath (roundedBox (box, 3.0f), juce::PathStrokeType (1.0f));

                // Without a caption the lamp is centred; with one it sits 7 px in. Its 2.5 px halo
                // then spans 2.5 to 11.5, clear of the text, which starts 13 px in.
                const auto lampX = caption.isEmpty() ? frame.getCentreX() : frame.getX() + 7.0f;
                const auto lamp =
                    juce::Rectangle<float> (4.0f, 4.0f).withCentre ({lampX, frame.getCentreY()});
                if (on != 0)
                {
                    g.setColour (SkinPalette::accent.withAlpha (0.25f));
                    g.fillEllipse (lamp.expanded (2.5f));
                }
                g.setColour (on != 0 ? SkinPalette::accent : SkinPalette::knobRim);
                g.fillEllipse (lamp);

                g.setColour (on != 0 ? SkinPalette::title : SkinPalette::caption);
                SkinText::draw (g, caption.toUpperCase(),
                                frame.withTrimmedLeft (13.0f).withTrimmedRight (3.0f).toNearestInt(),
                                fonts.caption());
            }
        });
}

SkinArt selectorTab (const juce::String& file, int width, int height, const juce::String& caption,
                     const SkinTypefaces& fonts)
{
    return SkinArt::draw (
        file, SkinArt::Kind::twoFrames, 2, width, height * 2, [=, &fonts] (juce::Graphics& g) {
            for (int on = 0; on < 2; ++on)
            {
                const juce::Rectangle<float> frame (0.0f, (float) (on * height), (float) width,
                                                    (float) height);
                // The selected tab is filled with the accent and has no outline; the unselected
                // tab gets the edge colour instead.
                g.setColour (on != 0 ? SkinPalette::accent : SkinPalette::buttonFace);
                g.fillPath (roundedBox (frame.reduced (0.5f), 2.5f));
                if (on == 0)
                {
                    g.setColour (SkinPalette::buttonEdge);
                    g.strokePath (roundedBox (frame.reduced (0.5f), 2.5f), juce::PathStrokeType (1.0f));
                }
                // onAccent keeps the caption readable on the accent fill.
                g.setColour (on != 0 ? SkinPalette::onAccent : SkinPalette::caption);
                SkinText::draw (g, caption.toUpperCase(), frame.toNearestInt(), fonts.caption());
            }
        });
}

SkinArt pushButton (const juce::String& file, int width, int height, const juce::String& caption,
                    const SkinTypefaces& fonts)
{
    return SkinArt::draw (
        file, SkinArt::Kind::twoFrames, 2, width, height * 2, [=, &fonts] (juce::Graphics& g) {
            for (int down = 0; down < 2; ++down)
            {
                const juce::Rectangle<float> frame (0.0f, (float) (down * height), (float) width,
                                                    (float) height);
                const auto box = frame.reduced (0.5f);
                // The raised face shades from a slightly brighter top to the plain face colour at
                // the bottom; the pressed face is flat.
                g.setGradientFill (juce::ColourGradient (
                    down != 0 ? SkinPalette::buttonDown : SkinPalette::buttonFace.brighter (0.06f), 0.0f,
                    box.getY(), down != 0 ? SkinPalette::buttonDown : SkinPalette::buttonFace, 0.0f,
                    box.getBottom(), false));
                g.fillPath (roundedBox (box, 3.0f));
                g.setColour (down != 0 ? SkinPalette::accent : SkinPalette::buttonEdge);
                g.strokePath (roundedBox (box, 3.0f), juce::PathStrokeType (1.0f));
                g.setColour (down != 0 ? SkinPalette::accent : SkinPalette::text);
                // The pressed frame moves the caption down by one pixel (down is 1), so the press
                // reads as a sink.
                SkinText::draw (g, caption.toUpperCase(), frame.toNearestInt().translated (0, down),
                                fonts.caption());
            }
        });
}

SkinArt iconButton (const juce::String& file, int width, int height, Icon icon)
{
    return SkinArt::draw (file, SkinArt::Kind::twoFrames, 2, width, height * 2, [=] (juce::Graphics& g) {
        for (int on = 0; on < 2; ++on)
        {
            const juce::Rectangle<float> frame (0.0f, (float) (on * height), (float) width, (float) height);
            const auto colour = on != 0 ? SkinPalette::accent : SkinPalette::caption;
            g.setColour (on != 0 ? SkinPalette::buttonDown : SkinPalette::buttonFace);
            g.fillPath (roundedBox (frame.reduced (0.5f), 2.5f));
            g.setColour (on != 0 ? SkinPalette::accentDim : SkinPalette::buttonEdge);
            g.strokePath (roundedBox (frame.reduced (0.5f), 2.5f), juce::PathStrokeType (1.0f));

            // Every glyph is drawn in an 8 x 8 square centred in the frame.
            const auto glyph = frame.withSizeKeepingCentre (8.0f, 8.0f);
            g.setColour (colour);
            switch (icon)
            {
                case Icon::menu:
                    // Three 1 px bars at 1, 4 and 7 px down the glyph.
                    for (int line = 0; line < 3; ++line)
                        g.fillRect (juce::Rectangle<float> (
                            glyph.getX(), glyph.getY() + 1.0f + (float) line * 3.0f, 8.0f, 1.0f));
                    break;
                case Icon::close:
                    g.drawLine ({glyph.getTopLeft(), glyph.getBottomRight()}, 1.4f);
                    g.drawLine ({glyph.getBottomLeft(), glyph.getTopRight()}, 1.4f);
                    break;
                case Icon::expand:
                {
                    juce::Path p;
                    // Two 3.5 px triangles, one pointing up at the top and one pointing down at
                    // the bottom.
                    p.addTriangle (glyph.getCentreX(), glyph.getY(), glyph.getX() + 1.0f, glyph.getY() + 3.5f,
                                   glyph.getRight() - 1.0f, glyph.getY() + 3.5f);
                    p.addTriangle (glyph.getCentreX(), glyph.getBottom(), glyph.getX() + 1.0f,
                                   glyph.getBottom() - 3.5f, glyph.getRight() - 1.0f,
                                   glyph.getBottom() - 3.5f);
                    g.fillPath (p);
                    break;
                }
                case Icon::left:
                case Icon::right:
                {
                    // Both arrows share one triangle: the tip lies 1 px inside the side it points
                    // to, and the base lies 1.5 px inside the opposite side.
                    const auto tip = icon == Icon::left ? glyph.getX() + 1.0f : glyph.getRight() - 1.0f;
                    const auto base = icon == Icon::left ? glyph.getRight() - 1.5f : glyph.getX() + 1.5f;
                    juce::Path p;
                    p.addTriangle (tip, glyph.getCentreY(), base, glyph.getY(), base, glyph.getBottom());
                    g.fillPath (p);
                    break;
                }
                case Icon::plus:
                    g.fillRect (glyph.withSizeKeepingCentre (1.5f, 8.0f));
                    // Plus draws its vertical bar and then falls through to minus's horizontal
                    // bar, so the two share the crossbar.
                    [[fallthrough]];
                case Icon::minus:
                    g.fillRect (glyph.withSizeKeepingCentre (8.0f, 1.5f));
                    break;
            }
        }
    });
}
} // namespace SkinControlArt
