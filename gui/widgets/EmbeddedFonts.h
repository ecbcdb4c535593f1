#pragma once

#include <juce_graphics/juce_graphics.h>

/** The two typefaces built into the plug-in, made once per process from the embedded TrueType
    data and shared through juce::SharedResourcePointer<EmbeddedFonts>. Copies of the fonts share
    the typeface and keep it alive after the last holder has gone. Message thread in practice;
    acquiring and releasing the holder is safe from any thread. */
struct EmbeddedFonts
{
    EmbeddedFonts();

    /** "Virelo Future", Regular, height 14. */
    juce::Font futureFont;
    /** "PF Tempesta Five", Regular, height 14: a pixel font, crisp at height 8. */
    juce::Font tempestaFont;
};
