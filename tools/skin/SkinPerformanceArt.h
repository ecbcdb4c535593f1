#pragma once

#include "SkinArt.h"

/** The skin's playing surface, in the formats the widgets read:

    - wheels: 154 frames from top to bottom, minimum first;
    - thumbs: one picture that a linear slider moves along its track;
    - keys: two frames, the key up above the key down; white keys are stretched over their key,
      black keys keep their frame height.

    Sizes are 1x pixels; every art is also drawn at twice the pixels for its "@2" file. */
namespace SkinPerformanceArt
{
inline constexpr int wheelFrames = 154;

/** A pitch or modulation wheel in its slot; a centred wheel marks its rest position. */
SkinArt wheelStrip (const juce::String& file, int width, int height, bool centred);

/** The cap of a vertical fader. */
SkinArt faderThumb (const juce::String& file, int width, int height);

/** The marker of a horizontal bar (a pan position). */
SkinArt barThumb (const juce::String& file, int width, int height);

/** The files of the twelve key images: three black keys (left, centre and right of their group),
    the seven white keys A to G, and the first and the last key with rounded outer corners. */
struct KeyFiles
{
    juce::String blackLeft, blackCenter, blackRight;
    juce::String white[7];
    juce::String first, last;
};

SkinArtList keys (const KeyFiles& files, int whiteWidth, int whiteHeight, int blackWidth, int blackHeight);
} // namespace SkinPerformanceArt
