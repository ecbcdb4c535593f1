/*
 * Builds the chord-memory page for each of its two layouts and places the chord memory's panel in
 * the main layout, while registering the art that those placements name. The page placements and
 * the button art take their file names from the same Control tables through imageFile, so a row
 * added to a table gets both a placement and a matching image. addChords draws the page
 * background, makes a lamp or push-button image for each Control, fills cmd and cmdDefault through
 * placePage (which clears each layout first), and then adds the panel's children to main.
 */
#include "DefaultSkin.h"

#include "DefaultSkinGeometry.h"
#include "DefaultSkinImages.h"
#include "SkinControlArt.h"
#include "SkinPalette.h"
#include "SkinPanelPainter.h"

// The chord-memory page ("CMD/layout.xml", and the same in "CMD/default/layout.xml", which the
// page reads when it is built) and the chord memory's panel in the header (main layout).
namespace
{
using R = juce::Rectangle<int>;

// Both keyboards share this x and width, and the background painter reuses them so each keyboard's
// caption sits 9 px above its top edge.
constexpr int keyboardX = 24, keyboardWidth = 640;
constexpr int mappingY = 50, rootY = 142;

// One button of the page or the header panel. The name is both the placement name and the source
// of its image file, the bounds are relative to the button's parent, and lamp chooses a lamp
// switch over a push button when the art is made.
struct Control
{
    const char* name;
    R bounds;
    const char* caption; // drawn on the button itself
    bool lamp;
};

// clang-format off
const Control pageButtons[] = {
    { "cmdSaveButton",            { 488, 4, 40, 14 },  "SAVE",  false },
    { "cmdPresetLockButton",      { 532, 4, 40, 14 },  "LOCK",  true },
    { "cmdMulitModeOnButton",     { 24, 26, 48, 14 },  "MULTI", true },
    { "cmdLearnButton",           { 76, 26, 48, 14 },  "LEARN", true },
    { "cmdResetButton",           { 128, 26, 44, 14 }, "CLEAR", false },
    { "cmdLeftArrowButton",       { 184, 26, 14, 14 }, "<",     false },
    { "cmdRightArrowButton",      { 342, 26, 14, 14 }, ">",     false },
    { "transposeChordDownButton", { 400, 26, 18, 14 }, "-",     false },
    { "transposeChordUpButton",   { 420, 26, 18, 14 }, "+",     false },
    { "transposeNoteDownButton",  { 468, 26, 18, 14 }, "-",     false },
    { "transposeNoteUpButton",    { 488, 26, 18, 14 }, "+",     false },
    { "upDownButton",             { 524, 26, 24, 14 }, "UD",    false },
    { "downUpButton",             { 550, 26, 24, 14 }, "DU",    false },
    { "upUpButton",               { 576, 26, 24, 14 }, "UU",    false },
    { "downDownButton",           { 602, 26, 24, 14 }, "DD",    false },
    { "chordStrumOnOff",          { 632, 26, 52, 14 }, "STRUM", true },
};

// Bounds here are relative to RyxCmdFrontPanelComponent in the main layout, not to the page.
const Control panelButtons[] = {
    { "cmdFrontPanelButton",       { 2, 1, 34, 14 },   "CMD",   true },
    { "cmdFrontPanelSingleButton", { 38, 1, 42, 14 },  "MULTI", true },
    { "cmdFrontPanelLearnButton",  { 82, 1, 28, 14 },  "LRN",   true },
    { "cmdFrontPanelResetButton",  { 112, 1, 30, 14 }, "CLR",   false },
    { "cmdFrontPanelEditButton",   { 2, 17, 30, 14 },  "EDIT",  false },
};
// clang-format on

const R presetArrows{304, 4, 28, 14}, presetList{334, 4, 150, 14}, chordName{200, 26, 140, 14};
// Their captions are drawn 8 px to the left and 10 px above, 44 px wide: 680 - 8 = 672, and 672 +
// 22 = 694 = 680 + 14, which centres the caption over the 28 px knob.
const R inputKnob{680, 96, 28, 28}, wheelKnob{680, 160, 28, 28};

// The name is lowercased, so "cmdSaveButton" becomes "Images/cmd_cmdsavebutton.png". The art and
// the placements both call this, so their file names always agree.
juce::String imageFile (const char* name)
{
    return "Images/cmd_" + juce::String (name).toLowerCase() + ".png";
}

// Writes the key image names as attributes with the layout's prefix: the three black-key pieces,
// then whiteKeyA to whiteKeyG from whiteKey[0] to whiteKey[6].
void setKeyImages (SkinPlacement& keyboard, const juce::String& prefix)
{
    using namespace DefaultSkinImages;
    keyboard.attributes.set ("blackKeyLeft", prefix + blackKeyLeft);
    keyboard.attributes.set ("blackKeyCenter", prefix + blackKeyCenter);
    keyboard.attributes.set ("blackKeyRight", prefix + blackKeyRight);
    for (int i = 0; i < 7; ++i)
        keyboard.attributes.set (juce::String ("whiteKey") +
                                     juce::String::charToString ((juce::juce_wchar) ('A' + i)),
                                 prefix + whiteKey[i]);
}

/** The page's placements, its images named from the layout's folder through prefix. */
void placePage (SkinLayout& layout, const juce::String& prefix)
{
    const juce::String page = "";
    // Clearing first leaves the layout with exactly the placements below, whatever it held before,
    // so building a page twice does not add duplicates.
    layout.placements.clear();
    layout.place ("background", page,
                  {0, 0, DefaultSkinGeometry::arpPageWidth, DefaultSkinGeometry::arpPageHeight},
                  prefix + "Images/cmd_background.png");
    for (const auto& c : pageButtons)
        layout.place (c.name, page, c.bounds, prefix + imageFile (c.name));
    layout.place ("cmdPresetsComboBoxArrows", page, presetArrows);
    // The two 14 px arrows sit at x 0 and 14 inside the 28 px wide arrow holder, which fills it
    // exactly.
    layout.place ("navigationLeftArrow", "cmdPresetsComboBoxArrows", {0, 0, 14, 14},
                  prefix + "Images/arrow_left.png");
    layout.place ("navigationRightArrow", "cmdPresetsComboBoxArrows", {14, 0, 14, 14},
                  prefix + "Images/arrow_right.png");
    layout.place ("presetsComboBox", page, presetList).textColour = "ffd6dae0";
    layout.place ("chordNameLabel", page, chordName).textColour = "fff5f5f5";
    // The two keyboards differ only in y (50 and 142) and get the same key images.
    setKeyImages (layout.place ("mappingKeyboardComponent", page,
                                {keyboardX, mappingY, keyboardWidth, DefaultSkinImages::whiteKeyHeight}),
                  prefix);
    setKeyImages (layout.place ("rootKeyboardComponent", page,
                                {keyboardX, rootY, keyboardWidth, DefaultSkinImages::whiteKeyHeight}),
                  prefix);
    // Both knobs use the shared 28 px knob strip that addControls registers.
    auto& input = layout.place ("velocityInputAmount", page, inputKnob, prefix + DefaultSkinImages::knob28);
    input.hasDisabledImages = true;
    auto& wheel =
        layout.place ("modWheelVelocityAmount", page, wheelKnob, prefix + DefaultSkinImages::knob28);
    wheel.hasDisabledImages = true;
}
} // namespace

