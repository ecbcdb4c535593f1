/*
 * Lays out the main editor: the header, each section's container and its selector tabs, then the
 * play, macro, master EQ and output controls, the keyboard and the effect display, all under the
 * RyxEditor parent or under one of its children. It then registers the editor background as drawn
 * art under the same file name set as main.background. The painter draws the ground, the header,
 * the wells and the section frames, and it hands main itself to SkinPanelPainter::wells and
 * captions, so the captions and inset flags set on placements here shape that image too.
 */
#include "DefaultSkin.h"

#include "DefaultSkinGeometry.h"
#include "DefaultSkinImages.h"
#include "SkinPalette.h"
#include "SkinPanelPainter.h"

namespace
{
using namespace DefaultSkinGeometry;
using Side = SkinPlacement::CaptionSide;

// This is the parent name for every top-level placement and the name the background painter passes
// when it reads main's placements.
constexpr const char* editor = "RyxEditor";
constexpr const char* editorBackground = "Images/editor.png";

// One panel frame that the background painter draws with its title.
struct Section
{
    R area;
    const char* title;
};

// clang-format off
const Section sections[] = {
    { oscillator, "Oscillator" }, { sampler, "Sampler" },     { lfo, "LFO" },
    { filter, "Filter" },
    { ampEnv, "Amp envelope" },   { filterEnv, "Filter envelope" }, { modEnv, "Mod envelope" }, { gEnv, "G-Env" },
    { play, "Play" },             { macros, "Macros" },       { master, "Master EQ" },  { output, "Output" },
    { keys, "" },
};
// clang-format on

/** A section selector: tabs "1", "2", ... at the right end of the band, an optional button after them. */
void placeSelector (SkinLayout& layout, R section, const juce::String& base, int count, int firstSlot = 0)
{
    // Tab 1 gets the highest slot. For example, with count 3 and firstSlot 1, oscButton1 goes to
    // slot 3, oscButton2 to slot 2 and oscButton3 to slot 1, which leaves slot 0 for a menu or
    // expand button.
    for (int i = 0; i < count; ++i)
        layout.place (base + juce::String (i + 1), editor, bandSlot (section, firstSlot + count - 1 - i),
                      DefaultSkinImages::tab[i]);
}
} // namespace

