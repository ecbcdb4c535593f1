/*
 * Tests the synth's per-block control stage, in which blockControls.update writes each
 * oscillator's, sampler's and filter slot's control buffers, ramping changed parameters over a
 * fixed number of samples. The trace helper drives that stage block by block, as the audio
 * callback would, and settle runs it long enough that all start-up ramps have finished before a
 * test changes anything. The tests check that ramp lengths do not depend on the block size, solo
 * and mute, filter types and phase, and polyphony and mono changes. They also cover the output
 * gain and pitch bend ramps, wheels moved from another thread, and buffers that hold a resting
 * value.
 */
#include "tests/synth/SynthTestSupport.h"

#include <thread>

using namespace SynthTest;

namespace
{
/** Runs the block controls as processBlock does, blockSize at a time, and collects what one
    buffer receives. */
std::vector<float> trace (SynthFixture& p, const std::function<juce::AudioBuffer<float>&()>& buffer,
                          int numSamples, int blockSize)
{
    // Channel 0 only, blockSize values per block; numSamples rounds up to whole blocks, so 5000 in
    // blocks of 512 runs 10 blocks and returns 5120 values.
    std::vector<float> values;
    for (int pos = 0; pos < numSamples; pos += blockSize)
    {
        // The buffers are sized before each update, so a block longer than any before it still
        // fits.
        p.blockControls.ensureBufferSize (blockSize);
        p.blockControls.update (blockSize);
        // The buffer is fetched through the callback after each update, never held across blocks.
        const auto* data = buffer().getReadPointer (0);
        values.insert (values.end(), data, data + blockSize);
    }
    return values;
}

void settle (SynthFixture& p)
{
    // 8192 samples is twice the longest ramp used here (4096, for pan), so every buffer has
    // reached its resting value; the gain buffer is read only because trace needs some buffer.
    trace (
        p, [&p]() -> juce::AudioBuffer<float>& { return p.synth.wavetableOscData[0].gainBuffer; }, 8192, 512);
}
} // namespace

