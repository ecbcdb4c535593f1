#pragma once

#include "gui/widgets/RyxLookAndFeel.h"

/** The eight font slots of RyxLookAndFeel, by the skin font key that fills each. */
namespace RyxLookFontSlots
{
struct Slot
{
    const char* skinKey;
    juce::Font RyxLookAndFeel::*font;
};

// clang-format off
inline const Slot slots[] = {
    {"labelFont",           &RyxLookAndFeel::labelFont},           // PF Tempesta Five 8: labels
    {"comboBoxFont",        &RyxLookAndFeel::comboBoxFont},        // PF Tempesta Five 8: text buttons, combo boxes
    {"popupMenuFont",       &RyxLookAndFeel::popupMenuFont},       // default font: menu items and headers
    {"chordNameFont",       &RyxLookAndFeel::chordNameFont},       // default font: chord name labels
    {"sendsFxsTextFont",    &RyxLookAndFeel::sendsFxsTextFont},    // default font: send knob labels
    {"presetsBrowsersFont", &RyxLookAndFeel::presetsBrowsersFont}, // default font: file-browser rows
    {"presetButtonFont",    &RyxLookAndFeel::presetButtonFont},    // default font: the preset button
    {"oscSamplerTitleFont", &RyxLookAndFeel::oscSamplerTitleFont}, // Virelo Future 14: browsers, table headers
};
// clang-format on
} // namespace RyxLookFontSlots
