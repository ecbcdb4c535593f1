#pragma once

#include <juce_core/juce_core.h>

/** The fuzz targets' starting inputs, all made by our own code: the state of a new processor and
    of the factory sounds designed on it (as a host blob and as a preset file), MIDI maps, the
    factory G-Env curves, arpeggiator and chord presets as their writers make them, settings files
    and small wavetable files. The factory writers write into the current data root first, so
    point it somewhere temporary. */
namespace FuzzSeeds
{
/** Writes <root>/<target>/... for every target; returns the number of inputs written. */
int write (const juce::File& root);
} // namespace FuzzSeeds
