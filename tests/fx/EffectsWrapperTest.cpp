/*
 * Tests the wrapper that sits between a slot's controls and a unit's processing model, using a
 * model that doubles its input and a unit that records when it is asked to map its controls. The
 * fixture swaps that unit into a harness slot and prepares the slot again, so each test renders
 * blocks at 44.1 kHz through the wrapper. The tests cover four things: mapping once per block, or
 * once per sample while a control is modulated; gliding and clamping the input gain, mix and
 * output gain around the model; the dB law of the gains; and the tempo handed to the model.
 */
#include "fx/EffectsWrapper.h"
#include "fx/EffectHarness.h"
#include "fx/FxUnitHelpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
/** A model that doubles its input and counts its calls. */
struct DoublingModel : Effects
{
    void reset() override {}
    void processMono (float*, int, const HostPosition*) override {}
    void processStereo (float* left, float* right, int n, const HostPosition* position, bool) override
    {
        if (!beginProcessing())
            return;
        ++calls;
        // The tempo test reads this to see which tempo the wrapper passed on.
        lastBpm = position->bpm;
        for (int i = 0; i < n; ++i)
            left[i] *= 2.0f, right[i] *= 2.0f;
    }
    void updateCoefficients() override {}

    int calls = 0;
    double lastBpm = 0.0;
};

/** A unit around the doubling model that counts its mappings. */
class CountingUnit : public EffectsWrapper
{
public:
    explicit CountingUnit (FxModuleParameters& slotParameters) : EffectsWrapper (slotParameters, model) {}

    // Counts mappings made once per block; sampleIndices records each per-sample mapping's index
    // within its block, which the first test expects to run from 0 to 63.
    void updateEffectParameters() override { ++blockMappings; }
    void updateModulatedParameters (int sampleIndex) override { sampleIndices.push_back (sampleIndex); }

    DoublingModel model;
    int blockMappings = 0;
    std::vector<int> sampleIndices;
};

class EffectsWrapperTest : public ::testing::Test
{
protected:
    EffectsWrapperTest()
    {
        auto owned = std::make_unique<CountingUnit> (harness.slot().parameters);
        unit = owned.get();
        // Replaces the harness's empty unit with the counting one, then prepares the slot again
        // with the new unit in place.
        harness.slot().exchangeUnit (std::move (owned), 0.0, 0);
        harness.prepareAgain();
    }

    juce::AudioBuffer<float> constantBlock (float value, int n = 64)
    {
        juce::AudioBuffer<float> b (2, n);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (b.getWritePointer (c), value, n);
        return b;
    }

    EffectHarness harness{FxTypes::none, 44100.0, 64};
    CountingUnit* unit = nullptr;
};
} // namespace

TEST_F (EffectsWrapperTest, RunsPerSampleOnlyWhileAControlIsModulated)
{
    // With no modulation, a 64-sample block gives one mapping and one model call for the whole
    // block.
    harness.render (constantBlock (0.1f));
    EXPECT_EQ (unit->blockMappings, 1);
    EXPECT_EQ (unit->model.calls, 1);
    EXPECT_TRUE (unit->sampleIndices.empty());

    // Ctrl 8 drives nothing here, and still puts the block in per-sample mode.
    harness.modulate (harness.control (10), [] (int) { return 0.0f; });
    harness.render (constantBlock (0.1f));
    EXPECT_EQ (unit->blockMappings, 2);
    // The 65 calls are the first render's single call plus one per sample of the second; the block
    // mapping still runs only once for that block.
    EXPECT_EQ (unit->model.calls, 65);
    ASSERT_EQ (unit->sampleIndices.size(), 64u);
    EXPECT_EQ (unit->sampleIndices.back(), 63);
}

