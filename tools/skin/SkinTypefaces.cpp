/*
 * Loads both typefaces when constructed. Each accessor falls back to a default font, bold for
 * titles, when its typeface did not load, so a font is always returned while isValid reports the
 * failure.
 */
#include "SkinTypefaces.h"

namespace
{
juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;
    // An unreadable or empty file gives nullptr.
    if (!file.loadFileAsData (data) || data.getSize() == 0)
        return nullptr;
    auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    // A typeface that loads without a name is also rejected.
    return typeface != nullptr && typeface->getName().isNotEmpty() ? typeface : nullptr;
}
} // namespace

SkinTypefaces::SkinTypefaces (const juce::File& future_, const juce::File& tempesta_)
    : futureFile (future_), tempestaFile (tempesta_), future (loadTypeface (future_)),
      tempesta (loadTypeface (tempesta_))
{
}

bool SkinTypefaces::isValid() const
{
    return future != nullptr && tempesta != nullptr;
}

juce::Font SkinTypefaces::title (float height) const
{
    return future != nullptr ? juce::Font (future).withHeight (height)
                             : juce::Font (height, juce::Font::bold);
}

juce::Font SkinTypefaces::caption (float height) const
{
    return tempesta != nullptr ? juce::Font (tempesta).withHeight (height) : juce::Font (height);
}
