#include "DefaultSkin.h"

#include "DefaultSkinGeometry.h"
#include "DefaultSkinImages.h"
#include "SkinControlArt.h"
#include "SkinPalette.h"
#include "SkinPanelPainter.h"

#include <map>

// The section panels on the editor's face: the six envelopes, the filters, the LFOs and the
// graphical envelopes. Their children are placed inside the panel the editor places; the editor's
// background draws their wells and captions.
namespace
{
using namespace DefaultSkinGeometry;
using Side = SkinPlacement::CaptionSide;

constexpr const char* leftArrow = "Images/arrow_left.png";
constexpr const char* rightArrow = "Images/arrow_right.png";
constexpr const char* minusButton = "Images/button_minus.png";
constexpr const char* plusButton = "Images/button_plus.png";
constexpr int arrowSize = 16;
/** The large G-Env editor covers the filter, display, envelope and G-Env sections. */
const R bigGEnv{filter.getX(), filter.getY(), gEnv.getRight() - filter.getX(),
                gEnv.getBottom() - filter.getY()};
constexpr const char* bigGEnvImage = "Images/genv_editor.png";
const R matricesPage{56, 56, 992, 420};
// The page's close button is a plain text button: the page's picture shows its face.
const R matricesClose{matricesPage.getWidth() - 30, 4, 24, 16};
constexpr const char* matricesImage = "Images/page_mod.png";
// The modulation column is narrower than a row's cells: its last cell keeps this much of its 50.
constexpr int modulationColumnWidth = 445, activeCellX = 412;
constexpr const char* matrixActive = "Images/matrix_active.png";

/** The matrix rows' active switch: a lit bar in a box, no caption (the column title names it).
    Drawn for the short cell; the wider cell of the macro column stretches it, which a bar bears. */
SkinArt barSwitch (const juce::String& file, int width, int height)
{
    return SkinArt::draw (file, SkinArt::Kind::twoFrames, 2, width, height * 2, [=] (juce::Graphics& g) {
        for (int on = 0; on < 2; ++on)
        {
            const juce::Rectangle<float> frame (0.0f, (float) (on * height), (float) width, (float) height);
            const auto box = frame.reduced (0.5f);
            g.setColour (on != 0 ? SkinPalette::buttonFace.brighter (0.08f) : SkinPalette::buttonFace);
            g.fillRoundedRectangle (box, 3.0f);
            g.setColour (on != 0 ? SkinPalette::accentDim : SkinPalette::buttonEdge);
            g.drawRoundedRectangle (box, 3.0f, 1.0f);
            const auto bar = frame.withSizeKeepingCentre (frame.getWidth() - 14.0f, 4.0f);
            if (on != 0)
            {
                g.setColour (SkinPalette::accent.withAlpha (0.25f));
                g.fillRoundedRectangle (bar.expanded (2.0f), 3.0f);
            }
            g.setColour (on != 0 ? SkinPalette::accent : SkinPalette::knobRim);
            g.fillRoundedRectangle (bar, 1.5f);
        }
    });
}

/** A menu with its arrows at both ends of one row: the arrows' component holds the two buttons
    (they size themselves), the menu sits between them. */
SkinPlacement& placeMenu (SkinLayout& layout, const juce::String& parent, const juce::String& arrows,
                          const juce::String& box, juce::Rectangle<int> row)
{
    layout.place (arrows, parent, row).container = true;
    layout.place ("navigationLeftArrow", arrows, {}, leftArrow);
    layout.place ("navigationRightArrow", arrows, {}, rightArrow);
    auto& menu = layout.place (box, parent, row.reduced (arrowSize + 2, 0));
    menu.inset = true;
    return menu;
}

SkinPlacement& placeKnob (SkinLayout& layout, const juce::String& name, const juce::String& parent, int x,
                          int y, const char* image, const char* caption)
{
    auto& knob = layout.place (name, parent, {x, y, 28, 28}, image);
    knob.hasDisabledImages = true;
    knob.caption = caption;
    return knob;
}

/** One envelope panel (344 x 72): the style menu over the three knobs on the left, the four
    faders on the right. */
void placeEnvelope (SkinLayout& layout, const juce::String& panel, bool hasAmount)
{
    using namespace DefaultSkinImages;
    placeMenu (layout, panel, panel + "TypeComboBoxArrows", panel + "TypeComboBox", {0, 0, 112, arrowSize});
    placeKnob (layout, panel + "CurveKnob", panel, 8, 24, knob28, "Curve");
    placeKnob (layout, panel + "VeloKnob", panel, 44, 24, knob28Bipolar, "Velo");
    if (hasAmount)
        placeKnob (layout, panel + "AmountKnob", panel, 80, 24, knob28Bipolar, "Amount");

    const char* faders[][2] = {
        {"AttackFader", "A"}, {"DecayFader", "D"}, {"SustainFader", "S"}, {"ReleaseFader", "R"}};
    for (int i = 0; i < 4; ++i)
    {
        auto& fader =
            layout.place (panel + faders[i][0], panel, {152 + i * 52, 0, faderThumbWidth, 58}, faderThumb);
        fader.caption = faders[i][1];
        fader.inset = true;
    }
}

/** The filter section (336 x 176): each filter's menu and six knobs in its own column, the master
    knobs and the routing switches along the bottom. */
void placeFilters (SkinLayout& layout, const juce::String& seriesSwitch, const juce::String& parallelSwitch)
{
    using namespace DefaultSkinImages;
    const juce::String panel = "RyxFiltersComponent";
    for (int n = 0; n < 2; ++n)
    {
        const auto k = juce::String (n + 1);
        const int x = n * 176;
        placeMenu (layout, panel, "filterTypeComboBoxArrows" + k, "filterTypeComboBox" + k,
                   {x, 0, 160, arrowSize});
        placeKnob (layout, "cutoffKnob" + k, panel, x + 12, 26, knob28, "Cutoff");
        placeKnob (layout, "resKnob" + k, panel, x + 66, 26, knob28, "Reso");
        placeKnob (layout, "driveKnob" + k, panel, x + 120, 26, knob28, "Drive");
        placeKnob (layout, "envKnob" + k, panel, x + 12, 76, knob28Bipolar, "Env");
        placeKnob (layout, "filterVelocitySensitivityKnob" + k, panel, x + 66, 76, knob28Bipolar, "Velo");
        placeKnob (layout, "filterKeyTrackKnob" + k, panel, x + 120, 76, knob28Bipolar, "Key");
    }
    placeKnob (layout, "masterFilterCutoffKnob", panel, 12, 128, knob28, "Master cut");
    placeKnob (layout, "masterFilterResKnob", panel, 66, 128, knob28, "Master res");
    layout.place ("seriesFilterButton", panel, {176, 134, 64, 16}, seriesSwitch);
    layout.place ("parallelFilterButton", panel, {248, 134, 64, 16}, parallelSwitch);
}

/** The LFO panel (344 x 136): shape menu and picture on the left, knobs and switches on the
    right, the two targets along the bottom. The synced rate shows in the rate's place. */
void placeLfo (SkinLayout& layout, const juce::String& loop, const juce::String& retrig,
               const juce::String& sync)
{
    using namespace DefaultSkinImages;
    const juce::String panel = "RyxLfoComponent";
    placeMenu (layout, panel, "lfoTypeComboBoxArrows", "lfoTypeComboBox", {0, 0, 120, arrowSize});
    layout.place ("lfoTable", panel, {0, 24, 120, 58}).inset = true;
    placeKnob (layout, "lfoRateKnob", panel, 136, 0, knob28, "Rate");
    placeKnob (layout, "lfoSyncedRateKnob", panel, 136, 0, knob28, "Rate").overlay = true;
    placeKnob (layout, "lfoDepthKnob", panel, 180, 0, knob28, "Depth");
    placeKnob (layout, "lfoPhaseKnob", panel, 224, 0, knob28, "Phase");
    placeKnob (layout, "lfoDelayKnob", panel, 268, 0, knob28, "Delay");
    layout.place ("lfoLoopButton", panel, {136, 50, 40, 14}, loop);
    layout.place ("lfoRetrigButton", panel, {180, 50, 48, 14}, retrig);
    layout.place ("lfoSyncButton", panel, {232, 50, 40, 14}, sync);
    for (int k = 0; k < 2; ++k)
    {
        const auto n = juce::String (k + 1);
        const int x = k * 176;
        auto& box = placeMenu (layout, panel, "lfoTargetComboBoxArrows" + n, "lfoTargetComboBox" + n,
                               {x, 102, 128, arrowSize});
        box.caption = "Target " + n;
        box.captionSide = Side::aboveLeft;
        placeKnob (layout, "lfoTargetSendKnob" + n, panel, x + 136, 96, knob28, "Send");
    }
}

/** The compact G-Env panel (344 x 88): the curve on the left; knobs, switches, the grid columns
    and the target on the right. */
void placeGEnv (SkinLayout& layout, const juce::String& loop, const juce::String& retrig,
                const juce::String& sync, const juce::String& snap)
{
    using namespace DefaultSkinImages;
    const juce::String panel = "GEnv";
    layout.place ("GEnvFunction", panel, {0, 0, 152, 88}).inset = true;
    placeKnob (layout, "GEnvAmountKnob", panel, 168, 0, knob28Bipolar, "Amount");
    placeKnob (layout, "GEnvRateKnob", panel, 204, 0, knob28, "Rate");
    placeKnob (layout, "GEnvSyncedRateKnob", panel, 204, 0, knob28, "Rate").overlay = true;
    placeKnob (layout, "GEnvPhaseKnob", panel, 240, 0, knob28, "Phase");
    layout.place ("GEnvGridSizeHDecButton", panel, {278, 6, arrowSize, arrowSize}, minusButton);
    placeKnob (layout, "GEnvGridSizeHKnob", panel, 296, 0, knob28, "Grid");
    layout.place ("GEnvGridSizeHIncButton", panel, {326, 6, arrowSize, arrowSize}, plusButton);
    layout.place ("GEnvLoopButton", panel, {168, 46, 40, 14}, loop);
    layout.place ("GEnvRetrigButton", panel, {212, 46, 48, 14}, retrig);
    layout.place ("GEnvSyncButton", panel, {264, 46, 40, 14}, sync);
    layout.place ("GEnvSnapButton", panel, {308, 46, 36, 14}, snap);
    placeMenu (layout, panel, "GEnvTargetComboBoxArrows", "GEnvTargetComboBox", {168, 70, 176, arrowSize});
}

/** The large G-Env editor (720 x 456 under the pop-up's title band): the curve over the whole
    width, the controls in two rows below it. The three editors share one set of entries. */
void placeBigGEnv (SkinLayout& layout, const std::map<juce::String, juce::String>& art)
{
    using namespace DefaultSkinImages;
    const juce::String popup = "gEnvBigComponent", editor = "genvBigComp1";
    const auto w = bigGEnv.getWidth(), h = bigGEnv.getHeight();
    for (int i = 0; i < 3; ++i)
    {
        const auto n = juce::String (i + 1);
        layout.place ("genvBigComp" + n, popup, {0, 0, w, h}).container = true;
        layout.place ("buttonGenv" + n, popup, {w - 100 + i * (tabWidth + 2), 3, tabWidth, tabHeight},
                      tab[i]);
    }
    layout.place ("genvEditorCloseButton", popup, {w - 28, 3, tabWidth, tabHeight}, closeButton);

    layout.place ("genvEditorFunction", editor, {8, 28, w - 16, 332}).inset = true;
    placeKnob (layout, "genvEditorAmountKnob", editor, 16, 376, knob28Bipolar, "Amount");
    placeKnob (layout, "genvEditorRateKnob", editor, 60, 376, knob28, "Rate");
    placeKnob (layout, "genvEditorSyncedRateKnob", editor, 60, 376, knob28, "Rate").overlay = true;
    placeKnob (layout, "genvEditorPhaseKnob", editor, 104, 376, knob28, "Phase");
    layout.place ("genvEditorLoopButton", editor, {148, 383, 40, 14}, art.at ("Loop"));
    layout.place ("genvEditorRetrigButton", editor, {192, 383, 48, 14}, art.at ("Retrig"));
    layout.place ("genvEditorSyncButton", editor, {244, 383, 40, 14}, art.at ("Sync"));
    const struct
    {
        const char* axis;
        int x;
    } grids[] = {{"H", 300}, {"V", 392}};
    for (const auto& g : grids)
    {
        const juce::String a = g.axis;
        layout.place ("genvGrid" + a + "DecButton", editor, {g.x, 382, arrowSize, arrowSize}, minusButton);
        placeKnob (layout, "genvEditorGridSize" + a + "Knob", editor, g.x + 22, 376, knob28,
                   a == "H" ? "Columns" : "Rows");
        layout.place ("genvGrid" + a + "IncButton", editor, {g.x + 56, 382, arrowSize, arrowSize},
                      plusButton);
    }
    layout.place ("genvEditorSnapButton", editor, {484, 383, 36, 14}, art.at ("Snap"));
    layout.place ("genvEditorStepButton", editor, {524, 383, 40, 14}, art.at ("Step"));
    layout.place ("genvEditorClearButton", editor, {572, 382, 48, arrowSize}, art.at ("Clear"));
    layout.place ("genvEditorSaveAsButton", editor, {628, 382, 64, arrowSize}, art.at ("Save as"));
    auto& presets = placeMenu (layout, editor, "genvPresetsComboBoxArrows", "genvPresetsComboBox",
                               {w - 232, 426, 216, arrowSize});
    presets.caption = "Presets";
    presets.captionSide = Side::aboveLeft;
    auto& target = placeMenu (layout, editor, "genvEditorTargetComboBoxArrows", "genvEditorTargetComboBox",
                              {w - 472, 426, 216, arrowSize});
    target.caption = "Target";
    target.captionSide = Side::aboveLeft;
}

/** The matrices page (992 x 420 over the sections): the macro rows on the left, the modulation
    rows scrolling on the right, each with its column titles. Every row shares one set of entries. */
void placeMatrices (SkinLayout& layout, const juce::String& invert, const juce::String& active)
{
    const juce::String page = "modEditor", row = "matrixSlot1";
    layout.place (page, "RyxEditor", matricesPage, matricesImage).overlay = true;
    layout.place ("macroMatrixComp", page, {14, 70, 465, 336}).container = true;
    layout.place ("modulationMatrixCompViewPort", page, {514, 70, 465, 336}).container = true;
    layout.place ("ModMatricesCloseButton", page, matricesClose);
    layout.place ("modulationMatrixComp", "modulationMatrixCompViewPort", {}).container = true;
    // The page's columns size their rows; the entries only name them.
    for (int i = 1; i <= 16; ++i)
        layout.place ("matrixSlot" + juce::String (i), "macroMatrixComp", {}).container = true;
    for (const auto* name : {"slotSourceComboBox", "slotDestComboBox", "slotDepthSlider"})
        layout.place (name, row, {});
    layout.place ("invertButton", row, {}, invert);
    layout.place ("onOffButton", row, {}, active);
}
} // namespace

