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

/** A mono 44.1 kHz AIFF of 16 frames (a few real bytes) with the COMM sample size and SSND length
    given: a size the format does not have, such as 0xffff, made the framework's read loop advance
    no frame per turn. */
juce::MemoryBlock aiffWithSampleSize (juce::uint16 sampleSize, juce::uint32 soundBytes);

/** A FLAC file of 42 bytes: its STREAMINFO (mono, 16 bits, 44.1 kHz) claims claimedFrames
    frames, and no audio frame follows. */
juce::MemoryBlock emptyFlac (juce::uint32 claimedFrames);
} // namespace FuzzSeeds
