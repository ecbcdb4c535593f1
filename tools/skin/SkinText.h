#pragma once

#include <juce_graphics/juce_graphics.h>

/** Text placed on whole pixels: the caption font is a pixel font, sharp only when its glyphs start
    on a pixel and its baseline lies on one. Horizontal and vertical centring round down. */
namespace SkinText
{
void draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, const juce::Font& font,
           juce::Justification justification = juce::Justification::centred);
} // namespace SkinText
