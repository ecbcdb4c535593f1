/*
 * Checks the bank that holds every filter model: the names and categories in order, and type
 * selection, where 1 to 46 pick getFilter (type − 1) and anything else passes the block through.
 * It also covers the cutoff clamp, what prepare resets, the drive stage and its ramp, and state
 * after a second prepare. Outputs are compared bit for bit where the same arithmetic must run,
 * using seeded noise so each call yields the same block.
 */
#include "synth/filters/SynthFilterBank.h"
#include "synth/filters/TPTLP1Filter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace FilterTest;

namespace
{
// A fixed seed makes every call with the same arguments return the same block, which the exact
// comparisons rely on.
Signal noise (int numSamples, unsigned seed = 1)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    Signal s ((size_t) numSamples);
    for (auto& v : s)
        v = dist (rng);
    return s;
}

/** Runs a block through the bank with constant controls and returns it. */
Signal processBank (SynthFilterBank& bank, Signal block, float cutoff = 1000.0f, float resonance = 10.0f)
{
    // The block is taken by value, so the caller's signal is left as it was and can be compared
    // with the result.
    Signal cutoffBlock (block.size(), cutoff), resonanceBlock (block.size(), resonance);
    bank.process (block.data(), cutoffBlock.data(), resonanceBlock.data(), (int) block.size());
    return block;
}
} // namespace

TEST (SynthFilterBank, HoldsTheFortySixTypesInParameterOrder)
{
    const char* const other = "Other filters";
    const char* const moog = "Moog Transistor Ladder";
    const char* const tpt = "Topology Preserving Transform";
    const char* const vocal = "Vocal Philters";
    const char* const ryx1 = "RYX 1 original filters";

    // Each entry pairs a model's name with its category. getFilter counts from 0, so entry i is
    // selected as type i + 1.
    const std::pair<const char*, const char*> expected[] = {
        {"Roly", other},
        {"Mogy - LP", moog},
        {"Mogy - HP", moog},
        {"Mogy - BP", moog},
        {"Corgy", other},
        {"EMS VCS3", other},
        {"Ober - LP", other},
        {"Ober - HP", other},
        {"Ober - BP", other},
        {"LP 6", tpt},
        {"LP 12", tpt},
        {"LP 12T", tpt},
        {"HP 12T", tpt},
        {"BP 12T", tpt},
        {"Vowel 1", vocal},
        {"Vowel 2", vocal},
        {"Vowel 3", vocal},
        {"Vowel 4", vocal},
        {"Vowel 5", vocal},
        {"Phase 1", vocal},
        {"Phase 2", vocal},
        {"2-Pole", ryx1},
        {"2-Pole + saturated", ryx1},
        {"2-Pole HP", ryx1},
        {"2-Pole HP + saturated", ryx1},
        {"2-Pole BP", ryx1},
        {"2-Pole BP + saturated", ryx1},
        {"2-Pole Notch", ryx1},
        {"2-Pole Notch + saturated", ryx1},
        {"4-Pole", ryx1},
        {"2-Pole Vintage", ryx1},
        {"2-Pole Vintage HP", ryx1},
        {"2-Pole Vintage BP", ryx1},
        {"4-Pole Vintage", ryx1},
        {"4-Pole Vintage HP", ryx1},
        {"4-Pole Vintage BP", ryx1},
        {"LP + Distortion", ryx1},
        {"LP + Drive", ryx1},
        {"Comb", ryx1},
        {"Allpass 6 Poles", ryx1},
        {"Formant (a-e)", ryx1},
        {"Formant (a-i)", ryx1},
        {"Formant (a-o)", ryx1},
        {"Formant (a-u)", ryx1},
        {"Allpass 20 Poles", ryx1},
        {"Allpass 40 Poles", ryx1},
    };
    // The build fails if this list and numTypes ever differ in length.
    static_assert (std::size (expected) == SynthFilterBank::numTypes);

    SynthFilterBank bank;
    const auto names = bank.getFilterNames();
    ASSERT_EQ (names.size(), SynthFilterBank::numTypes);

    for (int i = 0; i < SynthFilterBank::numTypes; ++i)
    {
        const auto& filter = bank.getFilter (i);
        EXPECT_EQ (names[i], expected[i].first) << i;
        EXPECT_EQ (filter.getName(), expected[i].first) << i;
        EXPECT_EQ (filter.getCategory(), expected[i].second) << i;
        EXPECT_TRUE (filter.isActive()) << i;
    }
}

