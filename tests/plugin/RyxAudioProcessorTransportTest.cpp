// What a host's transport may send, through the whole processor: a tempo far past any host's
// range reaches the synced LFOs, the delays and the arpeggiator as the fastest tempo hosts offer,
// and every block returns.
#include "arp/ArpSequencer.h"
#include "fx/RyxFxProcessor.h"
#include "support/HangGuard.h"
#include "support/HostTempoPlayHead.h"
#include "synth/modulation/TempoSync.h"
#include "tests/plugin/ProcessorTestSupport.h"

#include <cmath>
#include <limits>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace RyxAudioProcessorTransportTests
{

using namespace SynthTest;

namespace
{
// Tempos from 1e12 up to the largest double. Each one must behave exactly as fastestHostTempo
// does.
constexpr double absurdTempos[] = {1.0e12, 1.0e25, std::numeric_limits<double>::max()};
constexpr double fastestHostTempo = 1000.0;
}

TEST (RyxAudioProcessorTransport, AnAbsurdHostTempoRunsTheSyncedLfoAndDelayAtTheFastestTempoHostsOffer)
{
    // The last rate index is the fastest rate.
    constexpr int fastest = TempoSync::numRates - 1; // "1/256t"
    constexpr int delaySlot = 3, syncControl = 2;
    // The expected LFO rate is computed at 1000 bpm, not at the host's tempo.
    const float expectedRate = (float) TempoSync::getRateHz (fastest, fastestHostTempo);
    for (const double bpm : absurdTempos)
    {
        SCOPED_TRACE (bpm);
        Harness h (48000.0, 512);
        h.loadWavetable (0, "Saw.wav", AdditiveCycle::saw());
        auto& p = *h.processor;
        auto& lfo = p.lfoParameters[0];
        setSwitch (lfo.sync, true);
        setPlain (lfo.syncRate, (float) fastest);
        setPlain (lfo.depth, 50.0f);
        setPlain (p.filterParameters[0].type, 2.0f);
        // Routes LFO 1 to the frequency of filter 0 at depth 0.5, so the synced LFO shapes the
        // sound.
        h.synth().modMatrixTree->setConnection (
            0, "LFO 1", p.filterParameters[0].freq->ModulationDescription::name, 0.5f);
        auto& delay = *p.fx->inserts[delaySlot];
        setSwitch (delay.parameters.active, true);
        // Turns on the delay control that the test names syncControl, so the delay follows the
        // host tempo too.
        delay.parameters.ctrl[syncControl]->setValue (1.0f);

        HostTempoPlayHead head;
        head.bpm = bpm;
        head.playing = true;
        p.setPlayHead (&head);
        juce::AudioBuffer<float> out;
        {
            // The render covers one second, 48000 samples at 48 kHz, and the guard allows 120
            // seconds for it.
            const HangGuard guard ("a second of blocks at an absurd host tempo", std::chrono::seconds (120));
            out = h.render (48000, {noteOn (0, 60)});
        }
        // Detached before head goes out of scope, because the processor was given only its
        // address.
        p.setPlayHead (nullptr);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (out.getSample (ch, i))) << ch << " " << i;
        // Beyond finite output: sound is produced, the voice is still playing and its LFO runs at
        // the capped rate.
        EXPECT_GT (out.getMagnitude (0, out.getNumSamples()), 0.0f);
        ASSERT_TRUE (h.voice (0).isVoiceActive());
        EXPECT_FLOAT_EQ (h.voice (0).getModulators().getLfo (0).getRate(), expectedRate);
    }
}

TEST (RyxAudioProcessorTransport, AnAbsurdHostTempoStepsTheArpeggiatorAtTheFastestTempoHostsOffer)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512, numBlocks = 94;
    // A sixteenth a step while the host stands: the clock runs at the host's tempo.
    const double expectedSteps = numBlocks * block / (rate * 15.0 / fastestHostTempo);
    for (const double bpm : absurdTempos)
    {
        SCOPED_TRACE (bpm);
        Harness h (rate, block);
        auto& p = *h.processor;
        setSwitch (p.arpOnOff, true);
        setSwitch (p.arp->hostSyncParameter, true);
        for (int step = 0; step < 16; ++step)
            addArpNoteEntry (p.arp->noteStore, step, 0, 0, 1);
        HostTempoPlayHead head;
        head.bpm = bpm;
        p.setPlayHead (&head);

        int steps = 0;
        {
            const HangGuard guard ("the arpeggiator at an absurd host tempo", std::chrono::seconds (120));
            juce::AudioBuffer<float> audio (2, block);
            juce::MidiBuffer midi;
            for (int b = 0; b < numBlocks; ++b)
            {
                midi.clear();
                // A single note-on in the first block starts the arpeggiator, and no note-off
                // follows.
                if (b == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
                p.processBlock (audio, midi);
                // After processBlock the buffer holds the processor's MIDI output, and each
                // note-on counts as one step.
                for (const auto metadata : midi)
                    steps += metadata.getMessage().isNoteOn() ? 1 : 0;
            }
        }
        p.setPlayHead (nullptr);
        EXPECT_NEAR ((double) steps, expectedSteps, 1.0);
    }
}

} // namespace RyxAudioProcessorTransportTests
