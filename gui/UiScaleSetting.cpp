/*
 * Turns the stored size setting into a percentage and a UI scale, and chooses a scale at which the
 * editor's window fits a screen area. percentFor translates the older codes; scaleFor builds on it
 * and bounds the result; fittingScale stands apart and tries the wanted scale first, then the
 * offered sizes from largest down.
 */
#include "gui/UiScaleSetting.h"

#include <cmath>
#include <iterator>

namespace
{
// Indexed by the older code, so a stored 1 reads as 125 %.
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
    // A stored 2 gives 100 and so 1.0; a stored 500 gives 4.0; a stored 40 gives 1.0.
    if (percent < smallestPercent)
        return 1.0f;
    return (float) (percent < maxPercent ? percent : maxPercent) / 100.0f;
}

float UiScaleSetting::fittingScale (float wanted, int unscaledWidth, int unscaledHeight, int frameWidth,
                                    int frameHeight, int areaWidth, int areaHeight)
{
    if (areaWidth <= 0 || areaHeight <= 0)
        return wanted;
    // Both the rounded scaled width and the rounded scaled height, each with the frame added, must
    // lie within the area.
    const auto fits = [&] (float scale) {
        return (int) std::lround ((float) unscaledWidth * scale) + frameWidth <= areaWidth &&
               (int) std::lround ((float) unscaledHeight * scale) + frameHeight <= areaHeight;
    };
    if (fits (wanted))
        return wanted;
    // Walking from the largest offered size down, the first fitting size below wanted is the
    // largest one: wanted 2.0 at which nothing fits, 150 fitting, gives 1.5.
    for (auto it = std::rbegin (offeredPercents); it != std::rend (offeredPercents); ++it)
        if (const float scale = (float) *it / 100.0f; scale < wanted && fits (scale))
            return scale;
    const float smallest = (float) offeredPercents[0] / 100.0f;
    return wanted < smallest ? wanted : smallest;
}