TEST (SynthBlockControlsTest, RampsTakeTheirLengthInSamplesWhateverTheBlockSize)
{
    struct Case
    {
        // The label printed when an expectation fails.
        const char* what;
        std::function<void (SynthFixture&)> change;
        std::function<juce::AudioBuffer<float>*(SynthFixture&)> buffer;
        float from, to;
        // The ramp's length in samples, from the first sample after the change to the first sample
        // that holds the target.
        int length;
    };
    // clang-format off
    const Case cases[] = {
        {"gain", [] (auto& p) { setPlain (p.synthParameters.oscillators[0].oscGain, 0.0f); },
         [] (auto& p) { return &p.synth.wavetableOscData[0].gainBuffer; }, std::pow (10.0f, -0.5f), 1.0f, 2048},
        {"pan", [] (auto& p) { setPlain (p.synthParameters.oscillators[1].pan, 100.0f); },
         [] (auto& p) { return &p.synth.wavetableOscData[1].panBuffer; }, 0.5f, 1.0f, 4096},
        {"octave", [] (auto& p) { setPlain (p.synthParameters.oscillators[0].octave, 1.0f); },
         [] (auto& p) { return &p.synth.wavetableOscData[0].tuneBuffer; }, 1.0f, 2.0f, 256},
        {"fine", [] (auto& p) { setPlain (p.synthParameters.samplers[2].fine, -50.0f); },
         [] (auto& p) { return &p.synth.samplerOscData[2].tuneBuffer; }, 1.0f, std::exp2 (-50.0f / 1200.0f), 256},
        {"routing", [] (auto& p) { setPlain (p.synthParameters.oscillators[0].filter, 0.0f); },
         [] (auto& p) { return &p.synth.wavetableOscData[0].filterRoutingBuffer; }, 0.5f, 0.0f, 256},
        {"morph", [] (auto& p) { setPlain (p.synthParameters.oscillators[2].morph, 100.0f); },
         [] (auto& p) { return &p.synth.wavetableOscData[2].morphBuffer; }, 0.0f, 1.0f, 2048},
        {"detune", [] (auto& p) { setPlain (p.synthParameters.oscillators[0].detune, 100.0f); },
         [] (auto& p) { return &p.synth.wavetableOscData[0].detuneBuffer; }, 0.5f, 1.0f, 256},
        {"sampler start", [] (auto& p) { setPlain (p.synthParameters.samplers[0].start, 50.0f); },
         [] (auto& p) { return &p.synth.samplerOscData[0].startBuffer; }, 0.0f, 0.5f, 256},
        {"hi-pass in Hz", [] (auto& p) { setPlain (p.synthParameters.samplers[1].hiPass, 1000.0f); },
         [] (auto& p) { return &p.synth.samplerOscData[1].hiPassBuffer; }, 0.0f, 1000.0f, 256},
        {"cutoff: master plus slot", [] (auto& p) { setPlain (p.synthParameters.filters[0].freq, 20000.0f); },
         [] (auto& p) { return &p.synth.filterBlocks[0].frequency; }, 1.0f, 1.5f, 2048},
        {"envelope amount", [] (auto& p) { setPlain (p.synthParameters.filters[1].env, 100.0f); },
         [] (auto& p) { return &p.synth.filterBlocks[1].envelopeAmount; }, 0.0f, 1.0f, 2048},
    };
    // clang-format on

    for (const auto blockSize : {100, 512})
        for (const auto& c : cases)
        {
            // Each case and block size gets a fresh fixture, so no ramp carries over from the case
            // before.
            TempDataRoots roots;
            SynthFixture p;
            // A filter slot of type 0 leaves its buffers untouched, so each slot is set to type 1
            // for the cutoff and envelope cases to show a ramp.
            for (auto& f : p.synthParameters.filters)
                setPlain (f.type, 1.0f);
            settle (p);
            c.change (p);
            const auto values = trace (
                p, [&]() -> juce::AudioBuffer<float>& { return *c.buffer (p); }, 5000, blockSize);

            const auto trace_ = juce::String (c.what) + ", blocks of " + juce::String (blockSize);
            // Per-sample increment; for gain, (1 - 0.316) / 2048 is about 0.000334.
            const auto step = (c.to - c.from) / (float) c.length;
            // The ramp starts from the old value exactly, on the first sample after the change.
            EXPECT_EQ (values[0], c.from) << trace_;
            // Halfway along, the value sits on the straight line; the tolerance scales with the
            // target so that 1000 Hz and unit ranges are both checked fairly.
            EXPECT_NEAR (values[(size_t) c.length / 2], c.from + step * (float) (c.length / 2),
                         1.0e-4f * std::abs (c.to) + 1.0e-5f)
                << trace_;
            // The value still moves from length - 1 to length, so the ramp lasts exactly its
            // length even when a block of 100 splits it mid-block.
            EXPECT_NE (values[(size_t) c.length - 1], values[(size_t) c.length]) << trace_;
            EXPECT_NEAR (values[(size_t) c.length], c.to, 1.0e-6f * (1.0f + std::abs (c.to))) << trace_;
            // After the ramp the target is held to the end of the trace.
            EXPECT_EQ (values.back(), values[(size_t) c.length]) << trace_;
        }
}

// Before any earlier block, gain and pan ramp up from 0 rather than starting at their resting
// values.
TEST (SynthBlockControlsTest, TheFirstBlockStartsGainsAndPansFromZero)
{
    TempDataRoots roots;
    SynthFixture p;
    auto& data = p.synth.wavetableOscData[0];
    const auto pans = trace (
        p, [&]() -> juce::AudioBuffer<float>& { return data.panBuffer; }, 512, 512);
    EXPECT_EQ (pans[0], 0.0f);
    // Pan ramps from 0 to its resting 0.5 over 4096 samples, so sample 511 reads 0.5 x 511 / 4096.
    EXPECT_FLOAT_EQ (pans[511], 0.5f * 511.0f / 4096.0f);
    // This trace continues where the pan trace stopped, so gains[0] is sample 512 of the
    // 2048-sample gain ramp.
    const auto gains = trace (
        p, [&]() -> juce::AudioBuffer<float>& { return data.gainBuffer; }, 4096, 512);
    const auto level = std::pow (10.0f, -0.5f);
    // Gain ramps from 0 to 10^-0.5; at sample 512 that is a quarter of the level.
    EXPECT_FLOAT_EQ (gains[0], level * 512.0f / 2048.0f);
    EXPECT_LT (gains[2047 - 512], level);
    // Index 2048 - 512 is sample 2048 of the ramp, the first at the full level.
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
    // Soloed slots are audible whatever their mute switch; with no solo, every unmuted slot is
    // audible.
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
        SynthFixture p;
        settle (p);
        for (const auto slot : c.soloed)
            setSwitch (p.synthParameters.mixer (slot).solo, true);
        for (const auto slot : c.muted)
            setSwitch (p.synthParameters.mixer (slot).mute, true);

        // samplerOscData[1] is slot 4's data, hence its check against audible[4]; 2560 samples in
        // blocks of 256 make 10 blocks, past the 2048-sample gain ramp.
        const auto gains = trace (
            p, [&]() -> juce::AudioBuffer<float>& { return p.synth.samplerOscData[1].gainBuffer; }, 2560,
            256);
        for (int slot = 0; slot < RyxSynth::numSlots; ++slot)
        {
            // The block controls and each oscillator's own data must agree on which slots are
            // audible.
            EXPECT_EQ (p.blockControls.audible[(size_t) slot], c.audible[(size_t) slot])
                << c.what << ", slot " << slot;
            EXPECT_EQ (p.synth.getOscData (slot).audible, c.audible[(size_t) slot])
                << c.what << ", slot " << slot;
        }
        // Sampler 5's gain: unchanged when audible, down to 0 over 2048 samples when not.
        const auto level = std::pow (10.0f, -0.5f);
        EXPECT_EQ (gains.back(), c.audible[4] ? level : 0.0f) << c.what;
        if (!c.audible[4])
        {
            // At sample 2047 the fade to 0 has not yet ended, so the mute ramps rather than
            // cutting.
            EXPECT_GT (gains[2047], 0.0f) << c.what;
        }
    }

    TempDataRoots roots;
    SynthFixture p;
    // A gain of -61 dB rests at exactly 0, not at 10^(-61/20).
    setPlain (p.synthParameters.oscillators[0].oscGain, -61.0f);
    const auto gains = trace (
        p, [&]() -> juce::AudioBuffer<float>& { return p.synth.wavetableOscData[0].gainBuffer; }, 4096, 512);
    EXPECT_EQ (gains.back(), 0.0f);
}

