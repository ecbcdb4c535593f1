#include "DefaultSkin.h"

#include "DefaultSkinGeometry.h"
#include "DefaultSkinImages.h"
#include "SkinControlArt.h"
#include "SkinPalette.h"
#include "SkinPanelPainter.h"

#include <iterator>

// The effect display's slot panels (inserts and sends share one set of placements), their blank
// page, the menu arrows, the post-send switch and the on/off switches of the display's tabs.
namespace
{
using namespace DefaultSkinGeometry;

constexpr const char* fxBlank = "Images/fx_blank.png";
constexpr const char* arrowLeft = "Images/arrow_left.png";
constexpr const char* arrowRight = "Images/arrow_right.png";
constexpr const char* onOffTop = "Images/lcd_onoff_top.png";
constexpr const char* onOffBottom = "Images/lcd_onoff_bottom.png";
constexpr const char* postSend = "Images/fx_postsend.png";
constexpr const char* eqPage = "Images/page_eq.png";

// A slot panel: what the insert tabs leave of the display (its tab bar is 32 deep).
constexpr int panelW = 352, panelH = 188;
constexpr int knobY = 136, knobSize = 28, meterW = 6;
constexpr int arrowW = 12, arrowH = 16;
constexpr int postSendW = 56, postSendH = 16;
constexpr int switchW = 14, switchH = 12;
constexpr int eqRightGap = 4;

/** A small arrow button: two frames, up above down. */
SkinArt arrowButton (const juce::String& file, bool pointsLeft)
{
    return SkinArt::draw (file, SkinArt::Kind::twoFrames, 2, arrowW, arrowH * 2, [=] (juce::Graphics& g) {
        for (int down = 0; down < 2; ++down)
        {
            const juce::Rectangle<float> frame (0.0f, (float) (down * arrowH), (float) arrowW,
                                                (float) arrowH);
            g.setColour (down != 0 ? SkinPalette::buttonDown : SkinPalette::buttonFace);
            g.fillRoundedRectangle (frame.reduced (0.5f), 2.0f);
            g.setColour (SkinPalette::buttonEdge);
            g.drawRoundedRectangle (frame.reduced (0.5f), 2.0f, 1.0f);
            const auto glyph = frame.withSizeKeepingCentre (5.0f, 7.0f);
            juce::Path p;
            if (pointsLeft)
                p.addTriangle (glyph.getRight(), glyph.getY(), glyph.getRight(), glyph.getBottom(),
                               glyph.getX(), glyph.getCentreY());
            else
                p.addTriangle (glyph.getX(), glyph.getY(), glyph.getX(), glyph.getBottom(), glyph.getRight(),
                               glyph.getCentreY());
            g.setColour (down != 0 ? SkinPalette::accent : SkinPalette::caption);
            g.fillPath (p);
        }
    });
}

/** A tab's on/off switch: a lamp in the middle of its half of the tab, lit when on. */
SkinArt tabSwitch (const juce::String& file)
{
    return SkinArt::draw (file, SkinArt::Kind::twoFrames, 2, switchW, switchH * 2, [] (juce::Graphics& g) {
        for (int on = 0; on < 2; ++on)
        {
            const auto lamp =
                juce::Rectangle<float> (0.0f, (float) (on * switchH), (float) switchW, (float) switchH)
                    .withSizeKeepingCentre (6.0f, 6.0f);
            g.setColour (on != 0 ? SkinPalette::accent : SkinPalette::buttonDown);
            g.fillEllipse (lamp);
            g.setColour (on != 0 ? SkinPalette::accentDim : SkinPalette::buttonEdge);
            g.drawEllipse (lamp, 1.0f);
        }
    });
}
} // namespace

void DefaultSkin::addEqPage()
{
    // The equaliser page: the graph's plot and the three value boxes of a band sit in wells, where
    // the page lays them out (graph 0.71 of the height, boxes below from 0.04 of the width).
    // The plot runs to the page's right edge, so the page stops short of the display's frame.
    const auto eqArea = page.withTrimmedRight (eqRightGap);
    auto& eq = main.place ("eqEditor", "RyxEditor", eqArea, eqPage);
    eq.overlay = true;
    add (SkinArt::draw (
        eqPage, SkinArt::Kind::picture, 1, eqArea.getWidth(), eqArea.getHeight(), [=] (juce::Graphics& g) {
            const int w = eqArea.getWidth(), h = eqArea.getHeight();
            SkinPanelPainter::screen (g, {0, 0, w, h});
            const int graphH = juce::roundToInt (0.71f * (float) h);
            // The plot's grid lines end on the well's right side.
            SkinPanelPainter::well (g, juce::Rectangle<int> (16, 19, w - 16, graphH - 27).toFloat());
            const int x = juce::roundToInt (0.04f * (float) w), bandW = w - x, bandH = h - graphH;
            const int cw = juce::roundToInt (0.23f * (float) bandW);
            const int columns[] = {
                0, juce::roundToInt (0.5f * (float) bandW) - juce::roundToInt (2.0f * (float) cw / 3.0f),
                bandW - juce::roundToInt (1.25f * (float) cw)};
            const int boxY = graphH + 3 * juce::roundToInt (0.16f * (float) bandH);
            const int boxH = juce::roundToInt (0.39f * (float) bandH);
            for (int column : columns)
                SkinPanelPainter::well (
                    g, juce::Rectangle<int> (x + column, boxY, cw, boxH).toFloat().expanded (1.0f, 2.0f));
        }));
}

