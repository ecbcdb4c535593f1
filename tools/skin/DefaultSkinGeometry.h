#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the sections of the "Default" editor lie, in 1x pixels on an 8-pixel grid. The editor's
    background draws them; the layouts place each section's panel inside it. */
namespace DefaultSkinGeometry
{
using R = juce::Rectangle<int>;

// clang-format off
inline const R header    {   0,   0, 1104,  48 };
inline const R presetBar { 176,   8,  440,  32 };
inline const R cmdPanel  { 624,   8,  144,  32 };
inline const R status    { 776,   8,  152,  32 }; // chord name above, control info below

inline const R oscillator { 8,  56, 360, 248 };
inline const R sampler    { 8, 312, 360, 200 };
inline const R lfo        { 8, 520, 360, 168 };

inline const R filter     { 376,  56, 352, 208 };
inline const R display    { 376, 272, 352, 240 }; // the LCD: page tabs, then the page area
inline const R page       { 376, 292, 352, 220 }; // where the display's pages lie
inline const R deviceStack{ 376,  56, 720, 456 }; // the arpeggiator and chord pages, over the right columns

inline const R ampEnv     { 736,  56, 360, 104 };
inline const R filterEnv  { 736, 168, 360, 104 };
inline const R modEnv     { 736, 280, 360, 104 };
inline const R gEnv       { 736, 392, 360, 120 };

inline const R play       { 376, 520, 232, 168 };
inline const R macros     { 616, 520, 176,  76 };
inline const R master     { 800, 520, 176,  76 };
inline const R output     { 984, 520, 112,  76 };
inline const R keys       { 616, 604, 480,  80 }; // clear of the editor's version line below it
// clang-format on

/** One device page of the stack (the stack holds two, each 0.482 of its height). */
inline constexpr int arpPageWidth = 720, arpPageHeight = 220;

/** A device page's close button where its frame keeps it: the top right tenth of the page's
    width, a quarter of that deep. Its face sits at the right end, beside the on switch. */
inline const R deviceCloseArea{arpPageWidth - 72, 0, 72, 18};
inline const R deviceClose{arpPageWidth - 20, 4, 16, 14};

/** The panel inside a section: below its title band, 8 pixels in from its edges. */
inline R content (R section)
{
    return section.withTrimmedTop (24).reduced (8, 0).withTrimmedBottom (8);
}

/** The selector tabs sit at the right end of a section's title band. */
inline R bandSlot (R section, int indexFromRight, int width = 20)
{
    return {section.getRight() - 8 - width - indexFromRight * (width + 2), section.getY() + 3, width, 14};
}
} // namespace DefaultSkinGeometry