TEST (SynthBlockControlsTest, FilterTypesAndPhaseWithoutAUsableTable)
{
    SynthHarness h;
    auto& p = *h.fixture;
    auto& block = h.synth().filterBlocks[0];

    // Type 0 leaves the slot's ramps and buffers as they are; a type past the list is the last.
    EXPECT_EQ (block.type, 0);
    // The frequency buffer's value before the change, to show that a type-0 slot keeps it.
    const auto before = block.frequency.getSample (0, 0);
    setPlain (p.synthParameters.filters[0].freq, 20000.0f);
    h.render (h.blockSize);
    EXPECT_EQ (block.frequency.getSample (0, h.blockSize - 1), before);
    // Type 63 lies past the list and is clamped to numTypes.
    setPlain (p.synthParameters.filters[0].type, 63.0f);
    h.render (h.blockSize);
    EXPECT_EQ (block.type, SynthFilterBank::numTypes);

    // The phase offset is held at 0 without a table and for a 3D table.
    auto& data = h.synth().wavetableOscData[0];
    // A phase of 50 is written as 0.5 only for a usable table that is not 3D.
    setPlain (p.synthParameters.oscillators[0].phase, 50.0f);
    h.render (4096);
    EXPECT_EQ (data.phaseBuffer.getSample (0, 100), 0.0f);
    h.loadWavetable (0, "Plain.wav", AdditiveCycle::saw());
    h.render (4096);
    EXPECT_EQ (data.phaseBuffer.getSample (0, 100), 0.5f);
    // Loading from the "3D Tables" folder gives a 3D table, as the assertion below confirms.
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
        std::function<void (SynthFixture&)> before, change;
        bool releases;
    };
    const Case cases[] = {
        {"poly 8 to 4", [] (auto& p) { setPlain (p.synthParameters.poly, 8.0f); },
         [] (auto& p) { setPlain (p.synthParameters.poly, 4.0f); }, true},
        {"poly 4 to 8", [] (auto& p) { setPlain (p.synthParameters.poly, 4.0f); },
         [] (auto& p) { setPlain (p.synthParameters.poly, 8.0f); }, false},
        {"mono on", [] (auto&) {}, [] (auto& p) { setSwitch (p.synthParameters.mono, true); }, true},
        {"mono off", [] (auto& p) { setSwitch (p.synthParameters.mono, true); },
         [] (auto& p) { setSwitch (p.synthParameters.mono, false); }, false},
    };
    for (const auto& c : cases)
    {
        SynthHarness h;
        h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
        // A release of 10 keeps released voices active with their tails, so released and active
        // can be checked apart.
        setPlain (h.envelope (SynthParameters::ampEnvelope).release, 10.0f);
        c.before (*h.fixture);
        h.render (h.blockSize, {noteOn (0, 60), noteOn (0, 64)});
        c.change (*h.fixture);
        h.render (h.blockSize);

        // Lowering the polyphony or switching mono on releases every note; raising it or switching
        // mono off keeps them held.
        EXPECT_EQ (h.voice (0).released, c.releases) << c.what;
        EXPECT_TRUE (h.voice (0).isVoiceActive()) << c.what; // released with their tails
        // The held-note list empties exactly when the notes were released.
        EXPECT_EQ (h.synth().heldNotes.isEmpty(), c.releases) << c.what;
    }
}

