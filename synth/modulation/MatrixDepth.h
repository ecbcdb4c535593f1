#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cmath>

/** A matrix row's "depth" as the matrix uses it: limited to -1 .. 1 (a depth knob's whole range,
    inverted or not); missing or not a number reads as 1, the default of a new row. */
inline float readMatrixDepth (const juce::ValueTree& row)
{
    constexpr double maxDepth = 1.0;
    const auto depth = (double) row.getProperty ("depth", 1.0);
    if (std::isnan (depth))
        return 1.0f;
    return (float) juce::jlimit (-maxDepth, maxDepth, depth);
}
