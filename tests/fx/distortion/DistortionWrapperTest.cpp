/*
 * Tests the distortion insert through a chain fixture: each distortion menu entry builds its model
 * and presets the slot's eight controls, and the controls then reach the model as drive, feedback,
 * resonance and model parameters. The fixture's use() sets the slot's type, switches it active and
 * prepares the chain. render() feeds one signal through the unit on both channels, block by block,
 * and returns the left channel. Tests that depend on the cabinets call waitForCabinets() first,
 * which renders silence until both impulses are in place. The other tests cover the gains,
 * dry/wet, the fade after prepare, per-sample limits, long blocks, allocation-free processing and
 * the meters.
 */
#include "fx/distortion/DistortionWrapper.h"
#include "DistortionTestSupport.h"
#include "fx/ChainTestSupport.h"
#include "fx/FxTypes.h"
#include "support/AllocationCounter.h"

using namespace DistortionTest;

namespace
{
class DistortionUnitTest : public ChainFixture
{
protected:
    // The type and the active flag are set before the chain is prepared, so the unit now in the
    // slot is prepared at the given rate and block size.
    DistortionWrapper& use (FxType type, double rate = sampleRate, int block = blockSize)
    {
        slot.setFxType (type);
        slot.parameters.active->setValue (1.0f);
        chain.prepareToPlay (rate, block);
        return unit();
    }

    // Precondition: the slot holds a DistortionWrapper, so call this only after use() with a
    // distortion type.
    DistortionWrapper& unit() { return *dynamic_cast<DistortionWrapper*> (slot.unit.get()); }

    /** Runs the signal (on both channels) through the unit in blocks; returns the left channel. */
    Signal render (const Signal& input, int block = blockSize)
    {
        Signal out (input.size());
        juce::AudioBuffer<float> buffer (2, block);
        // The last block may be short: 1000 samples in blocks of 256 run as 256, 256, 256 and 232.
        for (size_t start = 0; start < input.size(); start += (size_t) block)
        {
            const int n = (int) std::min ((size_t) block, input.size() - start);
            // The last argument lets a shorter block reuse the buffer's existing space instead of
            // reallocating.
            buffer.setSize (2, n, false, false, true);
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom (c, 0, input.data() + start, n);
            unit().processBlock (buffer, midi);
            // The right channel is processed as well, but only the left one is returned.
            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n, out.data() + start);
        }
        return out;
    }

    /** Plays silence until both cabinets have their impulse in place. */
    void waitForCabinets()
    {
        // The five-second deadline bounds the loop; if the first impulse is still empty after it,
        // the assert below fails the test.
        const auto end = juce::Time::getMillisecondCounter() + 5000;
        while ((unit().getCabinet (0).getCurrentImpulseSize() == 0 ||
                unit().getCabinet (1).getCurrentImpulseSize() == 0) &&
               juce::Time::getMillisecondCounter() < end)
        {
            // Silence is rendered between polls so the unit keeps running blocks while the
            // impulses come in.
            render (Signal ((size_t) blockSize, 0.0f));
            juce::Thread::sleep (2);
        }
        ASSERT_GT (unit().getCabinet (0).getCurrentImpulseSize(), 0);
    }

    // Controls are numbered from 1, as in their display names, so ctrl (1) is ctrl[0].
    FloatParameterMod& ctrl (int number) { return *slot.parameters.ctrl[(size_t) number - 1]; }

    FxModule& slot = *chain.inserts[0];
    const int settle = (int) (sampleRate * 0.1); // the slot's gains and mix glide a tenth of a second
};
} // namespace