TEST (SynthBlockControlsTest, EveryOscillatorMutesAndPansOverItsRampLength)
{
    for (int slot = 0; slot < RyxSynth::numSlots; ++slot)
    {
        TempDataRoots roots;
        SynthFixture p;
        settle (p);
        auto& channel = p.synthParameters.mixer (slot);
        auto& data = p.synth.getOscData (slot);
        setSwitch (channel.mute, true);
        setPlain (channel.pan, 100.0f);

        const auto gains = trace (
            p, [&]() -> juce::AudioBuffer<float>& { return data.gainBuffer; }, 4096, 256);
        const auto level = std::pow (10.0f, -0.5f);
        EXPECT_EQ (gains[0], level) << slot;
        EXPECT_GT (gains[2047], 0.0f) << slot;
        EXPECT_EQ (gains[2048], 0.0f) << slot;

        // The trace above advanced the pan by 4096 samples: its last ramp value was still below
        // the target, which the next block holds.
        EXPECT_LT (data.panBuffer.getSample (0, 255), 1.0f) << slot;
        const auto pans = trace (
            p, [&]() -> juce::AudioBuffer<float>& { return data.panBuffer; }, 256, 256);
        EXPECT_EQ (pans[0], 1.0f) << slot;
    }
}

TEST (SynthBlockControlsTest, OutputGainRampsOver256SamplesAcrossBlocks)
{
    struct Case
    {
        float fromDb, toDb, from, to;
    };
    // From -61 dB the gain starts at 0, and -20 dB ends at 0.1.
    const Case cases[] = {{0.0f, -61.0f, 1.0f, 0.0f}, {-61.0f, 0.0f, 0.0f, 1.0f}, {0.0f, -20.0f, 1.0f, 0.1f}};
    for (const auto blockSize : {100, 512})
        for (const auto& c : cases)
        {
            SynthHarness h (48000.0, blockSize);
            auto& p = *h.fixture;
            setPlain (p.synthParameters.outGain, c.fromDb);
            // 1024 samples let the first gain settle before the change.
            h.render (1024);
            setPlain (p.synthParameters.outGain, c.toDb);

            // The ramp goes through the work buffer's first channel, block by block.
            std::vector<float> gains;
            // Blocks of 100 give 300 values and blocks of 512 give 512; both reach index 256, the
            // end of the ramp.
            for (int pos = 0; pos < 300; pos += blockSize)
            {
                h.render (blockSize);
                const auto* work = p.blockControls.work.getReadPointer (0);
                gains.insert (gains.end(), work, work + blockSize);
            }
            const auto step = (c.to - c.from) / 256.0f;
            const auto what = juce::String (c.toDb) + " dB in blocks of " + juce::String (blockSize);
            EXPECT_FLOAT_EQ (gains[0], c.from) << what;
            EXPECT_NEAR (gains[128], c.from + 128.0f * step, 1e-5f) << what;
            EXPECT_NEAR (gains[255], c.from + 255.0f * step, 1e-5f) << what;
            // At sample 256 the 256-sample ramp has reached its target, whatever the block
            // boundaries.
            EXPECT_NEAR (gains[256], c.to, 1e-6f) << what;
        }

    // Applied to the output: at -61 dB a sounding note is silent once the ramp has run.
    SynthHarness h;
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    h.render (2048, {noteOn (0, 69)});
    setPlain (h.parameters().outGain, -61.0f);
    const auto out = h.render (512);
    EXPECT_GT (out.getMagnitude (0, 0, 128), 0.01f);
    // The ramp ends within the first 256 samples; the block's second half, over all channels, is
    // silent.
    EXPECT_EQ (out.getMagnitude (256, 256), 0.0f);
}

