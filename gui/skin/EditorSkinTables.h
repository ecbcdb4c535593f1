/*
 * Pairs each skin setting a layout can name with the EditorSkin member it fills, held as pointers
 * to members, so EditorSkin reads and applies every setting in a loop. Entries seeds its name
 * lookup from these keys. readColours and readFonts write through this->*field, applyColours
 * copies the colour fields onto a look-and-feel by id, and the folder tags pick the four
 * sub-folder entries.
 */
#pragma once

#include "gui/skin/EditorSkin.h"

/** The constant tables of the editor skin: colour keys with their defaults in the order a layout
    file is read, the colour ids they are set under, and the font keys. */
namespace EditorSkinTables
{
using ColourField = juce::Colour EditorSkin::*;
using FontField = juce::Font EditorSkin::*;

// One colour a layout can set: an entry's "name" attribute is matched against key
// case-sensitively, and only the first entry of that name counts.
struct ColourKey
{
    const char* key;
    // Written to the field before the layout is consulted, so a skin without the entry, or whose
    // entry has no "colour" attribute, ends up with this value.
    juce::uint32 defaultArgb;
    ColourField field;
};

// applyColours sets each field's value under its id. A field may appear more than once, as
// knobsTextColour does, and a field left out, such as macrosKnobsTextColour, reaches no
// look-and-feel.
struct ColourId
{
    ColourField field;
    int colourId;
};

// A font a layout can set. In high-resolution mode readFonts looks for key followed by "@2" first,
// then the plain key. With neither, the field keeps its earlier value, which for five fields comes
// from the two skin fonts.
struct FontKey
{
    const char* key;
    // Filled by EditorSkin::loadFont from the entry's "source" and its "height" (10 when absent),
    // so an unusable file still yields a default font at that height.
    FontField field;
};

// clang-format off
/** Read in this order; "macrosKnobsTextColour" comes last and defaults to "knobsTextColour".
    "graphCountourColour" is spelled as stored skins spell it. */
inline constexpr ColourKey colourKeys[] = {
    { "knobsTextColour",           0xFFCCCCCC, &EditorSkin::knobsTextColour },
    { "menuHighlightColour",       0xFF407382, &EditorSkin::menuHighlightColour },
    { "wavetableWaveformColour",   0xFFF5F5F5, &EditorSkin::wavetableWaveformColour },
    { "samplerWaveformColour",     0xFFF5F5F5, &EditorSkin::samplerWaveformColour },
    { "lfoWaveformColour",         0xFFF5F5F5, &EditorSkin::lfoWaveformColour },
    { "samplerMarkersColour",      0xFF68C6E5, &EditorSkin::samplerMarkersColour },
    { "samplerPlayheadColour",     0xFFFFC0CB, &EditorSkin::samplerPlayheadColour },
    { "genvColour",                0xFF838C99, &EditorSkin::genvColour },
    { "genvSelectedColour",        0xFFFFFFFF, &EditorSkin::genvSelectedColour },
    { "bigGenvColour",             0xFF838C99, &EditorSkin::bigGenvColour },
    { "bigGenvSelectedColour",     0xFFFFFFFF, &EditorSkin::bigGenvSelectedColour },
    { "masterMeterColour",         0xFFF5F5F5, &EditorSkin::masterMeterColour },
    { "eqBand1Colour",             0xFFF5F5F5, &EditorSkin::eqBand1Colour },
    { "eqBand2Colour",             0xFFF5F5F5, &EditorSkin::eqBand2Colour },
    { "eqBand3Colour",             0xFFF5F5F5, &EditorSkin::eqBand3Colour },
    { "eqBand4Colour",             0xFFF5F5F5, &EditorSkin::eqBand4Colour },
    { "gridLinesColour",           0x1AFFFFFF, &EditorSkin::gridLinesColour },
    { "gridCenterLineColour",      0x4CFFFFFF, &EditorSkin::gridCenterLineColour },
    { "graphCountourColour",       0xFFF5F5F5, &EditorSkin::graphCountourColour },
    { "graphFillColour",           0x33F5F5F5, &EditorSkin::graphFillColour },
    { "graphLabelsColour",         0xFFF5F5F5, &EditorSkin::graphLabelsColour },
    { "fxTabBorderColour",         0xFFD3D3D3, &EditorSkin::fxTabBorderColour },
    { "scrollBarColour",           0xFFFFFFFF, &EditorSkin::scrollBarColour },
    { "sendsFxsTextColour",        0xFFFFFFFF, &EditorSkin::sendsFxsTextColour },
    { "lcdTabsTextOnColour",       0xFFD3D3D3, &EditorSkin::lcdTabsTextOnColour },
    { "lcdTabsTextOffColour",      0xFF969696, &EditorSkin::lcdTabsTextOffColour },
    { "infoLabelColour",           0xFFD3D3D3, &EditorSkin::infoLabelColour },
    { "waveformNameOnColour",      0xFFD3D3D3, &EditorSkin::waveformNameOnColour },
    { "waveformNameOffColour",     0xFF969696, &EditorSkin::waveformNameOffColour },
    { "selectedRowColour",         0xFFC4C4C4, &EditorSkin::selectedRowColour },
    { "selectedRowTextColour",     0xFF202C39, &EditorSkin::selectedRowTextColour },
    { "rowTextColour",             0xFFDEDEDE, &EditorSkin::rowTextColour },
    { "comboBoxTextColour",        0xFFFFFFFF, &EditorSkin::comboBoxTextColour },
    { "portamentoTextColour",      0xFFFFFFFF, &EditorSkin::portamentoTextColour },
    { "presetButtonTextOffColour", 0xFFBFBFBF, &EditorSkin::presetButtonTextOffColour },
    { "presetButtonTextOnColour",  0xFFDFDFDF, &EditorSkin::presetButtonTextOnColour },
    { "modSlidersTextColour",      0xFFFFFFFF, &EditorSkin::modSlidersTextColour },
    { "modSlidersBackgroundColour", 0xFF808080, &EditorSkin::modSlidersBackgroundColour },
    { "modSlidersTrackColour",     0xFFFFFFFF, &EditorSkin::modSlidersTrackColour },
};

// Read after the colourKeys loop: it starts from knobsTextColour's final value, and only a
// "colour" attribute on its own entry replaces it. Entries seeds this name separately; without
// that, named() would never find it.
inline constexpr const char* macrosKnobsTextColourKey = "macrosKnobsTextColour";

/** The ids each colour is set under on a look-and-feel, in this order; the unnamed ones are the
    system's own ids, looked up by the panels that draw with them. */
inline constexpr ColourId colourIds[] = {
    { &EditorSkin::knobsTextColour,            0x01001400 }, // juce::Slider::textBoxTextColourId
    { &EditorSkin::knobsTextColour,            0x01000284 }, // juce::Label::textWhenEditingColourId
    { &EditorSkin::menuHighlightColour,        0x01000900 }, // juce::PopupMenu::highlightedBackgroundColourId
    { &EditorSkin::lfoWaveformColour,          0x01036921 },
    { &EditorSkin::wavetableWaveformColour,    0x10365234 },
    { &EditorSkin::samplerWaveformColour,      0x01036987 },
    { &EditorSkin::samplerMarkersColour,       0x10365826 },
    { &EditorSkin::samplerPlayheadColour,      0x10365827 },
    { &EditorSkin::genvColour,                 0x14928826 },
    { &EditorSkin::genvSelectedColour,         0x14928827 },
    { &EditorSkin::masterMeterColour,          0x0A8EFC41 },
    { &EditorSkin::eqBand1Colour,              0x01036582 },
    { &EditorSkin::eqBand2Colour,              0x01036583 },
    { &EditorSkin::eqBand3Colour,              0x01036584 },
    { &EditorSkin::eqBand4Colour,              0x01036585 },
    { &EditorSkin::gridLinesColour,            0x01036586 },
    { &EditorSkin::gridCenterLineColour,       0x01036587 },
    { &EditorSkin::graphCountourColour,        0x01036588 },
    { &EditorSkin::graphFillColour,            0x01036589 },
    { &EditorSkin::graphLabelsColour,          0x0103658A },
    { &EditorSkin::fxTabBorderColour,          0x01005812 }, // juce::TabbedButtonBar::tabOutlineColourId
    { &EditorSkin::scrollBarColour,            0x01000400 }, // juce::ScrollBar::thumbColourId
    { &EditorSkin::sendsFxsTextColour,         0x08882230 },
    { &EditorSkin::lcdTabsTextOnColour,        0x08882231 },
    { &EditorSkin::lcdTabsTextOffColour,       0x08882232 },
    { &EditorSkin::infoLabelColour,            0x08882233 },
    { &EditorSkin::waveformNameOnColour,       0x08882234 },
    { &EditorSkin::waveformNameOffColour,      0x08882235 },
    { &EditorSkin::selectedRowColour,          0x08882236 },
    { &EditorSkin::selectedRowTextColour,      0x08882237 },
    { &EditorSkin::rowTextColour,              0x08882238 },
    { &EditorSkin::comboBoxTextColour,         0x01000A00 }, // juce::ComboBox::textColourId
    { &EditorSkin::presetButtonTextOnColour,   0x08882239 },
    { &EditorSkin::presetButtonTextOffColour,  0x0888223A },
    { &EditorSkin::portamentoTextColour,       0x01998833 },
    { &EditorSkin::modSlidersBackgroundColour, 0x0123984E },
    { &EditorSkin::modSlidersTrackColour,      0x0123984F },
    { &EditorSkin::modSlidersTextColour,       0x01239850 },
};

/** Read in this order; each also has a "@2" entry that high-resolution mode prefers. */
inline constexpr FontKey fontKeys[] = {
    { "comboBoxFont",        &EditorSkin::comboBoxFont },
    { "popupMenuFont",       &EditorSkin::popupMenuFont },
    { "labelFont",           &EditorSkin::labelFont },
    { "chordNameFont",       &EditorSkin::chordNameFont },
    { "eqFont",              &EditorSkin::eqFont },
    { "arpFont",             &EditorSkin::arpFont },
    { "oscSamplerTitleFont", &EditorSkin::oscSamplerTitleFont },
    { "presetsBrowsersFont", &EditorSkin::presetsBrowsersFont },
    { "portamentoFont",      &EditorSkin::portamentoFont },
    { "sendsFxsTextFont",    &EditorSkin::sendsFxsTextFont },
    { "presetButtonFont",    &EditorSkin::presetButtonFont },
};
// clang-format on

/** The two font files a skin brings, relative to its folder; the defaults of five font keys. */
inline constexpr const char* futureFontFile = "./Fonts/Virelo Future.ttf";
// Used only outside high-resolution mode, where it becomes the base at height 10 for
// presetButtonFont, sendsFxsTextFont, eqFont and arpFont. Otherwise those use the future font,
// which oscSamplerTitleFont always uses, at 13.
inline constexpr const char* tempestaFontFile = "./Fonts/pf_tempesta_five.ttf";

// Index i fills the same slot of readFolders' cmdFolder, fxFolder, arpFolder, oscMixerFolder list,
// so reordering swaps which folder a tag sets. Each tag is matched against element tag names,
// ignoring case, and the first match is kept.
inline constexpr const char* folderTags[] = {"cmdFolder", "fxFolder", "arpFolder", "oscMixer"};
} // namespace EditorSkinTables
