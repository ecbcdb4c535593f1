/*
 * Builds the preset bar, its overwrite and update dialogs, the save panel and the preset browser
 * into the main layout, adding the art each placement names. addPresets places the bar and its
 * dialogs, then calls addSavePanel and addBrowser. Button images go through small lambdas that add
 * the drawn art and return the file name, so one expression registers the image and names it for
 * the placement. presetButton draws button faces in a grid of pointer and press states. dialog
 * draws a titled panel with its question lines and the wells of its placements. The rectangles in
 * the anonymous namespace fix geometry that both placements and art depend on.
 */
#include "DefaultSkin.h"

#include "DefaultSkinGeometry.h"
#include "SkinPalette.h"
#include "SkinPanelPainter.h"
#include "SkinText.h"

// The preset bar's buttons, the preset browser, the save panel and the preset dialogs. The dialogs
// carry their questions in their backgrounds: they have no text of their own.
namespace
{
using R = juce::Rectangle<int>;

constexpr const char* editor = "RyxEditor";
constexpr const char* bar = "PresetBarComponent";
constexpr const char* browser = "PresetsBrowser";
constexpr const char* savePanel = "savePresetBackground";

// The browser's place on the editor; tableArea, macroArea and the column values below are in the
// browser's own coordinates.
const R browserArea{8, 48, 1088, 640};
const R saveArea{167, 243, 770, 210};
/** The browser's four tag columns: pitch and gap as the tag-edit table lays them out. */
constexpr int columnX = 16, columnPitch = 152, columnGap = 15, columnTop = 50, columnBottom = 520;
constexpr int headingY = 28, headingH = 18;
// The table spans x 640 to 1072 and y 50 to 620, leaving 16 pixels to the browser's 1088 width and
// 20 to its 640 height.
const R tableArea{640, 50, 432, 570};
const R macroArea{16, 548, 176, 76};

// The face presetButton draws on a button: text prints the caption, help prints a question mark,
// and the others draw a shape.
enum class Glyph
{
    text,
    left,
    right,
    down,
    cog,
    help,
    lines
};

/** A bar or browser button: up and down frames stacked, and beside them the same lit by the
    pointer when the button has mouse-over frames. */
SkinArt presetButton (const juce::String& file, int w, int h, Glyph glyph, const juce::String& caption,
                      bool overFrames, const SkinTypefaces& fonts)
{
    // With over frames the art is two columns wide. For w 40 and h 20 it is 80 by 40: up frames in
    // the top row, down frames below, pointer-lit ones at x 40.
    const int columns = overFrames ? 2 : 1;
    return SkinArt::draw (
        file, SkinArt::Kind::twoFrames, 2, w * columns, h * 2, [=, &fonts] (juce::Graphics& g) {
            for (int over = 0; over < columns; ++over)
                for (int down = 0; down < 2; ++down)
                {
                    const juce::Rectangle<float> frame ((float) (over * w), (float) (down * h), (float) w,
                                                        (float) h);
                    // The half-pixel inset puts the 1-pixel edge stroke exactly on whole pixels.
                    const auto box = frame.reduced (0.5f);
                    // A pressed frame takes buttonDown whatever the column; only unpressed frames
                    // in the pointer column are brightened.
                    g.setColour (down != 0 ? SkinPalette::buttonDown
                                           : SkinPalette::buttonFace.brighter (over != 0 ? 0.25f : 0.0f));
                    g.fillRoundedRectangle (box, 3.0f);
                    g.setColour (down != 0 || over != 0 ? SkinPalette::accentDim : SkinPalette::buttonEdge);
                    g.drawRoundedRectangle (box, 3.0f, 1.0f);
                    const auto ink = down != 0 ? SkinPalette::accent : SkinPalette::text;
                    g.setColour (ink);
                    // Glyphs and text on pressed frames sit one pixel lower.
                    const auto c = frame.getCentre().translated (0.0f, (float) down);
                    juce::Path p;
                    switch (glyph)
                    {
                        case Glyph::text:
                            SkinText::draw (g, caption.toUpperCase(),
                                            frame.toNearestInt().translated (0, down), fonts.caption());
                            break;
                        case Glyph::left:
                            p.addTriangle (c.x - 3.5f, c.y, c.x + 2.5f, c.y - 4.0f, c.x + 2.5f, c.y + 4.0f);
                            break;
                        case Glyph::right:
                            p.addTriangle (c.x + 3.5f, c.y, c.x - 2.5f, c.y - 4.0f, c.x - 2.5f, c.y + 4.0f);
                            break;
                        case Glyph::down:
                            p.addTriangle (c.x - 4.0f, c.y - 2.0f, c.x + 4.0f, c.y - 2.0f, c.x, c.y + 3.0f);
                            break;
                        case Glyph::cog:
                            // Eight teeth, one every 45 degrees. Each 2-by-3 rectangle reaches
                            // from 3 to 6 pixels above the origin before it is rotated and moved
                            // to c, so it crosses the ring of radius 4 drawn below.
                            for (int i = 0; i < 8; ++i)
                            {
                                const auto a = juce::MathConstants<float>::twoPi * (float) i / 8.0f;
                                juce::Path tooth;
                                tooth.addRectangle (-1.0f, -6.0f, 2.0f, 3.0f);
                                p.addPath (tooth, juce::AffineTransform::rotation (a).translated (c));
                            }
                            // The ring is stroked straight onto g in the ink colour; only the
                            // teeth go through p.
                            g.drawEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (c), 1.8f);
                            break;
                        case Glyph::help:
                            SkinText::draw (g, "?", frame.toNearestInt().translated (0, down),
                                            fonts.title (11.0f));
                            break;
                        case Glyph::lines:
                            // Three bars 9 wide and 1.2 high, 3 pixels apart, centred on c.
                            for (int i = -1; i <= 1; ++i)
                                g.fillRect (juce::Rectangle<float> (c.x - 4.5f, c.y + (float) i * 3.0f - 0.5f,
                                                                    9.0f, 1.2f));
                            break;
                    }
                    // Text, help and lines draw straight onto g and leave p empty, so nothing is
                    // filled for them here.
                    if (!p.isEmpty())
                        g.fillPath (p);
                }
        });
}

