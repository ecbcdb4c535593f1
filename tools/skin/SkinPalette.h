#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

/** The colours of the "Default" skin: a near-black ground, lighter panels, one accent (cyan) and
    text that keeps at least 4.5 : 1 against whatever it is written on. Everything the skin maker
    draws and every colour entry it writes comes from here. */
namespace SkinPalette
{
// clang-format off
inline const juce::Colour ground      { 0xFF0F1114 }; // the editor behind the sections
inline const juce::Colour header      { 0xFF171A1F };
inline const juce::Colour panel       { 0xFF1B1E24 }; // section faces
inline const juce::Colour panelTitle  { 0xFF22262D }; // the title band of a section
inline const juce::Colour panelEdge   { 0xFF2D323B };
inline const juce::Colour well        { 0xFF0A0B0E }; // displays, meters, slots: sunk into the panel
inline const juce::Colour wellEdge    { 0xFF30353E }; // the lit lower edge of a well

inline const juce::Colour accent      { 0xFF3CC8D8 }; // the one accent: values, lit switches, focus
inline const juce::Colour accentDim   { 0xFF1F5F68 };

inline const juce::Colour title       { 0xFFE8EBEF }; // section titles
inline const juce::Colour text        { 0xFFD6DAE0 }; // values and names
inline const juce::Colour caption     { 0xFFA7AEB8 }; // captions under controls
inline const juce::Colour dim         { 0xFF8C949F }; // switched-off texts
inline const juce::Colour onAccent    { 0xFF0B1215 }; // text on an accent fill

inline const juce::Colour knobFace    { 0xFF353B45 };
inline const juce::Colour knobShade   { 0xFF22262D };
inline const juce::Colour knobRim     { 0xFF4D5561 };
inline const juce::Colour track       { 0xFF2F353E }; // the unlit part of a value arc or a groove
inline const juce::Colour pointer     { 0xFFF2F4F7 };
inline const juce::Colour disabled    { 0xFF5C636D }; // value arcs of disabled knobs

inline const juce::Colour buttonFace  { 0xFF272B33 };
inline const juce::Colour buttonEdge  { 0xFF3A404A };
inline const juce::Colour buttonDown  { 0xFF1E2227 };

inline const juce::Colour ivory       { 0xFFE9EBEE }; // white keys
inline const juce::Colour ivoryShade  { 0xFFC9CDD3 };
inline const juce::Colour ebony       { 0xFF24272C }; // black keys
inline const juce::Colour ebonyShade  { 0xFF121417 };

inline const juce::Colour selectedRow { 0xFF2A6D76 }; // browser rows: the accent darkened for text
// clang-format on

/** The contrast ratio of two colours as accessibility guidelines define it (1 to 21), alpha ignored. */
inline double contrastRatio (juce::Colour a, juce::Colour b)
{
    const auto luminance = [] (juce::Colour c) {
        const auto channel = [] (juce::uint8 v) {
            const auto s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) +
               0.0722 * channel (c.getBlue());
    };
    const auto la = luminance (a), lb = luminance (b);
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}
} // namespace SkinPalette