// Every art file name here has no prefix. The page layouts add "../" or "../../" so that the same
// Images file is named from CMD/layout.xml and from CMD/default/layout.xml, while the main layout
// uses the names as they are.
void DefaultSkin::addChords (const SkinTypefaces& fonts)
{
    using namespace DefaultSkinGeometry;
    const int w = arpPageWidth, h = arpPageHeight;
    // The background art has the same width and height as the page's background placement, so it
    // fills the page at full size.
    add (SkinArt::draw (
        "Images/cmd_background.png", SkinArt::Kind::picture, 1, w, h, [=, &fonts] (juce::Graphics& g) {
            SkinPanelPainter::screen (g, {0, 0, w, h});
            SkinPanelPainter::title (g, {8, 3, 160, 16}, "Chord memory", fonts);
            SkinPanelPainter::closeFace (g, deviceClose);
            // Each well is drawn 1 px larger on every side than the preset list or chord-name
            // label it frames.
            for (const auto& r : {presetList, chordName})
                SkinPanelPainter::well (g, r.toFloat().expanded (1.0f));
            const auto caption = [&] (R r, const char* text) {
                SkinPanelPainter::caption (g, r, text, fonts, SkinPalette::caption);
            };
            caption ({392, 42, 54, 8}, "Chord");
            caption ({460, 42, 54, 8}, "Note");
            caption ({524, 42, 102, 8}, "Strum");
            // The keyboards' captions from their left ends: centred, the first would run into the
            // transpose captions above the middle of the keys.
            const auto keysCaption = [&] (int y, const char* text) {
                // Each caption is 8 px high, starts 1 px inside the keyboard, spans half its width
                // (320 px) and is left-justified: y 41 for the mapping keyboard and y 133 for the
                // root keyboard.
                SkinPanelPainter::caption (g, {keyboardX + 1, y - 9, keyboardWidth / 2, 8}, text, fonts,
                                           SkinPalette::caption, juce::Justification::centredLeft);
            };
            keysCaption (mappingY, "Chord keys: click to add or remove");
            keysCaption (rootY, "Input note");
            caption ({inputKnob.getX() - 8, inputKnob.getY() - 10, 44, 8}, "Vel in");
            caption ({wheelKnob.getX() - 8, wheelKnob.getY() - 10, 44, 8}, "Wheel");
        }));
    // The loop goes over both tables through one pointer, so the element count is picked by
    // comparing that pointer with pageButtons. Each button's art is made at its placement's width
    // and height.
    for (const auto* set : {pageButtons, panelButtons})
        for (size_t i = 0; i < (set == pageButtons ? std::size (pageButtons) : std::size (panelButtons)); ++i)
        {
            const auto& c = set[i];
            add (c.lamp ? SkinControlArt::lampSwitch (imageFile (c.name), c.bounds.getWidth(),
                                                      c.bounds.getHeight(), c.caption, fonts)
                        : SkinControlArt::pushButton (imageFile (c.name), c.bounds.getWidth(),
                                                      c.bounds.getHeight(), c.caption, fonts));
        }
    // These two arrow images serve the navigation arrows of both the page and the header panel.
    add (SkinControlArt::pushButton ("Images/arrow_left.png", 14, 14, "<", fonts));
    add (SkinControlArt::pushButton ("Images/arrow_right.png", 14, 14, ">", fonts));

    // The prefix depth matches how deep each layout file sits below the folder that holds Images.
    placePage (cmd, "../");
    placePage (cmdDefault, "../../");

    // The panel in the header.
    const juce::String panel = "RyxCmdFrontPanelComponent";
    // The panel's buttons reuse the same image files as their art, with no prefix, because main
    // names files as they are.
    for (const auto& c : panelButtons)
        main.place (c.name, panel, c.bounds, imageFile (c.name));
    main.place ("cmdFrontPanelPresetArrows", panel, {34, 17, 28, 14});
    main.place ("navigationLeftArrow", "cmdFrontPanelPresetArrows", {0, 0, 14, 14}, "Images/arrow_left.png");
    main.place ("navigationRightArrow", "cmdFrontPanelPresetArrows", {14, 0, 14, 14},
                "Images/arrow_right.png");
    // The preset box runs from x 64 to 142, just right of the 28 px arrow holder that ends at x
    // 62.
    auto& presets = main.place ("cmdFrontPanelPresetsCb", panel, {64, 17, 78, 14});
    presets.textColour = "ffd6dae0";
    presets.inset = true;
}
