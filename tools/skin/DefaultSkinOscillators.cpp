/*
 * Places the wavetable and sampler oscillator controls into the main layout, each under its panel
 * name, in coordinates inside the panel's content area. It also draws the small images they need:
 * the arrows, the morph and phase titles, and the bypass switch. Knob rows use 43-pixel columns,
 * with the 28-pixel knob centred in each column. The sampler panel places the arrow and bypass
 * images that addWavetablePanel adds.
 */
#include "DefaultSkin.h"

#include "DefaultSkinGeometry.h"
#include "DefaultSkinImages.h"
#include "SkinControlArt.h"
#include "SkinPalette.h"
#include "SkinPanelPainter.h"

// The oscillator pages: the wavetable page's name line with its arrows and lamps, the drawn frame
// with the shaping knobs beside it, then two rows of knobs; the sampler page's name line, the
// drawn sample and its knobs. The editor's background draws their captions and wells.
namespace
{
using namespace DefaultSkinGeometry;

constexpr const char* wavetablePanel = "RyxWavetableOscComponent";
constexpr const char* samplerPanel = "RyxSamplerOscComponent";
constexpr int knobSize = 28;
// content(oscillator) and content(sampler) are both 344 wide, and 8 · 43 = 344.
constexpr int column = 43; // eight columns across a page
constexpr int switchWidth = 40, switchHeight = 12;

constexpr const char* leftArrow = "Images/arrow_left.png";
constexpr const char* rightArrow = "Images/arrow_right.png";
constexpr const char* morphTitle = "Images/title_morph.png";
constexpr const char* phaseTitle = "Images/title_phase.png";

struct Knob
{
    const char* name;
    const char* caption;
};

// clang-format off
const Knob firstRow[] = {
    { "numVoicesKnob", "Voices" }, { "detuneKnob", "Detune" }, { "shapeKnob", "Shape" },
    { "widthKnob", "Width" },      { "panKnob", "Pan" },       { "filterMixKnob", "Filter" },
    { "subKnob", "Sub" },
};
const Knob secondRow[] = {
    { "oscGainKnob", "Gain" },      { "velocitySensitivityKnob", "Vel" }, { "morphVelocitySensitivityKnob", "M.vel" },
    { "keyTrackAmountKnob", "Key" }, { "octaveKnob", "Oct" },              { "semiKnob", "Semi" },
    { "fineKnob", "Fine" },
};
// clang-format on

// clang-format off
const Knob samplerShape[] = {
    { "samplerStartKnob", "Start" }, { "samplerLoopStartKnob", "L.start" }, { "samplerLoopEndKnob", "End" },
    { "samplerXFadeKnob", "X-fade" }, { "samplerHiPassKnob", "Hi-pass" },
};
const Knob samplerRow[] = {
    { "samplerGainKnob", "Gain" },   { "samplerVelocitySensitivityKnob", "Vel" }, { "samplerKeyTrackAmountKnob", "Key" },
    { "samplerOctaveKnob", "Oct" },  { "samplerSemiKnob", "Semi" },               { "samplerFineKnob", "Fine" },
    { "samplerPanKnob", "Pan" },     { "samplerFilterMixKnob", "Filter" },
};
// clang-format on

juce::Rectangle<int> knobInColumn (int index, int y)
{
    // Worked example: (43 − 28) / 2 = 7, so index 2 lands at x 86 + 7 = 93.
    return {index * column + (column - knobSize) / 2, y, knobSize, knobSize};
}
} // namespace

// The function draws the caption as a picture of the given size and returns the file name, so a
// call can be passed straight into place().
juce::String DefaultSkin::captionedImage (const juce::String& file, const juce::String& text, int w, int h)
{
    add (SkinArt::draw (file, SkinArt::Kind::picture, 1, w, h, [=, &f = typefaces] (juce::Graphics& g) {
        SkinPanelPainter::caption (g, {0, 0, w, h}, text, f, SkinPalette::caption);
    }));
    return file;
}

