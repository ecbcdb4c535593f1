#include "synth/filters/SynthFilterBank.h"

#include <gtest/gtest.h>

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
} // namespace

TEST (SynthFilterBankPair, EveryTypeGivesWhatEachChannelAloneGives)
{
    for (int type = 0; type <= SynthFilterBank::numTypes; ++type)
        for (const auto drive : {0.0f, 20.0f})
            expectPairMatchesSingles (type, drive);
}
