/*
 * Builds the plug-in's two embedded typefaces from their TrueType byte arrays when the shared
 * holder is constructed.
 */
#include "gui/widgets/EmbeddedFonts.h"

#include "RyxFontData.h"

namespace
{
juce::Font fontFromData (const char* data, int size)
{
    return juce::Font (juce::Typeface::createSystemTypefaceFor (data, (size_t) size));
}
} // namespace

EmbeddedFonts::EmbeddedFonts()
    : futureFont (fontFromData (RyxFontData::VireloFuture_ttf, RyxFontData::VireloFuture_ttfSize)),
      tempestaFont (fontFromData (RyxFontData::PFTempestaFive_ttf, RyxFontData::PFTempestaFive_ttfSize))
{
}
