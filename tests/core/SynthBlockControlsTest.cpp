/*
 * Drives the synth's per-block controls the way processBlock does and checks the values they write
 * into the per-slot buffers. The trace helper calls prepareBlockBuffers and then
 * updateBlockControls once per block, and appends channel 0 of whichever buffer a case picks. The
 * tests cover several behaviours. A parameter change ramps linearly over a fixed number of samples
 * whatever the block size. A fresh processor ramps gains and pans up from zero. Solo and mute
 * decide which slots are audible. Filter type and phase offset are clamped or held. Lowering
 * polyphony or turning mono on releases held notes. Each case builds its own processor inside a
 * TempDataRoots scope, so no state carries from one case to the next.
 */
#include "tests/synth/SynthTestSupport.h"

using namespace SynthTest;

namespace
{
/** Runs the block controls as processBlock does, blockSize at a time, and collects what one
    buffer receives. */
std::vector<float> trace (RyxAudioProcessor& p, const std::function<juce::AudioBuffer<float>&()>& buffer,
                          int numSamples, int blockSize)
{
    // Every block adds exactly blockSize values, so when numSamples is not a multiple of blockSize
    // the result runs past it: 5000 samples in blocks of 512 make ten blocks and 5120 values.
    std::vector<float> values;
    for (int pos = 0; pos < numSamples; pos += blockSize)
    {
        // The buffers are prepared before the controls are updated on every block, as in
        // processBlock, and the buffer is looked up afresh through the callback after both calls
        // instead of being held across blocks.
        p.prepareBlockBuffers (blockSize);
        p.updateBlockControls (blockSize);
        const auto* data = buffer().getReadPointer (0);
        values.insert (values.end(), data, data + blockSize);
    }
    return values;
}

// Runs 8192 samples in blocks of 512 and throws the values away, so the start-up ramps (the
// longest tested here is 4096 samples) have finished before a case changes anything.
void settle (RyxAudioProcessor& p)
{
    trace (
        p, [&p]() -> juce::AudioBuffer<float>& { return p.synth.wavetableOscData[0].gainBuffer; }, 8192, 512);
}
} // namespace

