/*
 * Allocates, resets and clears the two lines of the two-stage nested all-pass.
 */
#include "fx/space/NestedAllPass2.h"

#include <algorithm>

void NestedAllPass2::prepare (int newLength, float innerCoefficientToUse, float outerCoefficientToUse)
{
    length = std::max (1, newLength);
    innerBuffer.assign ((std::size_t) length, 0.0f);
    outerBuffer.assign ((std::size_t) length, 0.0f);
    innerWrite = outerWrite = 0;
    innerCoefficient = innerCoefficientToUse;
    outerCoefficient = outerCoefficientToUse;
    innerGain = outerGain = 1.0f;
    // Re-clamps the delays kept from earlier calls to the new length: an inner delay of 1500 with
    // a length of 1000 becomes 999.
    setDelays (innerDelay, outerDelay);
}

void NestedAllPass2::setDelays (int inner, int outer) noexcept
{
    innerDelay = std::clamp (inner, 0, length - 1);
    outerDelay = std::clamp (outer, 0, length - 1);
}

void NestedAllPass2::clear() noexcept
{
    for (auto* line : {&innerBuffer, &outerBuffer})
        std::fill (line->begin(), line->end(), 0.0f);
}
