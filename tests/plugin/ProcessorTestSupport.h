#pragma once

#include "plugin/RyxAudioProcessor.h"
#include "tests/synth/SynthTestSupport.h"

namespace SynthTest
{
/** The synthesiser inside the whole processor, whose block also runs the on-screen keyboard,
    MIDI learn, chord memory, the arpeggiator, the effect chain and the output stages. */
class Harness : public BasicHarness<RyxAudioProcessor>
{
public:
    using BasicHarness::BasicHarness;
    RyxAudioProcessor* const processor = owner.get();
};
} // namespace SynthTest
