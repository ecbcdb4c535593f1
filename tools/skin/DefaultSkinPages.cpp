#include "DefaultSkin.h"

#include "DefaultSkinGeometry.h"
#include "DefaultSkinImages.h"
#include "SkinControlArt.h"
#include "SkinPalette.h"
#include "SkinPanelPainter.h"

// The pages the display shows over its page area (settings, EQ, modulation matrices, the
// arpeggiator and chord-memory stack) and the large panels that open over the editor.
namespace
{
using namespace DefaultSkinGeometry;
using Side = SkinPlacement::CaptionSide;

constexpr const char* editor = "RyxEditor";
constexpr const char* settings = "settingsComponent";

/** A page in the display: its own image, covering the page area. */
SkinPlacement& placePage (SkinLayout& layout, const juce::String& name, const juce::String& image)
{
    auto& p = layout.place (name, editor, page, image);
    p.overlay = true;
    return p;
}
} // namespace

void DefaultSkin::addPages (const SkinTypefaces& fonts)
{
    using namespace DefaultSkinImages;
    const auto pageW = page.getWidth(), pageH = page.getHeight();

    // Settings: skins and size on the left, macros with their controllers on the right.
    placePage (main, settings, "Images/page_settings.png");
    main.place ("settingsCloseButton", settings, {328, 4, 16, 14}, closeButton);
    auto& skinBox = main.place ("layoutsComboBox", settings, {8, 36, 160, 18});
    skinBox.caption = "Skin";
    skinBox.captionSide = Side::aboveLeft;
    skinBox.inset = true;
    auto& presetSkin = main.place ("presetLayoutComboBox", settings, {8, 70, 116, 18});
    presetSkin.caption = "Preset skin";
    presetSkin.captionSide = Side::aboveLeft;
    presetSkin.inset = true;
    main.place ("clearPresetSkinButton", settings, {128, 70, 40, 18}, pushButton ("Clear", 40, 18));
    main.place ("loadPresetsSkinsButton", settings, {8, 94, 160, 16},
                lampSwitch ("Skins from presets", 160, 16));
    auto& size = main.place ("sizeOptionComboBox", settings, {8, 128, 72, 18});
    size.caption = "Size";
    size.captionSide = Side::aboveLeft;
    size.inset = true;
    main.place ("sameNoteOptimButton", settings, {8, 154, 160, 16},
                lampSwitch ("Same note optimise", 160, 16));
    main.place ("hdOnButton", settings, {8, 174, 160, 16}, lampSwitch ("HD wavetables", 160, 16));

    const char* knobs[][2] = {{"settingsKeyTrackCenter", "Key center"},
                              {"settingsEnvDrift", "Env drift"},
                              {"settingsPitchDrift", "Pitch drift"}};
    for (int i = 0; i < 3; ++i)
    {
        auto& knob = main.place (knobs[i][0], settings, {196 + i * 56, 154, 28, 28}, knob28);
        knob.hasDisabledImages = true;
        knob.caption = knobs[i][1];
    }
    for (int i = 0; i < 4; ++i)
    {
        const auto n = juce::String (i + 1);
        const auto y = 38 + i * 22;
        main.place ("macroCustomNameEditor" + n, settings, {184, y, 60, 18}).inset = true;
        main.place ("macroLearnButton" + n, settings, {248, y, 44, 18}, lampSwitch ("Learn", 44, 18));
        main.place ("macroMidiCCComboBox" + n, settings, {296, y, 48, 18}).inset = true;
    }
    add (SkinArt::draw (
        "Images/page_settings.png", SkinArt::Kind::picture, 1, pageW, pageH, [=, &fonts] (juce::Graphics& g) {
            SkinPanelPainter::screen (g, {0, 0, pageW, pageH});
            SkinPanelPainter::title (g, {8, 4, 160, 14}, "Settings", fonts);
            SkinPanelPainter::caption (g, {184, 26, 60, 8}, "Macro", fonts, SkinPalette::caption,
                                       juce::Justification::centredLeft);
            SkinPanelPainter::caption (g, {296, 26, 48, 8}, "CC", fonts, SkinPalette::caption,
                                       juce::Justification::centredLeft);
            g.setColour (SkinPalette::panelEdge);
            g.fillRect (176, 24, 1, pageH - 32);
            SkinPanelPainter::wells (g, main, settings);
            SkinPanelPainter::captions (g, main, settings, fonts);
        }));

    // The arpeggiator and chord-memory pages share one stack: one page sits in the page area,
    // both fill the column when shown together (each 0.482 of the stack's height).
    // The arpeggiator page needs one bar of 16 cells: the stack spans the display and envelopes.
    const R stack = deviceStack;
    const auto single = juce::roundToInt (0.482f * (float) stack.getHeight());
    main.place ("arpCmdCombo", editor, stack).overlay = true;
    main.place ("ArpCmdComboBackground", "arpCmdCombo", {0, 0, stack.getWidth(), stack.getHeight()},
                "Images/stack_both.png");
    main.place ("ArpCmdComboBackgroundSmall", "arpCmdCombo",
                {0, stack.getHeight() - single, stack.getWidth(), single}, "Images/stack_one.png");
    main.place ("showAllButton", "arpCmdCombo",
                {stack.getWidth() - 44, stack.getHeight() - single + 4, 20, 14}, expandButton);
    // The close buttons go where their frame puts them; the pages' pictures show their faces.
    for (const auto* slot : {"cmd", "arp"})
    {
        const auto frame = juce::String (slot) + "Editor";
        main.place (juce::String (slot) + "OffOnButton", frame, {stack.getWidth() - 88, 4, 36, 14},
                    lampSwitch ("On", 36, 14));
        main.place (juce::String (slot) + "CloseButton", frame, deviceCloseArea);
    }
    add (SkinArt::draw ("Images/stack_one.png", SkinArt::Kind::picture, 1, stack.getWidth(), single,
                        [=] (juce::Graphics& g) {
                            SkinPanelPainter::screen (g, {0, 0, stack.getWidth(), single});
                        }));
    add (SkinArt::draw (
        "Images/stack_both.png", SkinArt::Kind::picture, 1, stack.getWidth(), stack.getHeight(),
        [=] (juce::Graphics& g) {
            SkinPanelPainter::screen (g, {0, 0, stack.getWidth(), single});
            SkinPanelPainter::screen (g, {0, stack.getHeight() - single, stack.getWidth(), single});
            g.setColour (SkinPalette::ground);
            g.fillRect (0, single, stack.getWidth(), stack.getHeight() - 2 * single);
        }));

    // The large panels that open over the editor (the G-Env editor with the section panels).
    const R browser{oscillator.getX(), oscillator.getY(), filter.getRight() - oscillator.getX(),
                    sampler.getBottom() - oscillator.getY()};
    main.place ("TablesBrowser", editor, browser, "Images/tables_browser.png").overlay = true;
    // The title bar: search, the view toggle, the slot selectors (oscillators, then samplers)
    // and the close button. The folder combos and the views are placed by the browser itself.
    const int selectorsX = browser.getWidth() - 188;
    for (int i = 0; i < 3; ++i)
    {
        const auto n = juce::String (i + 1);
        const auto oscX = selectorsX + i * (tabWidth + 2);
        main.place ("TablesBrowserOscButton" + n, "TablesBrowser", {oscX, 5, tabWidth, tabHeight}, tab[i]);
        main.place ("TablesBrowserSamplerOscButton" + n, "TablesBrowser", {oscX + 84, 5, tabWidth, tabHeight},
                    tab[i]);
    }
    const R toggle{selectorsX - 60, 5, 52, tabHeight};
    const R search{toggle.getX() - 158, 5, 150, tabHeight};
    main.place ("TableBrowserViewToggleButton", "TablesBrowser", toggle, lampSwitch ("Tree", 52, tabHeight));
    main.place ("TablesBrowserSearchBox", "TablesBrowser", search);
    // A text button without text: the panel draws its cross.
    const R close{browser.getWidth() - 20, 5, tabWidth, tabHeight};
    main.place ("TablesBrowserCloseButton", "TablesBrowser", close);
    add (SkinPanelPainter::panel ("Images/tables_browser.png", browser.getWidth(), browser.getHeight(),
                                  "Wavetables and samples", fonts, [=] (juce::Graphics& g) {
                                      SkinPanelPainter::well (g, search.toFloat().expanded (1.0f));
                                      const auto cross = close.toFloat().withSizeKeepingCentre (7.0f, 7.0f);
                                      g.setColour (SkinPalette::caption);
                                      g.drawLine ({cross.getTopLeft(), cross.getBottomRight()}, 1.5f);
                                      g.drawLine ({cross.getBottomLeft(), cross.getTopRight()}, 1.5f);
                                  }));
}
