#pragma once

#include "plugin/RyxAudioProcessor.h"

#include <vector>

/** The fuzz targets' bodies: each hands one input to a real reader of outside data (a host state,
    a sound preset, a MIDI map, a G-Env curve file, an arpeggiator or chord preset, the settings
    file, a wavetable file), then plays a chord through the processor. The libFuzzer programs and
    the suite's replay of seeds and kept inputs call the same bodies, so a case found by one is
    seen by the other. Message thread; the processor is prepared for at most 512 samples. */
namespace FuzzTargets
{
/** What a body reports: empty when the input went through cleanly, otherwise what went wrong
    (an output that is not finite, a value read back out of its range). */
using Body = juce::String (*) (RyxAudioProcessor& processor, const void* data, size_t size);

struct Target
{
    /** Also the name of the corpus folder and of tests/data/fuzz/<name>/. */
    const char* name;
    Body run;
};

const std::vector<Target>& all();
const Target* find (const juce::String& name);

/** Ten blocks of a chord (sizes 1 to 512); empty when every sample was finite. */
juce::String playChord (RyxAudioProcessor& processor);
} // namespace FuzzTargets
