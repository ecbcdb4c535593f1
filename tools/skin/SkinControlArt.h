#pragma once

#include "SkinArt.h"
#include "SkinTypefaces.h"

/** The skin's knobs, switches and buttons, drawn in the formats the widgets read:

    - knob strips: square frames from top to bottom, minimum first, with a second column drawn
      disabled (the layout says "hasDisabledImages");
    - switches and buttons: two frames, off (or up) above on (or down).

    Sizes are 1x pixels; every art is also drawn at twice the pixels for its "@2" file. */
namespace SkinControlArt
{
inline constexpr int knobFrames = 128;

enum class KnobRange
{
    unipolar, // the value arc grows from the minimum
    bipolar // the value arc grows from the centre (pan, gain around 0 dB)
};

SkinArt knobStrip (const juce::String& file, int size, KnobRange range);

/** One knob frame into the area: value 0..1; a disabled knob shows a grey arc. */
void drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float value, KnobRange range, bool enabled);

/** A switch with a lamp and its caption; lit in the accent colour when on. */
SkinArt lampSwitch (const juce::String& file, int width, int height, const juce::String& caption,
                    const SkinTypefaces& fonts);

/** A small tab of a section selector ("1", "2", ...): filled with the accent colour when chosen. */
SkinArt selectorTab (const juce::String& file, int width, int height, const juce::String& caption,
                     const SkinTypefaces& fonts);

/** A push button with a caption; the lower frame shows it pressed. */
SkinArt pushButton (const juce::String& file, int width, int height, const juce::String& caption,
                    const SkinTypefaces& fonts);

enum class Icon
{
    menu, // three lines: opens a menu
    close, // a cross
    expand, // two arrows apart: shows more
    left, // a triangle pointing left: one back
    right, // a triangle pointing right: one on
    minus, // one less
    plus // one more
};

/** A push button (or a switch) drawn as an icon. */
SkinArt iconButton (const juce::String& file, int width, int height, Icon icon);

} // namespace SkinControlArt