void DefaultSkin::addSections (const SkinTypefaces& fonts)
{
    using SkinControlArt::Icon;
    add (SkinControlArt::iconButton (leftArrow, arrowSize, arrowSize, Icon::left));
    add (SkinControlArt::iconButton (rightArrow, arrowSize, arrowSize, Icon::right));
    add (SkinControlArt::iconButton (minusButton, arrowSize, arrowSize, Icon::minus));
    add (SkinControlArt::iconButton (plusButton, arrowSize, arrowSize, Icon::plus));

    placeEnvelope (main, "AmpEnv", false);
    placeEnvelope (main, "FiltEnv", false);
    placeEnvelope (main, "ModEnv", true);
    placeFilters (main, lampSwitch ("Series", 64, 16), lampSwitch ("Parallel", 64, 16));
    // One size per caption: the switch art is one file per caption.
    const auto loop = lampSwitch ("Loop", 40, 14), retrig = lampSwitch ("Retrig", 48, 14),
               sync = lampSwitch ("Sync", 40, 14), snap = lampSwitch ("Snap", 36, 14);
    placeLfo (main, loop, retrig, sync);
    placeGEnv (main, loop, retrig, sync, snap);
    placeBigGEnv (main, {{"Loop", loop},
                         {"Retrig", retrig},
                         {"Sync", sync},
                         {"Snap", snap},
                         {"Step", lampSwitch ("Step", 40, 14)},
                         {"Clear", pushButton ("Clear", 48, arrowSize)},
                         {"Save as", pushButton ("Save as", 64, arrowSize)}});

    main.place ("gEnvBigComponent", "RyxEditor", bigGEnv, bigGEnvImage).overlay = true;

    add (barSwitch (matrixActive, modulationColumnWidth - activeCellX, 20));
    placeMatrices (main, lampSwitch ("Invert", 50, 20), matrixActive);
    add (SkinArt::draw (matricesImage, SkinArt::Kind::picture, 1, matricesPage.getWidth(),
                        matricesPage.getHeight(), [&fonts] (juce::Graphics& g) {
                            const int w = matricesPage.getWidth(), h = matricesPage.getHeight();
                            SkinPanelPainter::screen (g, {0, 0, w, h});
                            SkinPanelPainter::title (g, {14, 6, 300, 14}, "Modulation matrices", fonts);
                            SkinPanelPainter::closeFace (g, matricesClose, 8.0f);
                            // Column titles over the cells of a row (100, 130, a gap, 100, 50, 50).
                            const struct
                            {
                                int x, width;
                                const char* text;
                            } columns[] = {{0, 100, "Source"},
                                           {100, 130, "Destination"},
                                           {262, 100, "Depth"},
                                           {362, 50, "Invert"},
                                           {412, 50, "On"}};
                            for (const int left : {14, 514})
                            {
                                SkinPanelPainter::caption (
                                    g, {left, 36, 200, 8}, left == 14 ? "Macro matrix" : "Modulation matrix",
                                    fonts, SkinPalette::title, juce::Justification::centredLeft);
                                for (const auto& c : columns)
                                {
                                    // Over the modulation column's short last cell, centred on what is left.
                                    const int captionWidth =
                                        left == 14 ? c.width
                                                   : juce::jmin (c.width, modulationColumnWidth - c.x);
                                    SkinPanelPainter::caption (g, {left + c.x, 54, captionWidth, 8}, c.text,
                                                               fonts, SkinPalette::caption);
                                }
                            }
                        }));
    add (SkinPanelPainter::panel (bigGEnvImage, bigGEnv.getWidth(), bigGEnv.getHeight(), "G-Env editor",
                                  fonts, [this, &fonts] (juce::Graphics& g) {
                                      SkinPanelPainter::wells (g, main, "genvBigComp1");
                                      SkinPanelPainter::captions (g, main, "genvBigComp1", fonts);
                                  }));
}
