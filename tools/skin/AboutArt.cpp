/*
 * Draws the about box's two images as a list of arts, each from a lambda that paints in the 440 x
 * 132 coordinates of the picture. The first is a backdrop of two layered gradients with a
 * one-pixel frame. The second is an overlay with the logo, three caption lines, the caption for
 * the version label and a short accent rule. The overlay lambda holds the typefaces by reference
 * and reads the context's pixel scale to tell whether it is painting the "@2" picture.
 */
#include "AboutArt.h"

#include "SkinPalette.h"
#include "SkinPanelPainter.h"

SkinArtList AboutArt::draw (const SkinTypefaces& fonts)
{
    SkinArtList art;
    art.push_back (SkinArt::draw (
        "about_background.png", SkinArt::Kind::picture, 1, width, height, [] (juce::Graphics& g) {
            // The whole picture in the unscaled 440 x 132 units that every coordinate below uses.
            const juce::Rectangle<float> area (0.0f, 0.0f, (float) width, (float) height);
            // A vertical fill from panel at the top edge to ground at the bottom edge.
            g.setGradientFill (juce::ColourGradient (SkinPalette::panel, 0.0f, 0.0f, SkinPalette::ground,
                                                     0.0f, (float) height, false));
            g.fillRect (area);
            // A radial glow (the last argument is true) centred at (40, height) near the
            // bottom-left corner, fading from accent at 12 % alpha to transparent by the point
            // (200, 0), laid over the first fill.
            g.setGradientFill (juce::ColourGradient (SkinPalette::accent.withAlpha (0.12f), 40.0f,
                                                     (float) height, juce::Colours::transparentBlack, 200.0f,
                                                     0.0f, true));
            g.fillRect (area);
            g.setColour (SkinPalette::panelEdge);
            g.drawRect (area, 1.0f);
        }));

    art.push_back (SkinArt::draw (
        "about_overlay.png", SkinArt::Kind::picture, 1, width, height, [&fonts] (juce::Graphics& g) {
            SkinPanelPainter::logo (g, {24, 18, 160, 48}, 40.0f, fonts);

            SkinPanelPainter::caption (g, {26, 70, 240, 8}, "Wavetable and sampler synthesiser", fonts,
                                       SkinPalette::text, juce::Justification::centredLeft);
            SkinPanelPainter::caption (g, {26, 96, 240, 8}, "Virelo Works", fonts, SkinPalette::caption,
                                       juce::Justification::centredLeft);
            SkinPanelPainter::caption (g, {26, 108, 300, 8}, "Fonts made from DejaVu, under its licence",
                                       fonts, SkinPalette::dim, juce::Justification::centredLeft);

            // The version line is a label the editor lays over this, from x = 286, or 325 over the "@2"
            // picture: its caption ends just before it.
            const auto doubled = g.getInternalContext().getPhysicalPixelScaleFactor() > 1.5f;
            // A scale of 1.0 gives 286 and 2.0 gives 325; the 1.5 threshold separates the two
            // pictures.
            const auto labelX = doubled ? 325 : 286;
            // The box runs from labelX - 88 to labelX - 8 and the word is right-justified in it,
            // so at 1x "Version" ends at 278, 8 units before the label at 286.
            SkinPanelPainter::caption (g, {labelX - 88, 31, 80, 8}, "Version", fonts, SkinPalette::caption,
                                       juce::Justification::centredRight);
            g.setColour (SkinPalette::accent);
            // A 24 x 1 accent rule at y = 86, between the subtitle row (70 to 78) and the credits
            // row at 96.
            g.fillRect (juce::Rectangle<float> (26.0f, 86.0f, 24.0f, 1.0f));
        }));
    return art;
}