TEST (SynthFilterBank, NoneAndOutOfRangeTypesLeaveTheBlockUntouchedEvenWithDrive)
{
    SynthFilterBank bank;
    bank.prepare (48000.0f);
    const auto input = noise (256);

    // 0, 47 and the values beyond select nothing, so even a 40 dB drive target must leave every
    // sample unchanged.
    for (int type : {0, 47, 63, -1})
    {
        bank.selectType (type);
        bank.setDriveTarget (40.0f);
        EXPECT_EQ (bank.getSelected(), nullptr) << type;
        EXPECT_EQ (processBank (bank, input), input) << type;
    }
}

TEST (SynthFilterBank, SelectingAnotherTypeResetsItAndReselectingKeepsState)
{
    SynthFilterBank bank;
    bank.prepare (48000.0f);
    const auto input = noise (256);

    // What each model gives from a fresh state.
    auto freshOutput = [&input] (int type) {
        SynthFilterBank fresh;
        fresh.prepare (48000.0f);
        fresh.selectType (type);
        return processBank (fresh, input);
    };
    // Types 2 and 3 are getFilter (1) and getFilter (2), each run from a fresh bank to serve as a
    // reference.
    const auto freshLowPass = freshOutput (2);
    const auto freshHighPass = freshOutput (3);

    bank.selectType (2);
    EXPECT_EQ (bank.getSelected()->getName(), "Mogy - LP");
    EXPECT_EQ (processBank (bank, input), freshLowPass);

    bank.selectType (2); // already selected: the state carries on
    EXPECT_NE (processBank (bank, input), freshLowPass);

    bank.selectType (3);
    EXPECT_EQ (bank.getSelected()->getName(), "Mogy - HP");
    EXPECT_EQ (processBank (bank, input), freshHighPass);

    // Switching back resets the model again, so its output matches the fresh one instead of
    // carrying on.
    bank.selectType (2);
    EXPECT_EQ (processBank (bank, input), freshLowPass);
}

TEST (SynthFilterBank, PassesCutoffClampedAndResonanceUnchangedToTheModel)
{
    SynthFilterBank bank;
    bank.prepare (48000.0f);
    bank.selectType (10);

    // Cutoff is clamped to 20..20000 Hz before it reaches the model, while a resonance of 0.1
    // passes through unclamped.
    processBank (bank, Signal (32, 0.0f), 10.0f, 0.1f);
    EXPECT_EQ (bank.getSelected()->getCutoff(), 20.0f);
    EXPECT_EQ (bank.getSelected()->getResonance(), 0.1f);

    processBank (bank, Signal (32, 0.0f), 25000.0f, 40.0f);
    EXPECT_EQ (bank.getSelected()->getCutoff(), 20000.0f);
}

TEST (SynthFilterBank, PrepareGivesEveryModelTheRateAndAOneMillisecondDriveRamp)
{
    struct Case
    {
        float sampleRate;
        int rampLength;
    };

    SynthFilterBank bank;
    // The ramp is one millisecond rounded down: 44.1 samples gives 44, and at 800 Hz 0.8 gives 0.
    for (const auto c : {Case{44100.0f, 44}, Case{48000.0f, 48}, Case{192000.0f, 192}, Case{800.0f, 0}})
    {
        bank.setDriveTarget (10.0f);
        bank.prepare (c.sampleRate);
        EXPECT_EQ (bank.getDriveRampLength(), c.rampLength);
        EXPECT_FALSE (bank.isDriveRamping()); // a note never ramps from an old value

        for (int i = 0; i < SynthFilterBank::numTypes; ++i)
        {
            EXPECT_EQ (bank.getFilter (i).getSampleRate(), c.sampleRate);
            // Each model is marked dirty, so the next block recomputes it.
            EXPECT_TRUE (bank.getFilter (i).isDirty());
        }
    }
}