TEST_F (DistortionUnitTest, EachMenuEntryBuildsItsModelAndPresetsTheControls)
{
    // Dry/wet and control 7 are changed before each use() to show that choosing a type overwrites
    // them.
    for (FxType type = FxTypes::firstDistortion; type <= FxTypes::lastDistortion; ++type)
    {
        slot.parameters.dryWet->setValue (0.3f);
        ctrl (7).setValue (1.0f);
        auto& u = use (type);
        // A fresh model of the same index supplies the expected presets for controls 4 to 6.
        const auto expected = DistortionModels::create (type - FxTypes::firstDistortion);
        ASSERT_EQ (u.getModelIndex(), type - FxTypes::firstDistortion);
        EXPECT_EQ (u.getModel()->getName(), expected->getName());
        for (int p = 0; p < 3; ++p)
        {
            EXPECT_EQ (ctrl (4 + p).getValue(), expected->getParameter (p)) << type;
            EXPECT_EQ (ctrl (4 + p).getDefaultValue(), expected->getParameter (p)) << type;
        }
        // Drive, feedback, resonance and CabOn are reset to zero, and dry/wet to fully wet.
        for (int k : {1, 2, 3, 7})
        {
            EXPECT_EQ (ctrl (k).getValue(), 0.0f) << type << " ctrl " << k;
            EXPECT_EQ (ctrl (k).getDefaultValue(), 0.0f) << type << " ctrl " << k;
        }
        EXPECT_EQ (slot.parameters.dryWet->getValue(), 1.0f);
        EXPECT_EQ (slot.parameters.dryWet->getDefaultValue(), 1.0f);
    }

    // The tube drive: "Tube" starts at 12AX7.
    use (FxTypes::firstDistortion + DistortionModels::tubeDrive);
    EXPECT_EQ (ctrl (4).getValue(), 0.0f);
    EXPECT_EQ (ctrl (5).getValue(), 0.5f);
    EXPECT_EQ (ctrl (6).getValue(), 1.0f);

    const char* names[] = {"Multi Drive", "Feedback",   "Resonance", "Parameter1",
                           "Parameter2",  "Parameter3", "CabOn",     "-"};
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ (ctrl (k).displayName, juce::String ("Insert Fx 1 - ") + names[k - 1]);
    EXPECT_EQ (unit().multiDrive->paramID, "multi_drive");
    EXPECT_EQ (unit().multiDrive->getText (0.5f, 100), "20.00 dB");
}

TEST_F (DistortionUnitTest, DriveFeedbackAndResonanceReachTheModel)
{
    auto& u = use (FxTypes::firstDistortion); // the static waveshaper
    // The drive knob is linear in decibels: positions 0, 0.5 and 1 give gains of 1, 10 and 100,
    // that is 0, 20 and 40 dB.
    for (auto [position, gain] : {std::pair{0.0f, 1.0f}, std::pair{0.5f, 10.0f}, std::pair{1.0f, 100.0f}})
    {
        ctrl (1).setValue (position);
        ctrl (2).setValue (0.25f);
        ctrl (3).setValue (0.75f);
        // A rendered block is what carries the control values into the model.
        render (Signal (64, 0.0f));
        // The tolerance scales with the gain, so it stays relative.
        EXPECT_NEAR (u.getModel()->getDrive(), gain, gain * 1.0e-5f);
        EXPECT_EQ (u.getModel()->getFeedback(), 0.25f);
        EXPECT_EQ (u.getModel()->getResonance(), 0.75f);
    }

    // "square" passes a small tone times the drive: 20 dB at the middle of the knob.
    ctrl (1).setValue (0.5f);
    // Feedback off, so no comb colours the tone; drive at 0.5 is a gain of 10, which takes 0.01 in
    // to 0.1 out.
    ctrl (2).setValue (0.0f);
    ctrl (6).setValue (0.5f);
    const auto out = render (sine (1000.0f, 0.01f, sampleRate, 3 * settle));
    // The first settle samples are skipped while the slot's gains glide.
    EXPECT_NEAR (amplitudeAt (out, 1000.0f, sampleRate, (size_t) settle), 0.1f, 0.002f);

    // Feedback tuned by the resonance: a peak at the comb frequency.
    ctrl (1).setValue (0.0f);
    // Drive at position 0 is a gain of 1, so any rise above the 0.01 input comes from the feedback
    // peak.
    ctrl (2).setValue (0.2f);
    ctrl (3).setValue (0.4f);
    // The test tone is put exactly on the comb frequency that resonance 0.4 selects.
    const float f = (float) Distortion::resonanceFrequency (0.4f);
    const auto resonant = render (sine (f, 0.01f, sampleRate, 3 * settle));
    EXPECT_GT (amplitudeAt (resonant, f, sampleRate, (size_t) settle), 0.015f);
}