TEST (SynthBlockControlsTest, RampsTakeTheirLengthInSamplesWhateverTheBlockSize)
{
    // One parameter change: what it sets, which buffer the resulting ramp lands in, the value
    // before and after, and the ramp's length in samples.
    struct Case
    {
        const char* what;
        std::function<void (RyxAudioProcessor&)> change;
        std::function<juce::AudioBuffer<float>&(RyxAudioProcessor&)> buffer;
        float from, to;
        int length;
    };
    // Each from value is what the settled default writes. Gain starts at 10^-0.5, the amplitude of
    // -10 dB, and rises to 1 at 0 dB. A fine tune of -50 cents ends at 2^(-50/1200).
    const Case cases[] = {{"gain", [] (auto& p) { setPlain (p.oscParameters[0].oscGain, 0.0f); },
                           [](auto& p) -> auto& {return p.synth.wavetableOscData[0].gainBuffer;
}
, std::pow (10.0f, -0.5f), 1.0f, 2048
}
, {"pan", [] (auto& p) { setPlain (p.oscParameters[1].pan, 100.0f); },
   [](auto& p) -> auto& {return p.synth.wavetableOscData[1].panBuffer;
}
, 0.5f, 1.0f, 4096
}
, {"octave", [] (auto& p) { setPlain (p.oscParameters[0].octave, 1.0f); },
   [](auto& p) -> auto& {return p.synth.wavetableOscData[0].tuneBuffer;
}
, 1.0f, 2.0f, 256
}
, {"fine", [] (auto& p) { setPlain (p.samplerParameters[2].fine, -50.0f); },
   [](auto& p) -> auto& {return p.synth.samplerOscData[2].tuneBuffer;
}
, 1.0f, std::exp2 (-50.0f / 1200.0f), 256
}
, {"routing", [] (auto& p) { setPlain (p.oscParameters[0].filter, 0.0f); },
   [](auto& p) -> auto& {return p.synth.wavetableOscData[0].filterRoutingBuffer;
}
, 0.5f, 0.0f, 256
}
, {"morph", [] (auto& p) { setPlain (p.oscParameters[2].morph, 100.0f); },
   [](auto& p) -> auto& {return p.synth.wavetableOscData[2].morphBuffer;
}
, 0.0f, 1.0f, 2048
}
, {"detune", [] (auto& p) { setPlain (p.oscParameters[0].detune, 100.0f); },
   [](auto& p) -> auto& {return p.synth.wavetableOscData[0].detuneBuffer;
}
, 0.5f, 1.0f, 256
}
, {"sampler start", [] (auto& p) { setPlain (p.samplerParameters[0].start, 50.0f); },
   [](auto& p) -> auto& {return p.synth.samplerOscData[0].startBuffer;
}
, 0.0f, 0.5f, 256
}
, {"hi-pass in Hz", [] (auto& p) { setPlain (p.samplerParameters[1].hiPass, 1000.0f); },
   [](auto& p) -> auto& {return p.synth.samplerOscData[1].hiPassBuffer;
}
, 0.0f, 1000.0f, 256
}
, {"cutoff: master plus slot", [] (auto& p) { setPlain (p.filterParameters[0].freq, 20000.0f); },
   [](auto& p) -> auto& {return p.synth.filterBlocks[0].frequency;
}
, 1.0f, 1.5f, 2048
}
, {"envelope amount", [] (auto& p) { setPlain (p.filterParameters[1].env, 100.0f); },
   [](auto& p) -> auto& {return p.synth.filterBlocks[1].envelopeAmount;
}
, 0.0f, 1.0f, 2048
}
,
}
;

// A block size of 100 divides none of the ramp lengths, so every ramp must carry on across block
// boundaries mid-block. A 256-sample ramp, for example, ends inside the third block of 100.
for (const auto blockSize : {100, 512})
    for (const auto& c : cases)
    {
        TempDataRoots roots;
        RyxAudioProcessor p;
        // A filter slot of type 0 leaves its ramps untouched, as the filter test shows, so every
        // slot is given type 1 to let the cutoff and envelope cases move.
        for (auto& f : p.filterParameters)
            setPlain (f.type, 1.0f);
        settle (p);
        c.change (p);
        const auto values = trace (
            p, [&]() -> juce::AudioBuffer<float>& { return c.buffer (p); }, 5000, blockSize);

        const auto trace_ = juce::String (c.what) + ", blocks of " + juce::String (blockSize);
        // The per-sample increment. For pan, 0.5 to 1.0 over 4096 samples gives 0.5/4096, so
        // sample 2048 is expected at 0.75.
        const auto step = (c.to - c.from) / (float) c.length;
        // The change takes effect in the first traced block, yet its first sample still holds the
        // old value exactly.
        EXPECT_EQ (values[0], c.from) << trace_;
        EXPECT_NEAR (values[(size_t) c.length / 2], c.from + step * (float) (c.length / 2),
                     1.0e-4f * std::abs (c.to) + 1.0e-5f)
            << trace_;
        // If the ramp had finished early, the last two samples around its end would be equal. The
        // final value must also still equal the target, so the ramp holds there through all
        // 5000-plus samples.
        EXPECT_NE (values[(size_t) c.length - 1], values[(size_t) c.length]) << trace_;
        EXPECT_NEAR (values[(size_t) c.length], c.to, 1.0e-6f * (1.0f + std::abs (c.to))) << trace_;
        EXPECT_EQ (values.back(), values[(size_t) c.length]) << trace_;
    }
}

