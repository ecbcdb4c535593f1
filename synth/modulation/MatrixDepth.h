#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cmath>

/** A row's depth may exceed a knob's -1 .. 1 (a document may scale a source beyond a destination's
    range), but not so far that sixteen rows could add up to infinity. */
constexpr double maxMatrixDepth = 100.0;

/** A matrix row's "depth" as the matrix uses it: limited to +-maxMatrixDepth; missing or not a
    number reads as 1, the default of a new row. */
inline float readMatrixDepth (const juce::ValueTree& row)
{
    constexpr double maxDepth = maxMatrixDepth;
    const auto depth = (double) row.getProperty ("depth", 1.0);
    if (std::isnan (depth))
        return 1.0f;
    return (float) juce::jlimit (-maxDepth, maxDepth, depth);
}
