#pragma once

#include <juce_core/juce_core.h>

/** How a skin's layout file spells its values. Every reader of a layout file goes through these,
    so a colour, a position or a flag reads the same wherever it is written. */
namespace SkinValueText
{
/** The editor's size at 100 % that layouts are written for: the Default skin's background. */
inline constexpr int designWidth = 1104;
inline constexpr int designHeight = 696;
/** How many times the design size a layout's positions and sizes, and a skin's background at
    100 %, may reach along their axis; beyond that a component could take gigabytes to draw. */
inline constexpr int maxDesignFactor = 2;

/** ARGB from hexadecimal text: every hex digit shifts the value left by four bits, every other
    character is skipped, so only the last eight digits count ("ff407382", "#ff-40-73-82").
    Six digits leave alpha at 0; empty text gives 0. */
juce::uint32 parseColour (const juce::String& text);

/** An integer as C's atoi reads one (leading blanks, a sign, digits; no digits gives 0), limited
    to +-1000000 so that scaling it can never overflow. */
int parseInt (const juce::String& text);

/** True when the first non-blank character is 1, t, T, y or Y. */
bool parseBool (const juce::String& text);

/** A UI scale safe to multiply with: anything not finite or not above 0 counts as 1. */
float validScale (float uiScale);

/** Whether a value of a layout lies within maxDesignFactor times the design size of its axis
    (designWidth for positions, widths and offsets along x), either way from 0. */
bool fitsDesign (int value, int designSide);

/** The value held to that range. */
int limitedToDesign (int value, int designSide);

/** v x scale, to the nearest integer with halves going to the even neighbour. */
int scaled (int value, float uiScale);
} // namespace SkinValueText