TEST (SynthBlockControlsTest, TheFirstBlockStartsGainsAndPansFromZero)
{
    TempDataRoots roots;
    RyxAudioProcessor p;
    auto& data = p.synth.wavetableOscData[0];
    // No settle here. Pan rises from 0 toward its default of 0.5 over 4096 samples, so after one
    // block sample 511 holds 0.5 times 511/4096.
    const auto pans = trace (
        p, [&]() -> juce::AudioBuffer<float>& { return data.panBuffer; }, 512, 512);
    EXPECT_EQ (pans[0], 0.0f);
    EXPECT_FLOAT_EQ (pans[511], 0.5f * 511.0f / 4096.0f);
    // The pan trace already ran one block of 512, so the gain ramp of 2048 samples is 512 samples
    // in. It reaches the default level at trace index 2048 - 512 = 1536, and not one sample
    // before.
    const auto gains = trace (
        p, [&]() -> juce::AudioBuffer<float>& { return data.gainBuffer; }, 4096, 512);
    const auto level = std::pow (10.0f, -0.5f);
    EXPECT_FLOAT_EQ (gains[0], level * 512.0f / 2048.0f);
    EXPECT_LT (gains[2047 - 512], level);
    EXPECT_FLOAT_EQ (gains[2048 - 512], level);
}

TEST (SynthBlockControlsTest, SoloMuteAndSilentGains)
{
    struct Case
    {
        const char* what;
        std::vector<int> soloed, muted;
        std::array<bool, RyxSynth::numSlots> audible;
    };
    // Judging by these cases, once any slot is soloed only soloed slots are audible, even a soloed
    // slot that is also muted; with no solo, only muted slots fall silent.
    const Case cases[] = {
        {"nothing", {}, {}, {true, true, true, true, true, true}},
        {"mute osc 2", {}, {1}, {true, false, true, true, true, true}},
        {"solo sampler 5 alone", {4}, {}, {false, false, false, false, true, false}},
        {"solo and mute on one oscillator", {0}, {0}, {true, false, false, false, false, false}},
        {"two soloed, one of them muted", {2, 5}, {5, 3}, {false, false, true, false, false, true}},
    };
    for (const auto& c : cases)
    {
        TempDataRoots roots;
        RyxAudioProcessor p;
        settle (p);
        for (const auto slot : c.soloed)
            setSwitch (p.getOscMixerParameters (slot).solo, true);
        for (const auto slot : c.muted)
            setSwitch (p.getOscMixerParameters (slot).mute, true);

        // Ten blocks of 256 give 2560 samples, enough for the 2048-sample fade of an inaudible
        // slot to reach 0. The gain read is samplerOscData[1]'s, and it is checked against
        // audible[4].
        const auto gains = trace (
            p, [&]() -> juce::AudioBuffer<float>& { return p.synth.samplerOscData[1].gainBuffer; }, 2560,
            256);
        for (int slot = 0; slot < RyxSynth::numSlots; ++slot)
        {
            EXPECT_EQ (p.blockControls.audible[(size_t) slot], c.audible[(size_t) slot])
                << c.what << ", slot " << slot;
            EXPECT_EQ (p.synth.getOscData (slot).audible, c.audible[(size_t) slot])
                << c.what << ", slot " << slot;
        }
        // Sampler 5's gain: unchanged when audible, down to 0 over 2048 samples when not.
        const auto level = std::pow (10.0f, -0.5f);
        // An audible slot keeps the default level 10^-0.5 exactly. An inaudible one ends at
        // exactly 0, but gains[2047] is still above 0, so the fade takes the full 2048 samples and
        // does not jump.
        EXPECT_EQ (gains.back(), c.audible[4] ? level : 0.0f) << c.what;
        if (!c.audible[4])
            EXPECT_GT (gains[2047], 0.0f) << c.what;
    }

    TempDataRoots roots;
    RyxAudioProcessor p;
    // -61 dB is an amplitude of about 0.00089, yet the settled gain must be exactly 0, so a level
    // this low is written as silence.
    setPlain (p.oscParameters[0].oscGain, -61.0f);
    const auto gains = trace (
        p, [&]() -> juce::AudioBuffer<float>& { return p.synth.wavetableOscData[0].gainBuffer; }, 4096, 512);
    EXPECT_EQ (gains.back(), 0.0f);
}

