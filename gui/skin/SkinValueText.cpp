/*
 * Reads layout values loosely and never fails. Text that a parser cannot understand yields 0 or
 * false. The placement helpers hold values to the design range before scaling them.
 */
#include "gui/skin/SkinValueText.h"

#include <cmath>
#include <cstdlib>

namespace SkinValueText
{
namespace
{
// Each digit step is clamped to this limit, so value * 10 stays far inside int64 however long the
// digit run is.
constexpr juce::int64 intLimit = 1000000;
} // namespace

juce::uint32 parseColour (const juce::String& text)
{
    juce::uint32 value = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (*p);
        if (digit >= 0)
            value = (value << 4) | (juce::uint32) digit; // the 32-bit shift keeps the last eight digits
    }
    return value;
}

int parseInt (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (!p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;
    // Only one sign is taken. "--5" reads 0, because the second '-' is not a digit.
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    juce::int64 value = 0;
    for (; juce::CharacterFunctions::isDigit (*p); ++p)
        value = juce::jmin (intLimit, value * 10 + (*p - '0'));

    return (int) (negative ? -value : value);
}

bool parseBool (const juce::String& text)
{
    // Empty or all-blank text gives the terminating 0 here, so it reads false.
    const auto first = text.trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

float validScale (float uiScale)
{
    return std::isfinite (uiScale) && uiScale > 0.0f ? uiScale : 1.0f;
}

bool fitsDesign (int value, int designSide)
{
    // The value is widened first so that abs cannot overflow on the most negative int. Along x,
    // 2208 fits and 2209 does not.
    return std::abs ((juce::int64) value) <= (juce::int64) maxDesignFactor * designSide;
}

int limitedToDesign (int value, int designSide)
{
    // Along y the limit is 2 * 696 = 1392, so -5000 becomes -1392.
    const auto limit = maxDesignFactor * designSide;
    return juce::jlimit (-limit, limit, value);
}

int scaled (int value, float uiScale)
{
    // juce::roundToInt rounds halves to even through the floating-point "magic number" trick.
    return juce::roundToInt ((float) value * validScale (uiScale));
}
} // namespace SkinValueText
