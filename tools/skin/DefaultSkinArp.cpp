/*
 * Builds the arpeggiator page: two background pictures, the button images and the XML layout held
 * in arpSequencer. Both backgrounds share the face and captions from paintFace; one adds note
 * cells and the other the lines behind the value rows. The controls table drives both the painted
 * captions and wells and the comp elements of the layout, so moving an entry moves its caption,
 * its well and its place together. The layout lives in "Arp/", so every image path in it is
 * prefixed with "../" to reach the skin folder's images.
 */
#include "DefaultSkin.h"

#include "DefaultSkinGeometry.h"
#include "DefaultSkinImages.h"
#include "SkinControlArt.h"
#include "SkinPalette.h"
#include "SkinPanelPainter.h"

// The arpeggiator page in its own layout format ("Arp/layout.xml", root "arpSequencerlayout"):
// a note grid over one bar of one octave block, the view, bar, copy and paste buttons above it,
// the sequencer's switches, values, presets and modulation routings below it.
namespace
{
using R = juce::Rectangle<int>;

/** The grid's cell geometry, unscaled: one bar of 16 cells fills the grid's view. */
constexpr int noteWidth = 41, noteHeight = 17, horizontalGap = 1, verticalGap = 0;
// The grid starts at (24, 62).
constexpr int gridX = 24, gridY = 62;
// 16 * 42 = 672 by 6 * 17 = 102, so the grid spans x 24 to 696 and y 62 to 164.
constexpr int gridW = 16 * (noteWidth + horizontalGap), gridH = 6 * (noteHeight + verticalGap);

// A skin-relative path such as "Images/x.png" becomes "../Images/x.png", as seen from the "Arp"
// folder.
juce::String shared (const juce::String& file)
{
    return "../" + file;
}

// One entry per control placed on the page.
struct Control
{
    // Used as the comp's name and as the key looked up in the buttons map of addArp.
    const char* name;
    R bounds;
    const char* caption; // drawn into both backgrounds above the control; empty for none
};

// clang-format off
const Control controls[] = {
    { "octaveButtonPlus1",   { 24, 24, 40, 14 }, "" },
    { "octaveButton0",       { 66, 24, 40, 14 }, "" },
    { "octaveButtonMinus1",  { 108, 24, 40, 14 }, "" },
    { "modButton1",          { 156, 24, 40, 14 }, "" },
    { "modButton2",          { 198, 24, 40, 14 }, "" },
    { "arpVelocityModButton",{ 240, 24, 40, 14 }, "" },
    { "barButton1",          { 312, 24, 40, 14 }, "" },
    { "barButton2",          { 356, 24, 40, 14 }, "" },
    { "barButton3",          { 400, 24, 40, 14 }, "" },
    { "barButton4",          { 444, 24, 40, 14 }, "" },
    { "copyButton1",         { 312, 42, 19, 14 }, "" },
    { "pasteButton1",        { 333, 42, 19, 14 }, "" },
    { "copyButton2",         { 356, 42, 19, 14 }, "" },
    { "pasteButton2",        { 377, 42, 19, 14 }, "" },
    { "copyButton3",         { 400, 42, 19, 14 }, "" },
    { "pasteButton3",        { 421, 42, 19, 14 }, "" },
    { "copyButton4",         { 444, 42, 19, 14 }, "" },
    { "pasteButton4",        { 465, 42, 19, 14 }, "" },
    { "copyFirstHalf",       { 500, 24, 72, 14 }, "" },
    { "clearButton",         { 500, 42, 72, 14 }, "" },
    { "presetNavArrows",     { 304, 4, 28, 14 }, "" },
    { "presetList",          { 334, 4, 150, 14 }, "" },
    { "saveAsPreset",        { 488, 4, 40, 14 }, "" },
    { "arpPresetLockButton", { 532, 4, 40, 14 }, "" },
    { "holdOnButton",        { 24, 192, 40, 14 }, "" },
    { "retriggerButton",     { 68, 192, 48, 14 }, "" },
    { "hostSyncButton",      { 120, 192, 40, 14 }, "" },
    { "noteOrder",           { 168, 192, 84, 14 }, "Order" },
    { "gateLength",          { 262, 182, 28, 28 }, "Gate" },
    { "swingValue",          { 298, 182, 28, 28 }, "Swing" },
    { "sequenceLength",      { 336, 190, 32, 18 }, "Steps" },
    { "beatValueSelector",   { 374, 190, 40, 18 }, "Rate" },
    { "bpmSlider",           { 420, 190, 48, 18 }, "BPM" },
    { "bpmArrows",           { 472, 192, 28, 14 }, "" },
    { "arpTargetComboBoxArrows1", { 540, 178, 28, 14 }, "" },
    { "arpTargetComboBox1",  { 570, 178, 96, 14 }, "" },
    { "arpTargetSendKnob1",  { 670, 176, 18, 18 }, "" },
    { "arpTargetComboBoxArrows2", { 540, 198, 28, 14 }, "" },
    { "arpTargetComboBox2",  { 570, 198, 96, 14 }, "" },
    { "arpTargetSendKnob2",  { 670, 196, 18, 18 }, "" },
};
// clang-format on

const R gridArea{gridX, gridY, gridW, gridH};
// A column 12 wide at x = 8, just left of the grid at 24, and as tall as the grid.
const R activeNotesArea{8, gridY, 12, gridH};
// A strip 3 units tall starting 3 below the grid's bottom edge: y 167 to 170.
const R indicatorArea{gridX, gridY + gridH + 3, gridW, 3};

// The element belongs to root, and the reference is returned so that attributes can be added to
// it. An empty rectangle writes 0 for x, y, w and h, as for the background entries.
juce::XmlElement& comp (juce::XmlElement& root, const juce::String& name, R bounds)
{
    auto* e = root.createNewChildElement ("comp");
    e->setAttribute ("name", name);
    e->setAttribute ("x", bounds.getX());
    e->setAttribute ("y", bounds.getY());
    e->setAttribute ("w", bounds.getWidth());
    e->setAttribute ("h", bounds.getHeight());
    return *e;
}

juce::String argb (juce::Colour c)
{
    // Padded to eight hex digits so that a colour with a small alpha still reads as full ARGB;
    // opaque white gives "0xFFFFFFFF".
    return "0x" + juce::String::toHexString ((int) c.getARGB()).paddedLeft ('0', 8).toUpperCase();
}

/** What both backgrounds share: the page's face, its title, the captions of the controls. */
void paintFace (juce::Graphics& g, int w, int h, const juce::String& title, const SkinTypefaces& fonts)
{
    // The screen fills the whole page first; the title and the close face are drawn over it.
    SkinPanelPainter::screen (g, {0, 0, w, h});
    SkinPanelPainter::title (g, {8, 3, 120, 16}, title, fonts);
    SkinPanelPainter::closeFace (g, DefaultSkinGeometry::deviceClose);
    // Lists and numbers sit in wells.
    for (const auto& c : controls)
        if (juce::StringArray{"presetList", "noteOrder", "arpTargetComboBox1", "arpTargetComboBox2",
                              "sequenceLength", "beatValueSelector", "bpmSlider"}
                .contains (c.name))
            SkinPanelPainter::well (g, c.bounds.toFloat().expanded (1.0f));
    for (const auto& c : controls)
        if (juce::String (c.caption).isNotEmpty())
            SkinPanelPainter::caption (g, {c.bounds.getX() - 8, 172, c.bounds.getWidth() + 16, 8}, c.caption,
                                       fonts, SkinPalette::caption);
    // Labels for the two modulation rows, in 500 to 536 just left of the arrows at 540, level with
    // the rows at 178 and 198.
    SkinPanelPainter::caption (g, {500, 181, 36, 8}, "Mod 1", fonts, SkinPalette::caption,
                               juce::Justification::centredLeft);
    SkinPanelPainter::caption (g, {500, 201, 36, 8}, "Mod 2", fonts, SkinPalette::caption,
                               juce::Justification::centredLeft);
}

/** The empty cells of one bar of one block, with every fourth step marked. */
void paintCells (juce::Graphics& g)
{
    // The well is 2 units larger than the grid on each side and is drawn under the cells.
    SkinPanelPainter::well (g, gridArea.toFloat().expanded (2.0f));
    for (int step = 0; step < 16; ++step)
        for (int row = 0; row < 6; ++row)
        {
            // Step 3, row 2 gives x = 24 + 3 * 42 = 150 and y = 62 + 2 * 17 = 96, size 41 x 17.
            // Trimming the bottom line leaves a one-unit gap between rows, since verticalGap is 0.
            const R cell{gridX + step * (noteWidth + horizontalGap), gridY + row * (noteHeight + verticalGap),
                         noteWidth, noteHeight};
            // Steps 0, 4, 8 and 12 take the lighter buttonFace colour.
            const bool beat = step % 4 == 0;
            g.setColour ((beat ? SkinPalette::buttonFace : SkinPalette::panel).withAlpha (0.9f));
            g.fillRect (cell.reduced (0, row == 5 ? 0 : 0).withTrimmedBottom (1));
        }
}

/** Lines at a quarter, half and three quarters behind the value rows. */
void paintRows (juce::Graphics& g)
{
    SkinPanelPainter::well (g, gridArea.toFloat().expanded (2.0f));
    g.setColour (SkinPalette::panelEdge);
    for (int i = 1; i < 4; ++i)
        g.fillRect (gridX, gridY + gridH * i / 4, gridW, 1);
    for (int step = 4; step < 16; step += 4)
        g.fillRect (gridX + step * (noteWidth + horizontalGap) - 1, gridY, 1, gridH);
}
} // namespace