TEST (SynthBlockControlsTest, FilterTypesAndPhaseWithoutAUsableTable)
{
    Harness h;
    auto& p = *h.processor;
    auto& block = h.synth().filterBlocks[0];

    // Type 0 leaves the slot's ramps and buffers as they are; a type past the list is the last.
    EXPECT_EQ (block.type, 0);
    // Compared with the last sample of the next block, which shows that setting the cutoff on a
    // type-0 slot moved nothing.
    const auto before = block.frequency.getSample (0, 0);
    setPlain (p.filterParameters[0].freq, 20000.0f);
    h.render (h.blockSize);
    EXPECT_EQ (block.frequency.getSample (0, h.blockSize - 1), before);
    // A type of 63 is past the list and must clamp to numTypes.
    setPlain (p.filterParameters[0].type, 63.0f);
    h.render (h.blockSize);
    EXPECT_EQ (block.type, SynthFilterBank::numTypes);

    // The phase offset is held at 0 without a table and for a 3D table.
    auto& data = h.synth().wavetableOscData[0];
    // 50 on the phase control should give an offset of 0.5. Each render is 4096 samples long, so
    // any ramp has settled before sample 100 is read.
    setPlain (p.oscParameters[0].phase, 50.0f);
    h.render (4096);
    EXPECT_EQ (data.phaseBuffer.getSample (0, 100), 0.0f);
    h.loadWavetable (0, "Plain.wav", AdditiveCycle::saw());
    h.render (4096);
    EXPECT_EQ (data.phaseBuffer.getSample (0, 100), 0.5f);
    // Loading from a folder named "3D Tables" gives a table that reports is3D, as the assertion
    // below confirms. For such a table the offset returns to 0.
    h.file ("3D Tables").createDirectory();
    h.loadWavetable (0, "3D Tables/Morph.wav", AdditiveCycle::saw());
    ASSERT_TRUE (data.getMainTable()->is3D());
    h.render (h.blockSize);
    EXPECT_EQ (data.phaseBuffer.getSample (0, 100), 0.0f);
}

TEST (SynthBlockControlsTest, LoweringThePolyphonyOrSwitchingMonoOnReleasesEveryNote)
{
    struct Case
    {
        const char* what;
        std::function<void (RyxAudioProcessor&)> before, change;
        bool releases;
    };
    // Only a drop in polyphony or switching mono on should release notes. Raising polyphony and
    // switching mono off must leave both notes held.
    const Case cases[] = {
        {"poly 8 to 4", [] (auto& p) { setPlain (p.poly, 8.0f); }, [] (auto& p) { setPlain (p.poly, 4.0f); },
         true},
        {"poly 4 to 8", [] (auto& p) { setPlain (p.poly, 4.0f); }, [] (auto& p) { setPlain (p.poly, 8.0f); },
         false},
        {"mono on", [] (auto&) {}, [] (auto& p) { setSwitch (p.mono, true); }, true},
        {"mono off", [] (auto& p) { setSwitch (p.mono, true); }, [] (auto& p) { setSwitch (p.mono, false); },
         false},
    };
    for (const auto& c : cases)
    {
        Harness h;
        h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
        // A release of 10 gives released voices a tail, so they stay active after release and the
        // test can tell a release from a cut.
        setPlain (h.processor->envelopeParameters[RyxAudioProcessor::ampEnvelope].release, 10.0f);
        c.before (*h.processor);
        // Two notes are held before the change, which is made between two renders so it lands on
        // the block controls of the second one.
        h.render (h.blockSize, {noteOn (0, 60), noteOn (0, 64)});
        c.change (*h.processor);
        h.render (h.blockSize);

        EXPECT_EQ (h.voice (0).released, c.releases) << c.what;
        EXPECT_TRUE (h.voice (0).isVoiceActive()) << c.what; // released with their tails
        EXPECT_EQ (h.synth().heldNotes.isEmpty(), c.releases) << c.what;
    }
}
