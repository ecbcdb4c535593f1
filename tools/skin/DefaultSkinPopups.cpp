/*
 * Places the editor's pop-ups into the main layout: the sampler drop zone, the copy-samples
 * question, and the update notice with its header indicator. It also adds the art each one shows.
 * Each placement names an image file, and the matching add call draws that file with
 * SkinPanelPainter and SkinPalette, so the two names must stay equal. The drop zone and the
 * indicator use two frames stacked vertically; the other pop-ups use a single panel.
 */
#include "DefaultSkin.h"

#include "DefaultSkinGeometry.h"
#include "DefaultSkinImages.h"
#include "SkinControlArt.h"
#include "SkinPalette.h"
#include "SkinPanelPainter.h"

// The pop-ups of the editor: the drop zone over the sampler, the copy-samples question and the
// update notice with its indicator.
namespace
{
using namespace DefaultSkinGeometry;

constexpr const char* editor = "RyxEditor";

/** The update pop-up places its buttons and text itself, relative to this background. */
constexpr int updateWidth = 334, updateHeight = 290;

// Strokes the rounded outline as 6-pixel dashes with 4-pixel gaps, 1.5 wide, and fills the result.
// The colour stays set on g afterwards, and the drop zone relies on that when it fills its arrow
// next.
void dashedFrame (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    juce::Path outline, dashed;
    outline.addRoundedRectangle (area, 6.0f);
    const float dashes[] = {6.0f, 4.0f};
    juce::PathStrokeType (1.5f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (colour);
    g.fillPath (dashed);
}
} // namespace

void DefaultSkin::addPopups (const SkinTypefaces& fonts)
{
    // Drop zone: the sampler section veiled while a file is dragged, lit while it is over it.
    const auto dropW = sampler.getWidth(), dropH = sampler.getHeight();
    main.place ("samplerDragWindow", editor, sampler, "Images/drop_sample.png").overlay = true;
    // The art is two sampler-sized frames stacked vertically, dropW by dropH * 2: frame 0 is the
    // veiled state, frame 1 the lit one.
    add (SkinArt::draw (
        "Images/drop_sample.png", SkinArt::Kind::twoFrames, 2, dropW, dropH * 2,
        [=, &fonts] (juce::Graphics& g) {
            for (int lit = 0; lit < 2; ++lit)
            {
                // The lit frame sits dropH lower; with a dropH of 200, frame 1 spans y 200 to 400.
                const juce::Rectangle<float> frame (0.0f, (float) (lit * dropH), (float) dropW,
                                                    (float) dropH);
                const auto colour = lit != 0 ? SkinPalette::accent : SkinPalette::caption;
                g.setColour (SkinPalette::well.withAlpha (lit != 0 ? 0.92f : 0.85f));
                g.fillRoundedRectangle (frame, 4.0f);
                if (lit != 0)
                {
                    g.setColour (SkinPalette::accent.withAlpha (0.08f));
                    g.fillRoundedRectangle (frame.reduced (8.0f), 6.0f);
                }
                dashedFrame (g, frame.reduced (8.5f), colour);

                const auto centre = frame.getCentre();
                juce::Path arrow;
                // The shaft runs from 34 to 8 pixels above the centre, with the head at the lower
                // end. It is filled in the colour dashedFrame left set, so it turns accent when
                // lit.
                arrow.addArrow ({centre.x, centre.y - 34.0f, centre.x, centre.y - 8.0f}, 3.0f, 12.0f, 9.0f);
                g.fillPath (arrow);
                // The title row starts at the centre line; the format caption starts 20 pixels
                // below it.
                SkinPanelPainter::title (
                    g,
                    juce::Rectangle<float> (frame.getX(), centre.y, frame.getWidth(), 14.0f).toNearestInt(),
                    "Drop sample", fonts, juce::Justification::centred);
                SkinPanelPainter::caption (
                    g,
                    juce::Rectangle<float> (frame.getX(), centre.y + 20.0f, frame.getWidth(), 8.0f)
                        .toNearestInt(),
                    "WAV  AIFF", fonts, colour);
            }
        }));

    // Copy samples: which user folder an outside file goes to.
    const R copy{412, 280, 280, 128};
    main.place ("copySamplesPopup", editor, copy, "Images/popup_copy.png").overlay = true;
    // This field gets the well drawn by SkinPanelPainter::wells for copySamplesPopup in the panel
    // art below.
    main.place ("fileListCb", "copySamplesPopup", {16, 56, 248, 18}).inset = true;
    main.place ("copySampleOkButton", "copySamplesPopup", {156, 96, 52, 18}, pushButton ("OK", 52, 18));
    main.place ("copySampleCancelButton", "copySamplesPopup", {212, 96, 52, 18},
                pushButton ("Cancel", 52, 18));
    add (SkinPanelPainter::panel (
        "Images/popup_copy.png", copy.getWidth(), copy.getHeight(), "Copy to user folder", fonts,
        [this, &fonts] (juce::Graphics& g) {
            // The question takes two 8-pixel lines at y 32 and 42, above the folder combo at y 56.
            SkinPanelPainter::caption (g, {16, 32, 248, 8}, "The file lies outside your folders.", fonts,
                                       SkinPalette::text, juce::Justification::centredLeft);
            SkinPanelPainter::caption (g, {16, 42, 248, 8}, "Copy it into:", fonts, SkinPalette::text,
                                       juce::Justification::centredLeft);
            SkinPanelPainter::wells (g, main, "copySamplesPopup");
        }));

    // Update notice: the pop-up's code centres this background and places its text area and
    // buttons on it; the indicator shows in the header while an update waits.
    main.place ("updatePopupBackground", "whatever2", {}, "Images/popup_update.png");
    // Like the background, these buttons get empty rectangles under "whatever2", so only their
    // faces and sizes come from here.
    main.place ("skipUpdateButton", "whatever2", {}, pushButton ("Skip", 72, 18));
    main.place ("remindUpdateLaterButton", "whatever2", {}, pushButton ("Remind me later", 102, 18));
    main.place ("updateNowButton", "whatever2", {}, pushButton ("Update", 72, 18));
    // The placement is 64 by 14, half the art's 28-pixel height, because the art holds two
    // 14-pixel frames stacked.
    main.place ("updateStillAvailableButton", "whatever", {1024, 28, 64, 14}, "Images/update_indicator.png");
    add (SkinPanelPainter::panel (
        "Images/popup_update.png", updateWidth, updateHeight, "Update available", fonts,
        [&fonts] (juce::Graphics& g) {
            SkinPanelPainter::title (g, {24, 36, 286, 16}, "A new version of RYX 2", fonts);
            SkinPanelPainter::caption (g, {24, 60, 286, 8}, "is ready to download.", fonts, SkinPalette::text,
                                       juce::Justification::centredLeft);
            SkinPanelPainter::caption (g, {24, 108, 286, 8}, "What is new", fonts, SkinPalette::caption,
                                       juce::Justification::centredLeft);
            SkinPanelPainter::well (g, juce::Rectangle<float> (24.0f, 124.0f, 286.0f, 104.0f));
            g.setColour (SkinPalette::panelEdge);
            // A divider 12 pixels in from each side, 334 - 24 = 310 wide, at y 240, just below the
            // notes well that ends at 124 + 104 = 228.
            g.fillRect (12, 240, updateWidth - 24, 1);
        }));
    add (SkinArt::draw (
        "Images/update_indicator.png", SkinArt::Kind::twoFrames, 2, 64, 28, [&fonts] (juce::Graphics& g) {
            for (int frame = 0; frame < 2; ++frame)
            {
                const juce::Rectangle<float> area (0.0f, (float) frame * 14.0f, 64.0f, 14.0f);
                g.setColour (SkinPalette::accentDim.withAlpha (0.5f));
                // Corner radius 7 is half the 14-pixel frame height, so the pill's ends are fully
                // round.
                g.fillRoundedRectangle (area.reduced (0.5f), 7.0f);
                g.setColour (SkinPalette::accent);
                g.drawRoundedRectangle (area.reduced (0.5f), 7.0f, 1.0f);
                g.fillEllipse (
                    juce::Rectangle<float> (5.0f, 5.0f).withCentre ({area.getX() + 9.0f, area.getCentreY()}));
                // The caption starts 14 pixels in, clear of the 5-pixel dot centred 9 pixels from
                // the left.
                SkinPanelPainter::caption (g, area.withTrimmedLeft (14.0f).toNearestInt(), "Update", fonts,
                                           SkinPalette::title);
            }
        }));
}
