#include "gui/UiScaleSetting.h"

#include <iterator>

namespace
{
constexpr int legacyPercents[] = {150, 125, 100, 75};
constexpr int smallestPercent = 51;
} // namespace

int UiScaleSetting::percentFor (int stored)
{
    if (stored >= 0 && stored < (int) std::size (legacyPercents))
        return legacyPercents[stored];
    return stored;
}

float UiScaleSetting::scaleFor (int stored)
{
    const int percent = percentFor (stored);
    if (percent < smallestPercent)
        return 1.0f;
    return (float) (percent < maxPercent ? percent : maxPercent) / 100.0f;
}