void DefaultSkin::addWavetablePanel()
{
    using namespace DefaultSkinImages;
    // content() trims the 360 × 248 section to 344 × 216, starting 8 pixels in and below the
    // 24-pixel title band.
    const auto panel = content (oscillator);
    const auto w = panel.getWidth();

    add (SkinControlArt::iconButton (leftArrow, 16, 16, SkinControlArt::Icon::left));
    add (SkinControlArt::iconButton (rightArrow, 16, 16, SkinControlArt::Icon::right));

    // The name line: arrows around the table's name, the two lamps after it.
    main.place ("oscWavetableComboBoxArrows", wavetablePanel, {0, 2, 204, 16}).container = true;
    // The arrows are placed in the 204-pixel container, at 0 and at 188 = 204 − 16. The combo box
    // between them spans 20–184.
    main.place ("navigationLeftArrow", "oscWavetableComboBoxArrows", {0, 0, 16, 16}, leftArrow);
    main.place ("navigationRightArrow", "oscWavetableComboBoxArrows", {188, 0, 16, 16}, rightArrow);
    main.place ("oscWavetableComboBox", wavetablePanel, {20, 1, 164, 18}).inset = true;
    main.place ("hdButton", wavetablePanel, {212, 4, 28, switchHeight}, lampSwitch ("HD", 28, switchHeight));
    main.place ("3DButton", wavetablePanel, {244, 4, 28, switchHeight}, lampSwitch ("3D", 28, switchHeight));

    // The frame, and beside it what shapes it; morph and phase share a place, one shown at a time.
    main.place ("wavetableDisplay", wavetablePanel, {2, 28, 200, 80}).inset = true;
    // Morph and phase share the same bounds. Morph is the overlay. Each names its title placement
    // through labelledBy.
    auto& morph = main.place ("morphKnob", wavetablePanel, {220, 28, knobSize, knobSize}, knob28);
    morph.hasDisabledImages = true;
    morph.overlay = true;
    morph.labelledBy = "morphKnobTitle";
    auto& phase = main.place ("phaseKnob", wavetablePanel, {220, 28, knobSize, knobSize}, knob28);
    phase.hasDisabledImages = true;
    phase.labelledBy = "phaseKnobTitle";
    // The 44-pixel title at x 212 has its centre at 234, the same as the 28-pixel knob at 220.
    main.place ("morphKnobTitle", wavetablePanel, {212, 59, 44, 8},
                captionedImage (morphTitle, "Morph", 44, 8))
        .overlay = true;
    main.place ("phaseKnobTitle", wavetablePanel, {212, 59, 44, 8},
                captionedImage (phaseTitle, "Phase", 44, 8));
    // These three knobs sit beside the frame: PW and Sync in the top row, FM under morph and
    // phase.
    for (const auto& [knobName, caption, x, y] :
         {std::tuple ("pulseWidthKnob", "PW", 264, 28), std::tuple ("syncKnob", "Sync", 308, 28),
          std::tuple ("fmKnob", "FM", 220, 72)})
    {
        auto& knob = main.place (knobName, wavetablePanel, {x, y, knobSize, knobSize}, knob28);
        knob.hasDisabledImages = true;
        knob.caption = caption;
    }

    // The FM sources sit in one place each; a slot shows those it may take FM from. The entries
    // of the second and third oscillators lie over the first's.
    const char* sources[] = {"Osc2", "Osc3", "Sub"};
    const char* sourceCaptions[] = {"Osc 2", "Osc 3", "Sub"};
    // This gives nine placements, with three sources for each oscillator k at y 72, 86 and 100,
    // such as "osc2FMSourceSubButton". Only k = 1 is not an overlay.
    for (int k = 1; k <= 3; ++k)
        for (int i = 0; i < 3; ++i)
            main.place ("osc" + juce::String (k) + "FMSource" + sources[i] + "Button", wavetablePanel,
                        {258, 72 + 14 * i, switchWidth, switchHeight},
                        lampSwitch (sourceCaptions[i], switchWidth, switchHeight))
                .overlay = k > 1;

    // The two rows are 48 pixels apart. Each row leaves column 7 (x 301–344) empty for the
    // switches.
    const int firstRowY = 124, secondRowY = 172;
    for (int i = 0; i < (int) std::size (firstRow); ++i)
    {
        auto& knob = main.place (firstRow[i].name, wavetablePanel, knobInColumn (i, firstRowY), knob28);
        knob.hasDisabledImages = true;
        knob.caption = firstRow[i].caption;
    }
    for (int i = 0; i < (int) std::size (secondRow); ++i)
    {
        auto& knob = main.place (secondRow[i].name, wavetablePanel, knobInColumn (i, secondRowY), knob28);
        knob.hasDisabledImages = true;
        knob.caption = secondRow[i].caption;
    }

    // The last column: the sub oscillator's waves, then the filter bypass and retrigger switches.
    const int lastX = w - switchWidth - 2;
    const char* subs[] = {"subSquareButton", "subTriangleButton", "subSineButton"};
    const char* subCaptions[] = {"Sqr", "Tri", "Sin"};
    // With lastX = 344 − 40 − 2 = 302, the three sub-wave switches stack 14 pixels apart at y 124,
    // 138 and 152.
    for (int i = 0; i < 3; ++i)
        main.place (subs[i], wavetablePanel, {lastX, firstRowY + 14 * i, switchWidth, switchHeight},
                    lampSwitch (subCaptions[i], switchWidth, switchHeight));
    // The bypass switch art is drawn here once. The sampler panel places the same file.
    add (SkinControlArt::lampSwitch ("Images/osc_switch_bypass.png", switchWidth, switchHeight, "Bypass",
                                     typefaces));
    main.place ("filterBypassButton", wavetablePanel, {lastX, secondRowY, switchWidth, switchHeight},
                "Images/osc_switch_bypass.png");
    // The retrigger switch sits 16 below the bypass, at y 188.
    main.place ("oscRetrigButton", wavetablePanel, {lastX, secondRowY + 16, switchWidth, switchHeight},
                lampSwitch ("Retrig", switchWidth, switchHeight));
}