/** A dialog: a panel with its title, its question in lines under the title band, and wells under
    the placements that ask for one. */
SkinArt dialog (const juce::String& file, R area, const juce::String& title, juce::StringArray lines,
                const SkinLayout& layout, const juce::String& name, const SkinTypefaces& fonts)
{
    // lines is copied into the lambda, but layout and fonts are held by reference, so both must
    // outlive every call of the drawing.
    return SkinPanelPainter::panel (
        file, area.getWidth(), area.getHeight(), title, fonts, [=, &layout, &fonts] (juce::Graphics& g) {
            // Line i sits at y 30 + 11 * i: 30, 41 and 52 for a three-line question.
            for (int i = 0; i < lines.size(); ++i)
                SkinPanelPainter::caption (g, {16, 30 + i * 11, area.getWidth() - 32, 9}, lines[i], fonts,
                                           SkinPalette::text, juce::Justification::centredLeft);
            SkinPanelPainter::wells (g, layout, name);
        });
}
} // namespace

void DefaultSkin::addPresets (const SkinTypefaces& fonts)
{
    // Adds the button's art and returns its file name, so the placement and its image are
    // registered in one expression.
    auto button = [this, &fonts] (const juce::String& file, int w, int h, Glyph glyph,
                                  const juce::String& caption, bool overFrames) {
        add (presetButton (file, w, h, glyph, caption, overFrames, fonts));
        return file;
    };

    // The bar: menu, previous and next, the name, then save, save as, init, settings, help, menu.
    // clang-format off
    main.place ("openPopupBrowser",     bar, {4, 6, 20, 20},   button ("Images/preset_menu.png", 20, 20, Glyph::down, {}, false));
    // The first three buttons sit on a 22-pixel pitch (x 4, 26, 48) and have no pointer frames;
    // the combo then fills x 72 to 244.
    main.place ("previousPresetButton", bar, {26, 6, 20, 20},  button ("Images/preset_previous.png", 20, 20, Glyph::left, {}, false));
    main.place ("nextPresetButton",     bar, {48, 6, 20, 20},  button ("Images/preset_next.png", 20, 20, Glyph::right, {}, false));
    main.place ("presetComboBox",       bar, {72, 6, 172, 20}).inset = true;
    // From save onwards the buttons are drawn with pointer-lit frames.
    main.place ("savePresetButton",     bar, {248, 6, 40, 20}, button ("Images/preset_save.png", 40, 20, Glyph::text, "Save", true));
    main.place ("saveAsPresetButton",   bar, {290, 6, 48, 20}, button ("Images/preset_save_as.png", 48, 20, Glyph::text, "Save as", true));
    main.place ("initButton",           bar, {340, 6, 32, 20}, button ("Images/preset_init.png", 32, 20, Glyph::text, "Init", true));
    main.place ("settingsButton",       bar, {374, 6, 20, 20}, button ("Images/preset_settings.png", 20, 20, Glyph::cog, {}, true));
    main.place ("helpButton",           bar, {396, 6, 20, 20}, button ("Images/preset_help.png", 20, 20, Glyph::help, {}, true));
    main.place ("menuButton",           bar, {418, 6, 20, 20}, button ("Images/preset_settings_menu.png", 20, 20, Glyph::lines, {}, true));
    // clang-format on

    // The bar's overwrite question, centred on the editor as the bar places it.
    const R overwrite{DefaultSkin::width / 2 + 5 - 130, DefaultSkin::height / 2 - 48, 260, 96};
    // x = width / 2 + 5 - 130 puts the 260-wide box's centre 5 pixels right of the editor's
    // middle; y = height / 2 - 48 centres the 96-high box vertically.
    main.place ("confirmOverwriteComponent", editor, overwrite, "Images/preset_confirm_overwrite.png")
        .overlay = true;
    // confirmSaveButton and confirmCancelButton recur under confirmUpdatePresets and
    // saveAsConfirmOverwriteComponent; each use differs only in its parent.
    main.place ("confirmSaveButton", "confirmOverwriteComponent", {64, 68, 60, 18},
                pushButton ("Save", 60, 18));
    main.place ("confirmCancelButton", "confirmOverwriteComponent", {136, 68, 60, 18},
                pushButton ("Cancel", 60, 18));
    add (dialog ("Images/preset_confirm_overwrite.png", overwrite, "Save preset",
                 {"Replace the loaded preset's file", "with the sound as it is now?"}, main,
                 "confirmOverwriteComponent", fonts));

    const R update{402, 270, 300, 120};
    main.place ("confirmUpdatePresets", editor, update, "Images/preset_confirm_update.png").overlay = true;
    // The buttons at y 92 end at 110, 10 pixels above the bottom of the 120-high dialog.
    main.place ("confirmSaveButton", "confirmUpdatePresets", {84, 92, 60, 18}, pushButton ("Update", 60, 18));
    main.place ("confirmCancelButton", "confirmUpdatePresets", {156, 92, 60, 18},
                pushButton ("Cancel", 60, 18));
    add (dialog ("Images/preset_confirm_update.png", update, "Update presets",
                 {"Some presets use an older file layout.", "Rewrite them in the current layout now?",
                  "Their sounds stay as they are."},
                 main, "confirmUpdatePresets", fonts));

    addSavePanel (fonts);
    addBrowser (fonts);
}

