/*
 * Parses version texts such as "2.1.0b3" into major, minor, patch and an optional beta number, and
 * orders them so that isOlder can compare two texts.
 */
#include "gui/update/VersionNumber.h"

#include <limits>
#include <tuple>

namespace
{
/** The leading integer of a text, as atoi reads it, held inside int's range. */
int leadingInteger (const juce::String& text)
{
    // Only a leading sign and digits are read, so "3rc" gives 3, and text with no digits gives 0;
    // "99999999999" is clamped to int's maximum.
    const auto value = text.trim().getLargeIntValue();
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(), value);
}
} // namespace

VersionNumber VersionNumber::parse (const juce::String& text)
{
    VersionNumber v;
    auto proper = text.trim();
    // The first 'b' or 'B' marks a beta: what follows is the beta number and what precedes it is
    // the release number, so "2.1.0b3" gives 2.1.0 beta 3.
    const auto b = text.indexOfIgnoreCase ("b");
    if (b >= 0)
    {
        v.isBeta = true;
        v.betaNumber = leadingInteger (text.substring (b + 1));
        proper = text.substring (0, b).trim();
    }

    juce::StringArray pieces;
    // Pieces beyond the third are ignored, and missing pieces keep their defaults.
    pieces.addTokens (proper, ".", "\"");
    int* const parts[] = {&v.major, &v.minor, &v.patch};
    for (int i = 0; i < 3 && i < pieces.size(); ++i)
        *parts[i] = leadingInteger (pieces[i]);
    return v;
}

bool VersionNumber::operator<(const VersionNumber& other) const
{
    // A release sorts above every beta of the same number.
    return std::make_tuple (major, minor, patch, !isBeta, betaNumber) <
           std::make_tuple (other.major, other.minor, other.patch, !other.isBeta, other.betaNumber);
}

bool VersionNumber::isOlder (const juce::String& a, const juce::String& b)
{
    // Texts that parse equal are never older, so isOlder(a, a) is false.
    return parse (a) < parse (b);
}