TEST (SynthFilterBank, DriveRampsSampleBySampleThenRunsPerBlock)
{
    SynthFilterBank bank;
    bank.prepare (48000.0f);
    bank.selectType (10); // "LP 6"
    const auto input = noise (256);

    // At 0 dB without a ramp the drive stage is bypassed.
    TPTLP1Filter reference;
    {
        // At 0 dB with no ramp, the bank output equals a standalone TPTLP1Filter run with the same
        // controls.
        auto expected = input;
        reference.prepare (48000.0f);
        run (reference, expected, 1000.0f, 10.0f, 256);
        EXPECT_EQ (processBank (bank, input), expected);
    }

    bank.setDriveTarget (20.0f);
    EXPECT_TRUE (bank.isDriveRamping());
    processBank (bank, Signal (input.begin(), input.begin() + 1));
    // After the first of the 48 ramp samples, the drive stands at 20 / 48 ≈ 0.417.
    EXPECT_FLOAT_EQ (bank.getDriveStage().getDrive(), 20.0f / 48.0f);

    processBank (bank, Signal (input.begin(), input.begin() + 46));
    EXPECT_TRUE (bank.isDriveRamping());
    // After 1 + 46 = 47 of the 48 ramp samples one remains, so the ramp ends early in this block
    // and the drive settles at the target.
    processBank (bank, Signal (input.begin(), input.begin() + 10)); // the ramp ends inside this block
    EXPECT_FALSE (bank.isDriveRamping());
    EXPECT_FLOAT_EQ (bank.getDriveStage().getDrive(), 20.0f);

    // At 20 dB small signals come out about 2.4 times louder than the filter alone gives them.
    auto quiet = input;
    for (auto& v : quiet)
        v *= 0.001f;
    auto filtered = quiet;
    reference.process (filtered.data(), Signal (256, 1000.0f).data(), Signal (256, 10.0f).data(), 256);
    const auto driven = processBank (bank, quiet);
    EXPECT_NEAR (peakOf (driven) / peakOf (filtered), 2.4f, 0.3f);
}

TEST (SynthFilterBank, WithoutARampLengthDriveChangesApplyAtOnce)
{
    // Below 1 kHz the ramp is 0 samples long; the stage must still take the new drive.
    SynthFilterBank bank;
    bank.prepare (800.0f);
    bank.selectType (10);
    bank.setDriveTarget (20.0f);
    EXPECT_FALSE (bank.isDriveRamping());
    processBank (bank, noise (16));
    EXPECT_EQ (bank.getDriveStage().getDrive(), 20.0f);
}

TEST (SynthFilterBank, ModelsStillWorkAfterAnotherNoteStart)
{
    // A note start marks every model dirty; the first block recomputes from the stored controls
    // before the new ones arrive, and the output matches a fresh bank.
    SynthFilterBank played, fresh;
    for (auto* bank : {&played, &fresh})
        bank->prepare (44100.0f);

    played.selectType (37);
    processBank (played, noise (512, 7), 300.0f, 30.0f);
    // Preparing again acts as the new note start here, marking every model dirty while the last
    // controls are kept.
    played.prepare (44100.0f);
    fresh.selectType (37);

    // Type 37 is getFilter (36), LP + Distortion. noise (512) uses seed 1 on both sides, so the
    // inputs are equal.
    EXPECT_EQ (processBank (played, noise (512)), processBank (fresh, noise (512)));
}
