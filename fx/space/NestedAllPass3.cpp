/*
 * Allocates, resets and clears the three lines of the three-stage nested all-pass, and keeps the
 * stored delays and depth within the current length.
 */
#include "fx/space/NestedAllPass3.h"

#include <algorithm>

void NestedAllPass3::prepare (int newLength, float innerCoefficientToUse, float middleCoefficientToUse,
                              float outerCoefficientToUse)
{
    length = std::max (1, newLength);
    for (auto* line : {&innerBuffer, &middleBuffer, &outerBuffer})
        line->assign ((std::size_t) length, 0.0f);
    innerWrite = middleWrite = outerWrite = 0;
    innerCoefficient = innerCoefficientToUse;
    middleCoefficient = middleCoefficientToUse;
    outerCoefficient = outerCoefficientToUse;
    innerGain = middleGain = outerGain = 1.0f;
    // Re-applies the stored delays and depth so they fit the new length; a middle delay of 2000 at
    // length 1000 becomes 999.
    setDelays (innerDelay, middleDelay, outerDelay, modulationDepth);
}

void NestedAllPass3::setDelays (int inner, int middle, int outer, int depth) noexcept
{
    innerDelay = std::clamp (inner, 0, length - 1);
    middleDelay = std::clamp (middle, 0, length - 1);
    outerDelay = std::clamp (outer, 0, length - 1);
    // At length 44100 the read may move by at most 22050 samples.
    modulationDepth = std::clamp (depth, 0, length / 2);
}

void NestedAllPass3::clear() noexcept
{
    for (auto* line : {&innerBuffer, &middleBuffer, &outerBuffer})
        std::fill (line->begin(), line->end(), 0.0f);
}
