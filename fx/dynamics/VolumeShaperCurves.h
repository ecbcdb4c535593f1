#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The volume shaper's three ducking envelopes, "Quarter", "Half" and "Half Sharp": one cycle
    of 16384 levels in 0..1 each, silent at the start, rising smoothly to full level, holding it
    and falling over the last 512 entries so that the next cycle starts without a jump. Computed
    once when a unit is built. */
namespace VolumeShaperCurves
{
constexpr int tableLength = 16384;
constexpr int numShapes = 3;

/** The names of the shapes, in table order. */
juce::StringArray names();

/** The levels of a shape (0 .. numShapes - 1). */
std::vector<float> make (int shape);
} // namespace VolumeShaperCurves
