#pragma once

#include <juce_graphics/juce_graphics.h>

/** The two typefaces the skin draws its texts with and ships in its Fonts folder: "Virelo Future"
    for titles and "PF Tempesta Five", a five-pixel font that is crisp at height 8 (and 16 at "@2"),
    for captions. */
class SkinTypefaces
{
public:
    /** Loads both fonts from their TrueType files; isValid() tells whether both loaded. */
    SkinTypefaces (const juce::File& futureFile, const juce::File& tempestaFile);

    bool isValid() const;

    juce::Font title (float height) const;
    juce::Font caption (float height = captionHeight) const;

    /** The caption font's size: one font pixel per screen pixel. */
    static constexpr float captionHeight = 8.0f;

    juce::File futureFile, tempestaFile;

private:
    juce::Typeface::Ptr future, tempesta;
};
