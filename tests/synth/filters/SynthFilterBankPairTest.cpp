#include "synth/filters/SynthFilterBank.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace
{
using Signal = std::vector<float>;

Signal noise (size_t numSamples, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    Signal s (numSamples);
    for (auto& v : s)
        v = dist (rng);
    return s;
}

/** Two banks run as a pair and two run one channel at a time, block by block with the same
    controls: steady blocks, swept cutoff and resonance, and a drive change (its ramp). */
void expectPairMatchesSingles (int type, float driveDb)
{
    constexpr int blockSize = 96;
    constexpr int numBlocks = 12;
    constexpr float sampleRate = 48000.0f;
    SynthFilterBank pairLeft, pairRight, singleLeft, singleRight;
    for (auto* bank : {&pairLeft, &pairRight, &singleLeft, &singleRight})
    {
        bank->prepare (sampleRate);
        bank->selectType (type);
    }

    const auto inputLeft = noise (blockSize * numBlocks, 1), inputRight = noise (blockSize * numBlocks, 2);
    Signal cutoff (blockSize), resonance (blockSize);
    for (int b = 0; b < numBlocks; ++b)
    {
        const auto swept = b % 3 == 1;
        for (int i = 0; i < blockSize; ++i)
        {
            const auto position = swept ? (float) i / blockSize : 0.0f;
            cutoff[(size_t) i] = 300.0f * std::pow (20.0f, position) + 100.0f * (float) b;
            resonance[(size_t) i] = 2.0f + 30.0f * position;
        }
        const auto drive = b < numBlocks / 2 ? driveDb : driveDb * 0.5f;
        for (auto* bank : {&pairLeft, &pairRight, &singleLeft, &singleRight})
            bank->setDriveTarget (drive);

        const auto start = (size_t) (b * blockSize);
        Signal left (inputLeft.begin() + (long) start, inputLeft.begin() + (long) start + blockSize);
        Signal right (inputRight.begin() + (long) start, inputRight.begin() + (long) start + blockSize);
        auto expectedLeft = left, expectedRight = right;

        pairLeft.processPair (pairRight, left.data(), right.data(), cutoff.data(), resonance.data(),
                              blockSize);
        singleLeft.process (expectedLeft.data(), cutoff.data(), resonance.data(), blockSize);
        singleRight.process (expectedRight.data(), cutoff.data(), resonance.data(), blockSize);

        for (int i = 0; i < blockSize; ++i)
        {
            // The same operations in the same order: not close, equal.
            ASSERT_EQ (left[(size_t) i], expectedLeft[(size_t) i])
                << "type " << type << " block " << b << " sample " << i;
            ASSERT_EQ (right[(size_t) i], expectedRight[(size_t) i])
                << "type " << type << " block " << b << " sample " << i;
        }
    }
}

/** Two voices' slots run together and each voice's pair alone, block by block: the voices have
    their own controls (one steady while the other sweeps), start their refresh countdowns at
    different places and share drive changes. */
void expectTwoVoicesMatchPairs (int type, float driveDb)
{
    constexpr int blockSize = 96;
    constexpr int numBlocks = 12;
    constexpr float sampleRate = 48000.0f;
    // Voices a and b together; c and d each alone, as a and b would run.
    std::array<SynthFilterBank, 8> banks;
    for (auto& bank : banks)
    {
        bank.prepare (sampleRate);
        bank.selectType (type);
    }
    auto& [aLeft, aRight, bLeft, bRight, cLeft, cRight, dLeft, dRight] = banks;

    // The second voice starts its countdown five samples in.
    {
        Signal warmLeft = noise (5, 7), warmRight = noise (5, 8);
        const Signal sweep{500.0f, 600.0f, 700.0f, 800.0f, 900.0f}, res (5, 3.0f);
        bLeft.processPair (bRight, warmLeft.data(), warmRight.data(), sweep.data(), res.data(), 5);
        warmLeft = noise (5, 7), warmRight = noise (5, 8);
        dLeft.processPair (dRight, warmLeft.data(), warmRight.data(), sweep.data(), res.data(), 5);
    }

    const auto input = noise (4 * blockSize * numBlocks, 3);
    Signal cutoffA (blockSize), resonanceA (blockSize), cutoffB (blockSize), resonanceB (blockSize);
    for (int b = 0; b < numBlocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto position = (float) i / blockSize;
            const auto sweptA = b % 3 == 1, sweptB = b % 2 == 0;
            cutoffA[(size_t) i] = 300.0f * std::pow (20.0f, sweptA ? position : 0.0f) + 100.0f * (float) b;
            resonanceA[(size_t) i] = 2.0f + (sweptA ? 30.0f * position : 0.0f);
            cutoffB[(size_t) i] = 2000.0f * std::pow (0.1f, sweptB ? position : 0.0f);
            resonanceB[(size_t) i] = 6.0f - (sweptB ? 4.0f * position : 0.0f);
        }
        const auto drive = b < numBlocks / 2 ? driveDb : driveDb * 0.5f;
        for (auto& bank : banks)
            bank.setDriveTarget (drive);

        std::array<Signal, 4> together, alone;
        for (size_t c = 0; c < 4; ++c)
        {
            const auto start = input.begin() + (long) ((4 * (size_t) b + c) * blockSize);
            together[c] = alone[c] = Signal (start, start + blockSize);
        }

        aLeft.processTwoVoices (
            {aRight, together[0].data(), together[1].data(), cutoffA.data(), resonanceA.data()}, bLeft,
            {bRight, together[2].data(), together[3].data(), cutoffB.data(), resonanceB.data()}, blockSize);
        cLeft.processPair (cRight, alone[0].data(), alone[1].data(), cutoffA.data(), resonanceA.data(),
                           blockSize);
        dLeft.processPair (dRight, alone[2].data(), alone[3].data(), cutoffB.data(), resonanceB.data(),
                           blockSize);

        for (size_t c = 0; c < 4; ++c)
            for (size_t i = 0; i < (size_t) blockSize; ++i)
                ASSERT_EQ (together[c][i], alone[c][i])
                    << "type " << type << " drive " << driveDb << " block " << b << " channel " << c
                    << " sample " << i;
    }
}
} // namespace

TEST (SynthFilterBankPair, EveryTypeGivesWhatEachChannelAloneGives)
{
    for (int type = 0; type <= SynthFilterBank::numTypes; ++type)
        for (const auto drive : {0.0f, 20.0f})
            expectPairMatchesSingles (type, drive);
}

TEST (SynthFilterBankPair, TwoVoicesTogetherGiveWhatEachGivesAlone)
{
    for (int type = 0; type <= SynthFilterBank::numTypes; ++type)
        for (const auto drive : {0.0f, 20.0f})
            expectTwoVoicesMatchPairs (type, drive);
}