TEST_F (EffectsWrapperTest, TheInputGainGlidesOverATenthOfASecond)
{
    auto& input = harness.control (0);
    harness.control (1).setValue (0.0f); // dry only
    harness.prepareAgain();
    // The glides were prepared at 0 dB and the mix is fully dry, so setting -6 dB afterwards makes
    // the input gain glide. At 44.1 kHz a tenth of a second is 4410 samples, and at 2205 the
    // factor sits midway between 1 and 0.501187, so the glide is linear in the factor.
    input.setValue (input.convertTo0to1 (-6.0f));

    const auto out = harness.render (constantBlock (1.0f, 6000));
    EXPECT_NEAR (out.getSample (0, 0), 1.0f, 1e-5f);
    EXPECT_NEAR (out.getSample (0, 2205), 0.5f * (1.0f + 0.501187f), 1e-3f);
    EXPECT_NEAR (out.getSample (0, 4410), 0.501187f, 1e-5f);
    EXPECT_NEAR (out.getSample (1, 5999), 0.501187f, 1e-5f);
}

TEST_F (EffectsWrapperTest, GainsFollowTheDecibelLawWithSilenceAtTheBottom)
{
    // clang-format off
    struct Case { float decibels; float factor; };
    // By the dB law -60 dB gives exactly 0.001, while -61 dB, the range's minimum, gives silence
    // rather than about 0.00089.
    const Case cases[] = {{12.0f, 3.981072f}, {0.0f, 1.0f}, {-6.0f, 0.501187f}, {-60.0f, 0.001f}, {-61.0f, 0.0f}};
    // clang-format on
    for (const auto& c : cases)
    {
        auto& output = harness.control (2);
        output.setValue (output.convertTo0to1 (c.decibels));
        harness.control (1).setValue (0.0f);
        // Puts the output glide at the new value, so sample 10 already shows the full factor.
        harness.prepareAgain();
        const auto out = harness.render (constantBlock (0.25f));
        EXPECT_NEAR (out.getSample (0, 10), 0.25f * c.factor, 1e-6f) << c.decibels;
        if (c.decibels == -61.0f)
        {
            EXPECT_EQ (output.getCurrentValueAsText(), "-inf");
        }
    }
}

TEST_F (EffectsWrapperTest, ModulatedGainsAndMixStayInTheirRanges)
{
    harness.control (1).setValue (1.0f); // fully wet: the doubled signal
    harness.prepareAgain();

    // The gain modulation adds to the factor, never below silence nor above +12 dB; the mix's
    // stays within dry and wet.
    harness.modulate (harness.control (2), [] (int i) { return i < 32 ? -5.0f : 50.0f; });
    harness.modulate (harness.control (1), [] (int i) { return i < 16 ? -3.0f : 0.0f; });
    const auto out = harness.render (constantBlock (0.25f));
    // Up to sample 31 the -5 added to the output factor clamps to silence, so even the wet signal
    // is zero. From 32 the +50 clamps at the maximum factor and the mix is fully wet: 0.25 doubled
    // is 0.5, times that maximum.
    EXPECT_EQ (out.getSample (0, 0), 0.0f);
    EXPECT_EQ (out.getSample (0, 31), 0.0f);
    EXPECT_NEAR (out.getSample (0, 32), 0.5f * FxUnitHelpers::maxSlotGainFactor(), 1e-5f);

    // A modulation that is not a number never reaches a control's value.
    EXPECT_EQ (FxUnitHelpers::clampSafe (std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f), 0.0f);
}

TEST_F (EffectsWrapperTest, AnUnusableTempoRunsAt120Bpm)
{
    struct Head : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            return info;
        }
        double bpm = 0.0;
    } head;
    harness.slot().updatePlayHead (&head);

    // Zero, negative, NaN and infinite tempos all reach the model as 120 BPM; a usable tempo such
    // as 93 passes through unchanged.
    for (double bpm : {0.0, -10.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), 93.0})
    {
        head.bpm = bpm;
        harness.render (constantBlock (0.0f));
        EXPECT_EQ (unit->model.lastBpm, bpm == 93.0 ? 93.0 : 120.0) << bpm;
    }
}