TEST_F (DistortionUnitTest, CabinetSwitchesAboveHalfAndShapesTheSpectrum)
{
    use (FxTypes::firstDistortion + DistortionModels::diodeClipper, 44100.0);
    waitForCabinets();
    // Renders three tenths of a second and measures after the first tenth, past the glide.
    const auto tone = [this] (float hz) {
        const auto out = render (sine (hz, 0.01f, 44100.0, 3 * 4410));
        return amplitudeAt (out, hz, 44100.0, 4410);
    };

    ctrl (7).setValue (0.0f);
    const float open200 = tone (200.0f), open7k = tone (7000.0f);
    // 0.5 still leaves the cabinet off: it switches on only strictly above half.
    ctrl (7).setValue (0.5f);
    EXPECT_NEAR (tone (200.0f), open200, 1.0e-5f);
    EXPECT_NEAR (tone (7000.0f), open7k, 1.0e-5f);

    // Above half the cabinet takes a 7 kHz tone about 29 dB further down than a 200 Hz one.
    ctrl (7).setValue (0.51f);
    const float cab200 = tone (200.0f), cab7k = tone (7000.0f);
    // Dividing by the open ratio cancels the model's own tilt between the two tones, which leaves
    // only the cabinet's.
    EXPECT_NEAR (20.0f * std::log10 ((cab200 / cab7k) / (open200 / open7k)), 29.0f, 2.0f);
}

TEST_F (DistortionUnitTest, GainsMixAndTheFadeInAfterPrepare)
{
    use (FxTypes::firstDistortion + DistortionModels::diodeClipper);
    const auto input = sine (300.0f, 0.01f, sampleRate, 2 * settle);

    // Right after a prepare the output rises from silence over a tenth of a second.
    const auto faded = render (input);
    // The fade starts from silence, so the very first sample is exactly zero.
    EXPECT_EQ (faded[0], 0.0f);
    // In the first quarter of the glide the output stays below a fifth of the 0.01 input peak.
    EXPECT_LT (peak (Signal (faded.begin(), faded.begin() + settle / 4)), 0.002f);
    EXPECT_GT (peak (faded, (size_t) settle), 0.009f);

    // Dry: the input times the input gain (-6 dB) and the output gain (0 dB).
    slot.parameters.dryWet->setValue (0.0f);
    slot.parameters.inputGain->setValue (slot.parameters.inputGain->convertTo0to1 (-6.0f));
    // The chain is prepared again so the new gain and mix glide afresh from the start of the
    // render.
    chain.prepareToPlay (sampleRate, blockSize);
    const auto dry = render (input);
    for (size_t i = (size_t) settle; i < input.size(); i += 101)
        ASSERT_NEAR (dry[i], input[i] * std::pow (10.0f, -0.3f), 1.0e-6f) << i;

    // The lowest position of either gain silences.
    for (auto* gain : {slot.parameters.inputGain, slot.parameters.outputGain})
    {
        slot.parameters.dryWet->setValue (0.5f);
        // Both gains are reset to 0 dB on each pass, so only the gain under test sits at its
        // bottom.
        slot.parameters.inputGain->setValue (slot.parameters.inputGain->convertTo0to1 (0.0f));
        slot.parameters.outputGain->setValue (slot.parameters.outputGain->convertTo0to1 (0.0f));
        // Position 0 gives a peak of exactly zero, not merely a very low level.
        gain->setValue (0.0f);
        chain.prepareToPlay (sampleRate, blockSize);
        EXPECT_EQ (peak (render (input)), 0.0f) << gain->paramID;
    }
}

TEST_F (DistortionUnitTest, ModulatedControlsAreLimitedPerSample)
{
    auto& u = use (FxTypes::firstDistortion + DistortionModels::diodeClipper);
    ctrl (4).setValue (0.9f);
    render (Signal (64, 0.0f));
    EXPECT_FLOAT_EQ (u.getModel()->getParameter (0), 0.9f);

    // 0.9 plus a modulation of 0.3 would be 1.2; the model receives 1.0.
    modulate (ctrl (4), 0.3f);
    render (Signal (64, 0.0f));
    EXPECT_EQ (u.getModel()->getParameter (0), 1.0f);
    // A modulation of -2 pushes drive below its bottom, which clamps to position 0, a gain of 1.
    modulate (ctrl (1), -2.0f);
    render (Signal (64, 0.0f));
    EXPECT_EQ (u.getModel()->getDrive(), 1.0f);
}