void DefaultSkin::addSavePanel (const SkinTypefaces& fonts)
{
    // The container spans the whole editor, and the panel sits inside it at saveArea, so saveArea
    // is in editor coordinates.
    auto& container =
        main.place ("RyxSavePresetContainer", editor, {0, 0, DefaultSkin::width, DefaultSkin::height});
    container.overlay = container.container = true;
    main.place (savePanel, "RyxSavePresetContainer", saveArea, "Images/preset_save_panel.png").container =
        true;

    // The panel places its name field and its two buttons itself, at these places.
    // clang-format off
    main.place ("saveAsSaveAPresetLabel",   savePanel, {12, 1, 200, 18}).textColour = "ffe8ebef";
    main.place ("saveAsPresetNameLabel",    savePanel, {20, 65, 110, 22}).textColour = "ffa7aeb8";
    main.place ("SavePresetCompPresetNameTextEditor", savePanel, {137, 65, 151, 22}).inset = true;
    main.place ("saveAsCategoryLabel",      savePanel, {20, 97, 110, 22}).textColour = "ffa7aeb8";
    main.place ("saveAsCategoriesComboBox", savePanel, {137, 97, 151, 22}).inset = true;
    main.place ("SavePresetCompSaveButton", savePanel, {85, 157, 72, 18}, pushButton ("Save", 72, 18));
    main.place ("SavePresetCompCancelButton", savePanel, {175, 157, 72, 18}, pushButton ("Cancel", 72, 18));
    // Three tag headings on a 143-pixel pitch (x 320, 463, 606) above the 429-wide tag table,
    // which also starts at 320.
    main.place ("saveAsGenresLabel",        savePanel, {320, 28, 116, 18}).textColour = "ffa7aeb8";
    main.place ("saveAsSubCategoryLabel",   savePanel, {463, 28, 116, 18}).textColour = "ffa7aeb8";
    main.place ("saveAsUserTagsLabel",      savePanel, {606, 28, 116, 18}).textColour = "ffa7aeb8";
    main.place ("saveAsTagEditTable",       savePanel, {320, 48, 429, 138}).inset = true;
    // Clear tags ends at 722, matching the right edge of the last heading (606 + 116).
    main.place ("savePresetClearTagsButton", savePanel, {633, 190, 89, 16}, pushButton ("Clear tags", 89, 16));
    // clang-format on
    add (SkinPanelPainter::panel (
        "Images/preset_save_panel.png", saveArea.getWidth(), saveArea.getHeight(), {}, fonts,
        [this] (juce::Graphics& g) { SkinPanelPainter::wells (g, main, savePanel); }));

    // The panel's own overwrite question covers the whole panel.
    const auto confirm = "saveAsConfirmOverwriteComponent";
    // withZeroOrigin gives 0, 0, 770, 210, so the question covers the whole panel in the panel's
    // own coordinates.
    main.place (confirm, savePanel, saveArea.withZeroOrigin(), "Images/preset_save_confirm.png").overlay =
        true;
    // Replace spans 313 to 385 and Cancel 395 to 467, inside the drawn box's 235 to 535, at y 140
    // within its 50 to 170.
    main.place ("confirmSaveButton", confirm, {313, 140, 72, 18}, pushButton ("Replace", 72, 18));
    main.place ("confirmCancelButton", confirm, {395, 140, 72, 18}, pushButton ("Cancel", 72, 18));
    add (SkinArt::draw ("Images/preset_save_confirm.png", SkinArt::Kind::picture, 1, saveArea.getWidth(),
                        saveArea.getHeight(), [&fonts] (juce::Graphics& g) {
                            // The near-opaque ground veils the panel's fields behind the question.
                            g.fillAll (SkinPalette::ground.withAlpha (0.92f));
                            // x 235 centres the 300-wide box in the 770-wide panel: (770 - 300) /
                            // 2.
                            const R box{235, 50, 300, 120};
                            SkinPanelPainter::section (g, box, "Save preset", fonts);
                            // The question lines sit 34 and 46 pixels below the box top, under the
                            // section's title.
                            SkinPanelPainter::caption (g, box.withTrimmedTop (34).withHeight (9),
                                                       "A preset of this name exists.", fonts,
                                                       SkinPalette::text);
                            SkinPanelPainter::caption (g, box.withTrimmedTop (46).withHeight (9),
                                                       "Replace it with the new one?", fonts,
                                                       SkinPalette::text);
                        }));
}