void DefaultSkin::addEditor (const SkinTypefaces& fonts)
{
    using namespace DefaultSkinImages;
    // This is the file name that the drawn art at the end of addEditor is registered under.
    main.background = editorBackground;

    // The header: the preset bar, the chord-memory panel, a small status display.
    main.place ("PresetBarComponent", editor, presetBar).container = true;
    main.place ("RyxCmdFrontPanelComponent", editor, cmdPanel).container = true;
    // The status area, inset by 6 px and 2 px, holds two parts: the chord name in its top 14 px
    // and the control info label in the rest.
    main.place ("cmdChordNameLabel", editor, status.reduced (6, 2).withHeight (14)).textColour = "ffe8ebef";
    main.place ("controlInfoLabel", editor, status.reduced (6, 2).withTrimmedTop (14));

    // The sections whose panels bring their own controls; the selectors in their title bands.
    main.place ("RyxWavetableOscComponent", editor, content (oscillator)).container = true;
    // The slots are 3, 2 and 1, with the menu button in slot 0.
    placeSelector (main, oscillator, "oscButton", 3, 1);
    main.place ("wavetableMenuButton", editor, bandSlot (oscillator, 0), menuButton);

    main.place ("RyxSamplerOscComponent", editor, content (sampler)).container = true;
    placeSelector (main, sampler, "samplerOscButton", 3, 1);
    main.place ("samplerMenuButton", editor, bandSlot (sampler, 0), menuButton);

    main.place ("RyxLfoComponent", editor, content (lfo)).container = true;
    placeSelector (main, lfo, "lfoButton", 3);
    main.place ("RyxFiltersComponent", editor, content (filter)).container = true;

    main.place ("AmpEnv", editor, content (ampEnv)).container = true;
    main.place ("FiltEnv", editor, content (filterEnv)).container = true;
    main.place ("ModEnv", editor, content (modEnv)).container = true;
    // Four tabs use the whole tab set, starting from slot 0 because there is no extra button here.
    placeSelector (main, modEnv, "ModEnvButton", 4);
    main.place ("GEnv", editor, content (gEnv)).container = true;
    placeSelector (main, gEnv, "GEnvButton", 3, 1);
    main.place ("showGenvEditorButton", editor, bandSlot (gEnv, 0), expandButton);

    // Play: wheels, play-mode switches, voices, glide and bend range.
    main.place ("RyxPortamentoComponent", editor, content (play));
    // The placements below are positioned relative to the portamento component, not the editor.
    const auto portamento = "RyxPortamentoComponent";
    main.place ("pitchWheel", portamento, {8, 0, wheelWidth, wheelHeight}, pitchWheel).caption = "Pitch";
    main.place ("modWheel", portamento, {36, 0, wheelWidth, wheelHeight}, modWheel).caption = "Mod";
    main.place ("legatoButton", portamento, {72, 0, 56, 16}, lampSwitch ("Legato", 56, 16));
    main.place ("slideButton", portamento, {72, 22, 56, 16}, lampSwitch ("Slide", 56, 16));
    main.place ("monoButton", portamento, {72, 44, 56, 16}, lampSwitch ("Mono", 56, 16));
    // The glide time is a number dragged on its text.
    auto& glide = main.place ("portamentoKnob", portamento, {144, 12, 64, 10});
    glide.caption = "Glide";
    glide.captionSide = Side::above;
    glide.inset = true;
    auto& poly = main.place ("polyKnob", portamento, {86, 84, 28, 28}, knob28);
    poly.hasDisabledImages = true;
    poly.caption = "Poly";
    auto& bend = main.place ("bendRangeKnob", portamento, {162, 84, 28, 28}, knob28);
    bend.hasDisabledImages = true;
    bend.caption = "Bend";

    // Macros: four knobs named by the labels under them.
    main.place ("MacrosComponent", editor, macros);
    for (int i = 0; i < 4; ++i)
    {
        const auto n = juce::String (i + 1);
        // The knobs are 40 px apart. Each 40 px label starts 6 px left of its 28 px knob, so both
        // are centred on the same line: for i = 0, 14 + 14 = 28 = 8 + 20.
        auto& knob = main.place ("macroKnob" + n, "MacrosComponent", {14 + i * 40, 26, 28, 28}, knob28);
        knob.hasDisabledImages = true;
        // The knob takes its name from the label placed next, instead of from a fixed caption.
        knob.labelledBy = "macroNameLabel" + n;
        main.place ("macroNameLabel" + n, "MacrosComponent", {8 + i * 40, 56, 40, 20});
    }

    // Master EQ: four band gains around 0 dB, bypass and the button that opens the EQ page.
    main.place ("MasterComponent", editor, master);
    const char* bands[] = {"Low", "Lo mid", "Hi mid", "High"};
    for (int i = 0; i < 4; ++i)
    {
        // The bipolar strip matches gains that sit around 0 dB. The band captions come from bands
        // in the same order as eqKnob1 to eqKnob4.
        auto& knob = main.place ("eqKnob" + juce::String (i + 1), "MasterComponent",
                                 {14 + i * 40, 28, 28, 28}, knob28Bipolar);
        knob.hasDisabledImages = true;
        knob.caption = bands[i];
    }
    main.place ("masterBypassEQButton", "MasterComponent", {92, 3, 48, 14}, lampSwitch ("Bypass", 48, 14));
    main.place ("masterEditEQButton", "MasterComponent", {144, 3, 24, 14}, pushButton ("Edit", 24, 14));

    // Output: level, the two meters in their well, the voice count.
    auto& level = main.place ("outGainFader", editor, {992, 548, 32, 32}, knob32);
    level.hasDisabledImages = true;
    level.caption = "Level";
    // The two 6 px meters sit 2 px apart, at x 1035 and 1043.
    main.place ("masterMeterL", editor, {1035, 546, 6, 44}).inset = true;
    main.place ("masterMeterR", editor, {1043, 546, 6, 44}).inset = true;
    auto& voices = main.place ("voiceCountLabel", editor, {1056, 562, 34, 14});
    voices.caption = "Voices";
    voices.captionSide = Side::above;
    voices.inset = true;

    // The keyboard: its key images set the key width (29 white keys from C2 to C6).
    auto& keyboard =
        main.place ("keyboard", editor, keys.withSizeKeepingCentre (29 * whiteKeyWidth, whiteKeyHeight));
    keyboard.attributes.set ("blackKeyLeft", blackKeyLeft);
    keyboard.attributes.set ("blackKeyCenter", blackKeyCenter);
    keyboard.attributes.set ("blackKeyRight", blackKeyRight);
    for (int i = 0; i < 7; ++i)
        keyboard.attributes.set (juce::String ("whiteKey") +
                                     juce::String::charToString ((juce::juce_wchar) ('A' + i)),
                                 whiteKey[i]);
    keyboard.attributes.set ("firstKey", firstKey);
    keyboard.attributes.set ("lastKey", lastKey);

    // The display: page tabs on top, the effect chain with its insert and send tabs below.
    main.place ("lcd", editor, display);
    // The tab bar takes the top 20 px, and the inserts component takes the next 220 px, ending at
    // y 240 in the display.
    main.place ("topTabbedButtonBar", "lcd", {0, 0, display.getWidth(), 20});
    main.place ("insertsFxsTabbedComponent", "lcd", {0, 20, display.getWidth(), 220}).container = true;
    // The send buttons keep clear of the display's last pixels, which the equaliser page leaves open.
    main.place ("fxsTabButtonBar", "insertsFxsTabbedComponent", {0, 188, 228, 32});
    // The sends component covers y 20 to 208, the same area as the insert panel above the send tab
    // bar, so it overlays the inserts without hiding their tabs.
    auto& sends = main.place ("sendsFxs", "lcd", {0, 20, display.getWidth(), 188});
    sends.container = true;
    sends.overlay = true; // over the inserts, drawing its own face
    // Each send has a lamp 14 px left of its button, along the display's bottom edge.
    main.place ("send1OffOnLcdButton", "lcd", {230, 223, lampSize, lampSize}, lamp);
    main.place ("send1LcdButton", "lcd", {244, 220, 44, 18});
    main.place ("send2OffOnLcdButton", "lcd", {290, 223, lampSize, lampSize}, lamp);
    main.place ("send2LcdButton", "lcd", {304, 220, 44, 18});

    add (SkinArt::draw (
        editorBackground, SkinArt::Kind::picture, 1, width, height, [this, &fonts] (juce::Graphics& g) {
            // The ground gradient runs from slightly brighter at the top to the plain ground
            // colour at the image's bottom.
            g.setGradientFill (juce::ColourGradient (SkinPalette::ground.brighter (0.1f), 0.0f, 0.0f,
                                                     SkinPalette::ground, 0.0f, (float) height, false));
            g.fillAll();

            g.setGradientFill (juce::ColourGradient (SkinPalette::header.brighter (0.08f), 0.0f, 0.0f,
                                                     SkinPalette::header, 0.0f, (float) header.getBottom(),
                                                     false));
            g.fillRect (header);
            g.setColour (SkinPalette::panelEdge);
            // A 1 px panel-edge line on the header's bottom row separates the header from the
            // sections.
            g.fillRect (header.withTop (header.getBottom() - 1));

            SkinPanelPainter::logo (g, {16, 9, 72, 26}, 22.0f, fonts);
            SkinPanelPainter::caption (g, {96, 15, 72, 8}, "Wavetable", fonts, SkinPalette::caption,
                                       juce::Justification::centredLeft);
            SkinPanelPainter::caption (g, {96, 25, 72, 8}, "Sampler", fonts, SkinPalette::caption,
                                       juce::Justification::centredLeft);
            SkinPanelPainter::caption (g, {944, 20, 144, 8}, "Virelo Works", fonts, SkinPalette::dim,
                                       juce::Justification::centredRight);

            SkinPanelPainter::well (g, presetBar.toFloat());
            SkinPanelPainter::well (g, cmdPanel.toFloat());
            SkinPanelPainter::well (g, status.toFloat());

            // Every section in the table gets its frame and title, including the keys area.
            for (const auto& s : sections)
                SkinPanelPainter::section (g, s.area, s.title, fonts);

            SkinPanelPainter::well (g, display.toFloat(), 4.0f);
            SkinPanelPainter::well (
                g, keys.withSizeKeepingCentre (29 * whiteKeyWidth + 8, whiteKeyHeight + 6).toFloat());
            // These take main and the editor name, so they draw from the placements parented to
            // the editor, such as the inset glide and voice fields and the captions set above.
            SkinPanelPainter::wells (g, main, editor);
            SkinPanelPainter::captions (g, main, editor, fonts);
        }));
}