void DefaultSkin::addSamplerPanel()
{
    using namespace DefaultSkinImages;
    // The panel is 344 × 168.
    const auto panel = content (sampler);

    // The name line: arrows around the sample's name, the remove button, the filter bypass.
    main.place ("samplerOscComboBoxArrows", samplerPanel, {0, 2, 204, 16}).container = true;
    main.place ("navigationLeftArrow", "samplerOscComboBoxArrows", {0, 0, 16, 16}, leftArrow);
    main.place ("navigationRightArrow", "samplerOscComboBoxArrows", {188, 0, 16, 16}, rightArrow);
    main.place ("samplerOscComboBox", samplerPanel, {20, 1, 164, 18}).inset = true;
    // The clear button uses the shared close button at the tab size, 20 × 14.
    main.place ("samplerClear", samplerPanel, {212, 3, tabWidth, tabHeight}, closeButton);
    main.place ("samplerFilterBypassButton", samplerPanel,
                {panel.getWidth() - switchWidth - 2, 4, switchWidth, switchHeight},
                "Images/osc_switch_bypass.png");

    // The sample with its markers; the missing-file notice lies over it.
    main.place ("samplerDisplay", samplerPanel, {2, 26, 200, 76}).inset = true;
    // The missing-file notice takes the display's exact bounds as an overlay.
    main.place ("samplerFileMissingComp", samplerPanel, {2, 26, 200, 76}).overlay = true;

    // The shape knobs use x 220, 264 and 308, the same as the wavetable page's knob spots, in two
    // rows 44 pixels apart.
    const juce::Point<int> shapeAt[] = {{220, 26}, {264, 26}, {308, 26}, {220, 70}, {264, 70}};
    for (int i = 0; i < (int) std::size (samplerShape); ++i)
    {
        auto& knob = main.place (samplerShape[i].name, samplerPanel,
                                 {shapeAt[i].x, shapeAt[i].y, knobSize, knobSize}, knob28);
        knob.hasDisabledImages = true;
        knob.caption = samplerShape[i].caption;
    }
    // The three switches share x 302 with the bypass and stack at y 70, 84 and 98, ending at 110,
    // above the knob row.
    const int switchX = panel.getWidth() - switchWidth - 2;
    main.place ("samplerLoopButton", samplerPanel, {switchX, 70, switchWidth, switchHeight},
                lampSwitch ("Loop", switchWidth, switchHeight));
    main.place ("samplerReverseButton", samplerPanel, {switchX, 84, switchWidth, switchHeight},
                lampSwitch ("Rev", switchWidth, switchHeight));
    main.place ("samplerRetrigButton", samplerPanel, {switchX, 98, switchWidth, switchHeight},
                lampSwitch ("Retrig", switchWidth, switchHeight));

    // The eight row knobs fill all eight columns at y 122.
    for (int i = 0; i < (int) std::size (samplerRow); ++i)
    {
        auto& knob = main.place (samplerRow[i].name, samplerPanel, knobInColumn (i, 122), knob28);
        knob.hasDisabledImages = true;
        knob.caption = samplerRow[i].caption;
    }
}