void DefaultSkin::addBrowser (const SkinTypefaces& fonts)
{
    // Like the button lambda in addPresets, but every browser button gets a text face and pointer
    // frames.
    auto presetButtonFile = [this, &fonts] (const juce::String& file, int w, int h,
                                            const juce::String& caption) {
        add (presetButton (file, w, h, Glyph::text, caption, true, fonts));
        return file;
    };
    // The browser panel and its presetsBackground child both name presets_background.png, whose
    // art is added once, at the end.
    auto& panel = main.place (browser, editor, browserArea, "Images/presets_background.png");
    panel.overlay = panel.container = true;
    main.place ("presetsBackground", browser, browserArea.withZeroOrigin(), "Images/presets_background.png");
    // No image here: the background art draws the cross on this same rectangle, so the two must
    // change together.
    main.place ("presetsBrowserCloseButton", browser, {browserArea.getWidth() - 20, 2, 16, 16});

    auto column = [] (int i) {
        // The heading row is y 28 to 46; column(0) spans 16 to 153 and column(3) spans 472 to 609.
        return R{columnX + i * columnPitch, headingY, columnPitch - columnGap, headingH};
    };
    // The chooser area spans the four columns, x 16 to 609 and y 50 to 520.
    const R columns{columnX, columnTop, 4 * columnPitch - columnGap, columnBottom - columnTop};
    main.place ("categoryListLabel", browser, column (0)).textColour = "ffffffff";
    for (int i = 1; i <= 3; ++i)
    {
        const auto n = juce::String (i);
        main.place ("comboboxBackground" + n, browser, column (i), "Images/presets_combobox_" + n + ".png");
        main.place ("selectableColumnComboBox" + n, browser, column (i)).overlay = true;
        add (SkinArt::draw (
            "Images/presets_combobox_" + n + ".png", SkinArt::Kind::picture, 1, column (i).getWidth(),
            headingH, [w = column (i).getWidth()] (juce::Graphics& g) {
                SkinPanelPainter::well (g, juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) headingH));
                g.setColour (SkinPalette::accent);
                juce::Path arrow;
                // A down-pointing triangle 6 wide with its tip 8 pixels from the right edge; for w
                // 137 it spans 126 to 132.
                arrow.addTriangle ((float) w - 11.0f, 7.0f, (float) w - 5.0f, 7.0f, (float) w - 8.0f, 11.0f);
                g.fillPath (arrow);
            }));
    }
    // The tag-edit view's headings lie where the selectors are in the chooser view.
    main.place ("subCategoryListLabel", browser, column (1)).overlay = true;
    main.place ("genreListLabel", browser, column (2)).overlay = true;
    main.place ("editLastColCombobox", browser, column (3)).overlay = true;
    // presetChooser and tagEditor share the columns area; tagEditor is the overlay of the two.
    main.place ("presetChooser", browser, columns).inset = true;
    main.place ("tagEditor", browser, columns).overlay = true;

    // clang-format off
    main.place ("editOpenButton",  browser, {472, 526, 137, 18}, presetButtonFile ("Images/presets_edit_open.png", 137, 18, "Edit tags"));
    // Done takes Edit tags' exact rectangle, 472 to 609 under column 3, and is placed as its
    // overlay.
    main.place ("editCloseButton", browser, {472, 526, 137, 18}, presetButtonFile ("Images/presets_edit_close.png", 137, 18, "Done")).overlay = true;
    main.place ("userTagPlusButton",  browser, {400, 526, 30, 18}, presetButtonFile ("Images/presets_tag_plus.png", 30, 18, "+")).overlay = true;
    main.place ("userTagMinusButton", browser, {434, 526, 30, 18}, presetButtonFile ("Images/presets_tag_minus.png", 30, 18, "-")).overlay = true;
    // Search spans 640 to 980 and Rescan 988 to 1072, lining up with the table's 640 to 1072
    // below.
    main.place ("searchTextEditor", browser, {640, headingY, 340, headingH}).inset = true;
    main.place ("refreshButton", browser, {988, headingY, 84, headingH}, presetButtonFile ("Images/presets_rescan.png", 84, headingH, "Rescan"));
    main.place ("presetListComponent", browser, tableArea).inset = true;
    // clang-format on

    const juce::String macroPrefix = "PresetBrowser", macros = macroPrefix + "MacrosComp";
    main.place (macros, browser, macroArea).container = true;
    for (int i = 0; i < 4; ++i)
    {
        const auto n = juce::String (i + 1);
        // Knob i is 28 wide at 14 + 40 * i and its label 40 wide at 8 + 40 * i, so both centre on
        // 28 + 40 * i.
        auto& knob = main.place (macroPrefix + "MacroKnob" + n, macros, {14 + i * 40, 26, 28, 28},
                                 "Images/knob_28.png");
        knob.hasDisabledImages = true;
        // labelledBy holds the full name of the label placed on the next line.
        knob.labelledBy = macroPrefix + "MacroNameLabel" + n;
        main.place (macroPrefix + "MacroNameLabel" + n, macros, {8 + i * 40, 56, 40, 20});
    }

    // The two tag dialogs, over the middle of the browser.
    const R addArea{404, 220, 280, 110}, remove{404, 220, 280, 96};
    // Both tag dialogs centre on x 544, the middle of the 1088-wide browser: 404 + 280 / 2.
    main.place ("addUserTagComp", browser, addArea, "Images/presets_add_tag.png").overlay = true;
    main.place ("addTagNameEditor", "addUserTagComp", {16, 52, 248, 18}).inset = true;
    // The buttons end 10 pixels above the dialog's bottom: y 82 + 18 = 100 of 110. The remove
    // dialog's buttons at 68 end at 86 of 96.
    main.place ("addUserTagOkButton", "addUserTagComp", {132, 82, 60, 18}, pushButton ("OK", 60, 18));
    main.place ("addUserTagCancelButton", "addUserTagComp", {204, 82, 60, 18}, pushButton ("Cancel", 60, 18));
    // One question line at y 30, above the tag field at y 52.
    add (dialog ("Images/presets_add_tag.png", addArea, "Add a tag", {"The new tag, or author, to offer:"},
                 main, "addUserTagComp", fonts));
    main.place ("removeUserTagComp", browser, remove, "Images/presets_remove_tag.png").overlay = true;
    main.place ("removeUserTagOkButton", "removeUserTagComp", {132, 68, 60, 18},
                pushButton ("Remove", 60, 18));
    main.place ("removeUserTagCancelButton", "removeUserTagComp", {204, 68, 60, 18},
                pushButton ("Cancel", 60, 18));
    add (dialog ("Images/presets_remove_tag.png", remove, "Remove tag",
                 {"Remove the chosen value from every", "preset that carries it?"}, main, "removeUserTagComp",
                 fonts));

    // The background: the columns' and the table's wells, the macro strip's band.
    add (SkinPanelPainter::panel (
        "Images/presets_background.png", browserArea.getWidth(), browserArea.getHeight(), "Presets", fonts,
        [this, &fonts] (juce::Graphics& g) {
            // The wells for the browser's placements come first; the Macros section band is then
            // drawn over macroArea.
            SkinPanelPainter::wells (g, main, browser);
            SkinPanelPainter::section (g, macroArea, "Macros", fonts);
            g.setColour (SkinPalette::caption);
            // Rebuilds the close button's rectangle to centre an 8-by-8 cross on it, at (1076, 10)
            // for the 1088-wide browser.
            const auto cross =
                juce::Rectangle<float> (8.0f, 8.0f)
                    .withCentre (R{browserArea.getWidth() - 20, 2, 16, 16}.getCentre().toFloat());
            g.drawLine ({cross.getTopLeft(), cross.getBottomRight()}, 1.5f);
            g.drawLine ({cross.getBottomLeft(), cross.getTopRight()}, 1.5f);
        }));
}
