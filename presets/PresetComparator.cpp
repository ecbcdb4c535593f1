/*
 * Compares two records by the chosen key, then by name for ties, and applies the direction last.
 */
#include "presets/PresetComparator.h"

namespace
{
int compareNames (const juce::String& a, const juce::String& b)
{
    return a.compareNatural (b, false);
}
} // namespace

int PresetComparator::compareElements (const OnePreset* a, const OnePreset* b) const
{
    int result = 0;
    if (sortKey == byCategory)
        result = compareNames (a->categories[0], b->categories[0]);
    else if (sortKey == byRating)
        result = a->rating < b->rating ? -1 : (a->rating > b->rating ? 1 : 0);

    if (result == 0)
        result = compareNames (a->name, b->name);
    return result * direction;
}
