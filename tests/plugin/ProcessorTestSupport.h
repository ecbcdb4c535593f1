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

    /** One block of the events, as the VST3 wrapper runs it while the host's own bypass is on:
        the processor names no bypass parameter, so the wrapper adds one and calls
        processBlockBypassed in place of processBlock. */
    juce::AudioBuffer<float> renderBypassedByHost (const std::vector<Event>& events = {})
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (const auto& e : events)
            midi.addEvent (e.message, e.sample);
        processor->processBlockBypassed (buffer, midi);
        return buffer;
    }
};
} // namespace SynthTest