TEST_F (DistortionUnitTest, LongBlocksReachTheCabinetInPiecesItWasPreparedFor)
{
    use (FxTypes::firstDistortion + DistortionModels::highGain, sampleRate, 64);
    ctrl (7).setValue (1.0f);
    waitForCabinets();
    chain.prepareToPlay (sampleRate, 64); // same settings: nothing reloads, the fade restarts
    const auto input = noise (0.3f, 4000);
    const auto inSmallBlocks = render (input, 64);

    // The same prepare as before the small-block run, so both runs start from the same fade.
    chain.prepareToPlay (sampleRate, 64);
    unit().releaseResources();
    // One 4000-sample block, far longer than the 64 prepared, must match the small-block output to
    // within 1e-4 at every sample.
    const auto inOneBlock = render (input, 4000);
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (inOneBlock[i], inSmallBlocks[i], 1.0e-4f) << i;
}

TEST_F (DistortionUnitTest, ProcessingAllocatesNothing)
{
    use (FxTypes::firstDistortion + DistortionModels::tape);
    ctrl (7).setValue (1.0f);
    waitForCabinets();
    chain.prepareToPlay (sampleRate, blockSize);
    render (noise (0.5f, blockSize)); // settles anything a first block touches

    juce::AudioBuffer<float> buffer (2, blockSize);
    auto runBlocks = [&] (std::initializer_list<int> sizes) {
        for (int n : sizes)
        {
            buffer.setSize (2, n, false, false, true);
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::copy (buffer.getWritePointer (c), noise (0.5f, n).data(), n);
            // The scope counts only the allocations made inside processBlock, not those of
            // building the noise.
            const AllocationCounter::Scope counting;
            unit().processBlock (buffer, midi);
        }
    };

    AllocationCounter::reset();
    // Sizes include a full block, odd lengths and a single sample.
    runBlocks ({blockSize, 100, 1, 7});
    // Modulation, dry/wet and an output gain change start glides, so the second run also exercises
    // the ramping path.
    modulate (ctrl (3), 0.2f);
    modulate (*slot.parameters.dryWet, -0.2f);
    slot.parameters.outputGain->setValue (0.5f);
    runBlocks ({blockSize, 100, 1, 7});
    EXPECT_EQ (AllocationCounter::count(), 0);
}

TEST_F (DistortionUnitTest, MetersMove)
{
    // The slot's output meters follow the distorted signal.
    use (FxTypes::firstDistortion + DistortionModels::tubeDrive);
    auto block = constant (0.0f, 0.0f, blockSize);
    for (int i = 0; i < 20; ++i)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::copy (block.getWritePointer (c),
                                               sine (200.0f, 0.5f, sampleRate, blockSize).data(), blockSize);
        // The signal goes through the chain rather than the unit, because the slot meters are fed
        // there.
        chain.process (block, midi);
    }
    EXPECT_GT (slot.meterLeft.level.load(), 0.05f);
    EXPECT_GT (slot.meterRight.level.load(), 0.05f);

    // The unit's own meter shows the compressor model's gain; no other model feeds it.
    for (int index : {(int) DistortionModels::compressor, (int) DistortionModels::waveshaper})
    {
        // A standalone unit built from a model index, outside the slot, so its meter reflects only
        // that model.
        DistortionWrapper unit (slot.parameters, index, slot.convolutionQueue);
        ctrl (4).setValue (1.0f); // 20:1
        unit.prepareToPlay (sampleRate, blockSize);
        for (int i = 0; i < 40; ++i)
        {
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::copy (
                    block.getWritePointer (c), sine (200.0f, 0.5f, sampleRate, blockSize).data(), blockSize);
            unit.processBlock (block, midi);
        }
        auto& meter = unit.getMeter();
        // Levels are refreshed before they are read.
        meter.updateLevels();
        if (index == DistortionModels::compressor)
        {
            EXPECT_GT (meter.getHandedOverLevel(), 0.0f);
            EXPECT_LT (meter.levelDb.load(), -20.0f); // gain reduction of a 20:1 compressor
        }
        else
        {
            EXPECT_EQ (meter.getHandedOverLevel(), 0.0f);
            EXPECT_EQ (meter.levelDb.load(), AbstractVuMeterDSP::silentDb);
        }
    }
}