void DefaultSkin::addFxDisplay (const SkinTypefaces& fonts)
{
    using namespace DefaultSkinImages;

    add (arrowButton (arrowLeft, true));
    add (arrowButton (arrowRight, false));
    add (tabSwitch (onOffTop));
    add (tabSwitch (onOffBottom));
    add (SkinControlArt::lampSwitch (postSend, postSendW, postSendH, "Post", fonts));

    // Knob captions are drawn into the blank page; an effect's page brings its own.
    struct Knob
    {
        const char* name;
        int x;
        const char* caption;
    };
    // clang-format off
    const Knob knobs[] = {
        { "FxInputGainKnob",  8,  "In"  },
        { "FxDryWetKnob",     44, "Mix" },
        { "FxOutputGainKnob", 80, "Out" },
        { "FxSendKnob1",      240, nullptr },
        { "FxSendKnob2",      292, nullptr },
    };
    // clang-format on

    // Both kinds of slot panel: the inserts' "FxModuleComponent" and the sends' "sendsFxs".
    // The insert panels lie in the tabbed component while shown, in the display while hidden.
    for (const auto* parent : {"insertsFxsTabbedComponent", "lcd"})
    {
        auto& insert =
            main.place ("FxModuleComponent", parent,
                        juce::Rectangle<int> (0, juce::String (parent) == "lcd" ? 20 : 0, panelW, panelH));
        insert.container = true;
        insert.overlay = true;
    }
    for (const auto* panel : {"FxModuleComponent", "sendsFxs"})
    {
        auto& blank = main.place ("FxBlankBackground", panel, {}, fxBlank);
        blank.overlay = true;
        main.place ("FxIndexLabel", panel, {4, 6, 18, 16});
        main.place ("FxTypeComboBox", panel, {24, 6, 126, 16});
        main.place ("FxTypeComboBoxArrows", panel, {154, 6, 2 * arrowW + 2, arrowH}).container = true;
        for (int i = 0; i < (int) std::size (knobs); ++i)
        {
            auto& knob = main.place (knobs[i].name, panel, {knobs[i].x, knobY, knobSize, knobSize}, knob28);
            knob.hasDisabledImages = true;
            if (knobs[i].caption != nullptr)
                knob.caption = knobs[i].caption;
            else
                knob.labelledBy = "FxSendKnobLabel" + juce::String (i - 2);
        }
        main.place ("FxOutputMeterL", panel, {116, knobY - 2, meterW, knobSize + 4}).inset = true;
        main.place ("FxOutputMeterR", panel, {124, knobY - 2, meterW, knobSize + 4}).inset = true;
        for (int i = 0; i < 2; ++i)
        {
            // Where the panel puts each label: centred under its knob, 50 wide.
            const int knobX = knobs[3 + i].x;
            main.place ("FxSendKnobLabel" + juce::String (i + 1), panel,
                        {knobX + (knobSize - 50) / 2 + 5, knobY + knobSize, 50, 14});
        }
        main.place ("FxPostSendToggle", panel, {166, knobY + 6, postSendW, postSendH}, postSend);
    }
    main.place ("navigationLeftArrow", "FxTypeComboBoxArrows", {0, 0, arrowW, arrowH}, arrowLeft);
    main.place ("navigationRightArrow", "FxTypeComboBoxArrows", {arrowW + 2, 0, arrowW, arrowH}, arrowRight);
    main.place ("lcdOnOffTop", "topTabbedButtonBar", {}, onOffTop);
    main.place ("lcdOnOffBottom", "fxsTabButtonBar", {}, onOffBottom);

    addEqPage();

    add (SkinArt::draw (fxBlank, SkinArt::Kind::picture, 1, panelW, panelH,
                        [this, &fonts] (juce::Graphics& g) {
                            SkinPanelPainter::screen (g, {0, 0, panelW, panelH});
                            SkinPanelPainter::wells (g, main, "FxModuleComponent");
                            SkinPanelPainter::captions (g, main, "FxModuleComponent", fonts);
                        }));
}