TEST (SynthBlockControlsTest, PitchBendRampsOver1024SamplesFromTheNextBlock)
{
    struct Case
    {
        const char* what;
        bool byParameter;
        float range;
    };
    for (const auto& c : {Case{"MIDI wheel inside the block", false, 1.0f},
                          Case{"applyPitchWheel (the parameter's way in)", true, 1.0f},
                          Case{"MIDI wheel, range 12", false, 12.0f}})
    {
        SynthHarness h (48000.0, 256);
        auto& synth = h.synth();
        setPlain (h.parameters().bendRange, c.range);
        std::vector<float> bends;
        auto collect = [&] {
            const auto* b = synth.pitchBendBuffer.getReadPointer (0);
            bends.insert (bends.end(), b, b + 256);
        };

        if (c.byParameter)
            synth.applyPitchWheel (1.0f);
        std::vector<Event> wheel;
        if (!c.byParameter)
            wheel.push_back ({100, juce::MidiMessage::pitchWheel (1, 16383)});
        h.render (256, wheel);
        collect();
        for (int b = 0; b < 6; ++b)
        {
            h.render (256);
            collect();
        }

        const auto ratio = std::exp2 (c.range / 12.0f);
        // A wheel message at sample 100 leaves its own block at 1, so its ramp starts with the
        // next block; applyPitchWheel called before the render ramps from that block's first
        // sample.
        const auto firstRamped = c.byParameter ? 0 : 256; // a MIDI wheel is heard from the next block
        if (!c.byParameter)
        {
            EXPECT_EQ (bends[255], 1.0f) << c.what;
        }
        const auto step = (ratio - 1.0f) / 1024.0f;
        EXPECT_EQ (bends[(size_t) firstRamped], 1.0f) << c.what;
        EXPECT_NEAR (bends[(size_t) firstRamped + 512], 1.0f + 512.0f * step, 1e-5f) << c.what;
        // The ramp is still short of the target at 1024 - 1 and reaches it at 1024, a length of
        // 1024 samples.
        EXPECT_NE (bends[(size_t) firstRamped + 1023], ratio) << c.what;
        EXPECT_NEAR (bends[(size_t) firstRamped + 1024], ratio, 1e-6f) << c.what;
    }
}

TEST (SynthBlockControlsTest, WheelsMovedOutsideTheAudioThreadWaitForTheNextBlock)
{
    // The ramps are the audio thread's: another thread only hands the values over.
    SynthHarness h (48000.0, 256);
    auto& synth = h.synth();
    std::thread editor ([&] {
        synth.applyPitchWheel (1.0f);
        synth.applyModWheel (1.0f);
    });
    // Joining first ensures both calls have returned before the ramps are checked.
    editor.join();
    // Calls from another thread hand over the values only; no ramp starts until the audio thread's
    // next block.
    EXPECT_FALSE (synth.pitchBendRatio.isRamping());
    EXPECT_FALSE (synth.pitchBendSource.ramp.isRamping());
    EXPECT_FALSE (synth.modWheelSource.ramp.isRamping());

    h.render (256);
    EXPECT_TRUE (synth.pitchBendRatio.isRamping());
    EXPECT_TRUE (synth.modWheelSource.ramp.isRamping());
}

TEST (SynthBlockControlsTest, ARestingControlsBufferHoldsItsValueOverBlocksOfAnyLength)
{
    // A control at rest is written once; each later block, shorter or longer, cleared by someone
    // or grown, still reads the value over its whole length.
    TempDataRoots roots;
    SynthFixture p;
    settle (p);
    auto& data = p.synth.wavetableOscData[0];
    // Each call runs one block of n samples and copies what the tune buffer then holds.
    const auto block = [&] (int n) {
        p.blockControls.ensureBufferSize (n);
        p.blockControls.update (n);
        return std::vector<float> (data.tuneBuffer.getReadPointer (0),
                                   data.tuneBuffer.getReadPointer (0) + n);
    };
    const auto holds = [] (const std::vector<float>& v, float value) {
        return std::all_of (v.begin(), v.end(), [value] (float x) { return x == value; });
    };

    // The 256-sample ramp ends within four blocks of 100 (400 samples), so the blocks after them
    // only hold 2.
    setPlain (p.synthParameters.oscillators[0].octave, 1.0f); // a ramp of 256 samples to 2
    for (int k = 0; k < 4; ++k)
        block (100);
    EXPECT_TRUE (holds (block (100), 2.0f));
    EXPECT_TRUE (holds (block (512), 2.0f));
    EXPECT_TRUE (holds (block (37), 2.0f));
    // Clearing the buffer does not lose the value: the next update writes the resting value again.
    data.tuneBuffer.clear();
    EXPECT_TRUE (holds (block (512), 2.0f));
    // A block of 4096, longer than any before it, is filled over its whole length.
    EXPECT_TRUE (holds (block (4096), 2.0f));

    setPlain (p.synthParameters.oscillators[0].octave, 0.0f);
    // Back to octave 0: the ramp from 2 starts on the block's first sample and, being 256 samples
    // long, ends at 1 within this block of 512.
    const auto ramp = block (512);
    EXPECT_EQ (ramp[0], 2.0f);
    EXPECT_EQ (ramp[511], 1.0f);
    EXPECT_TRUE (holds (block (512), 1.0f));
}