void DefaultSkin::addArp (const SkinTypefaces& fonts)
{
    using namespace DefaultSkinGeometry;
    const int w = arpPageWidth, h = arpPageHeight;

    // Both pictures have the page's size; the layout's "background" entry uses this one and
    // "backgroundMod" the next.
    add (SkinArt::draw ("Images/arp_background.png", SkinArt::Kind::picture, 1, w, h,
                        [=, &fonts] (juce::Graphics& g) {
                            paintFace (g, w, h, "Arpeggiator", fonts);
                            paintCells (g);
                        }));
    add (SkinArt::draw ("Images/arp_background_mod.png", SkinArt::Kind::picture, 1, w, h,
                        [=, &fonts] (juce::Graphics& g) {
                            paintFace (g, w, h, "Arpeggiator", fonts);
                            paintRows (g);
                        }));

    // Draws a lamp switch or push button under the given file through add, so a file already added
    // keeps its first image. Returns the path as seen from the "Arp" folder.
    const auto button = [this, &fonts] (const juce::String& file, const juce::String& caption, R b,
                                        bool lamp) {
        add (lamp ? SkinControlArt::lampSwitch (file, b.getWidth(), b.getHeight(), caption, fonts)
                  : SkinControlArt::pushButton (file, b.getWidth(), b.getHeight(), caption, fonts));
        return shared (file);
    };

    // clang-format off
    const std::map<juce::String, std::pair<juce::String, bool>> buttons = {
        { "octaveButtonPlus1", { "OCT +1", false } }, { "octaveButton0", { "OCT 0", false } },
        { "octaveButtonMinus1", { "OCT -1", false } }, { "modButton1", { "MOD 1", false } },
        { "modButton2", { "MOD 2", false } },         { "arpVelocityModButton", { "VEL", false } },
        { "barButton1", { "BAR 1", false } },         { "barButton2", { "BAR 2", false } },
        { "barButton3", { "BAR 3", false } },         { "barButton4", { "BAR 4", false } },
        { "copyFirstHalf", { "8 > 16", false } },     { "clearButton", { "CLEAR", false } },
        { "saveAsPreset", { "SAVE", false } },        { "arpPresetLockButton", { "LOCK", true } },
        { "holdOnButton", { "HOLD", true } },         { "retriggerButton", { "RETRIG", true } },
        { "hostSyncButton", { "SYNC", true } },
    };
    // clang-format on

    auto& root = arpSequencer;
    // Cleared first so that building the page again does not duplicate children.
    root.deleteAllChildElements();
    // The background entry has empty bounds and carries the note colour as separate r, g and b
    // attributes, plus its image.
    auto& background = comp (root, "background", {});
    const auto notes = SkinPalette::accent;
    background.setAttribute ("r", notes.getRed());
    background.setAttribute ("g", notes.getGreen());
    background.setAttribute ("b", notes.getBlue());
    background.setAttribute ("source", "../Images/arp_background.png");
    // Written with "../" directly, matching the paths shared() gives.
    comp (root, "backgroundMod", {}).setAttribute ("source", "../Images/arp_background_mod.png");

    auto& grid = comp (root, "noteMatrix", gridArea);
    grid.setAttribute ("padding", 1);
    grid.setAttribute ("borderThickness", 1);
    grid.setAttribute ("noteWidth", noteWidth);
    grid.setAttribute ("noteHeight", noteHeight);
    grid.setAttribute ("verticalGap", verticalGap);
    grid.setAttribute ("horizontalGap", horizontalGap);
    grid.setAttribute ("noteTransparency", 0.75);
    grid.setAttribute ("borderTransparency", 1.0);
    grid.setAttribute ("inactiveTransparency", 0.2);
    grid.setAttribute ("inactiveBorderTransparency", 0.5);

    for (const auto& c : controls)
    {
        auto& e = comp (root, c.name, c.bounds);
        // Every control gets the text colour, whether or not it has an image.
        e.setAttribute ("textcolour", argb (SkinPalette::text));
        const juce::String controlName (c.name);
        if (const auto found = buttons.find (controlName); found != buttons.end())
        {
            const auto& [caption, lamp] = found->second;
            // For example, "barButton1" becomes "Images/arp_barbutton1.png", captioned "BAR 1",
            // with source "../Images/arp_barbutton1.png".
            e.setAttribute ("source", button ("Images/arp_" + controlName.toLowerCase() + ".png", caption,
                                              c.bounds, lamp));
        }
        else if (controlName.startsWith ("copyButton") || controlName.startsWith ("pasteButton"))
        {
            // All four copy buttons share "Images/arp_c.png" and all four paste buttons
            // "Images/arp_p.png"; add keeps one image of each, and every such control is 19 x 14.
            const auto caption = controlName.startsWith ("copy") ? "C" : "P";
            e.setAttribute ("source", button ("Images/arp_" + juce::String (caption).toLowerCase() + ".png",
                                              caption, c.bounds, false));
        }
        else if (controlName.endsWith ("Arrows"))
        {
            // Arrows take their left image from "source" and their right one from "rightSource".
            e.setAttribute ("source", button ("Images/arrow_left.png", "<", {0, 0, 14, 14}, false));
            e.setAttribute ("rightSource", button ("Images/arrow_right.png", ">", {0, 0, 14, 14}, false));
        }
        else if (controlName == "gateLength" || controlName == "swingValue" ||
                 controlName.startsWith ("arpTargetSendKnob"))
        {
            // The knobs share the skin's knob28 image. Controls that match no branch (the preset
            // list, note order, steps, rate, BPM and the two target lists) get only name, bounds
            // and text colour.
            e.setAttribute ("source", shared (DefaultSkinImages::knob28));
            e.setAttribute ("hasDisabledImages", 1);
        }
    }

    // The current-step marker covers the whole grid, drawn in the title colour.
    auto& marker = comp (root, "currentStep", gridArea);
    marker.setAttribute ("blockTransparency", 0.18);
    marker.setAttribute ("borderThickness", 1);
    marker.setAttribute ("borderTransparency", 0.6);
    marker.setAttribute ("colour", argb (SkinPalette::title));
    // The held-notes column uses the accent colour, as the notes do.
    auto& held = comp (root, "activeNotes", activeNotesArea);
    held.setAttribute ("blockTransparency", 0.6);
    held.setAttribute ("borderThickness", 1);
    held.setAttribute ("borderTransparency", 0.9);
    held.setAttribute ("colour", argb (notes));
    // Drawn in accentDim.
    comp (root, "sequenceLengthIndicator", indicatorArea)
        .setAttribute ("colour", argb (SkinPalette::accentDim));
    // Each of the three slider rows covers the whole grid area.
    for (const auto* rowName : {"modSliders1", "modSliders2", "velocitySliders"})
    {
        auto& row = comp (root, rowName, gridArea);
        row.setAttribute ("blockTransparency", 0.55);
        row.setAttribute ("borderTransparency", 0.9);
        row.setAttribute ("borderThickness", 1);
    }
}
