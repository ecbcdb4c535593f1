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

/** The types whose models have a loop over the lanes of a register. */
bool hasLaneLoop (int type)
{
    return (type >= 2 && type <= 4) || (type >= 11 && type <= 14);
}

/** Four voices' slots run together and each voice's pair alone, block by block: each voice has
    its own cutoff, resonance and drive (and drive change), starts its refresh countdown at its
    own place, and the blocks vary in length. True where some block ran in one loop. */
bool expectFourVoicesMatchPairs (int type, const std::array<float, 4>& drivesDb, bool wide)
{
    constexpr int numVoices = 4;
    constexpr float sampleRate = 48000.0f;
    const std::array<int, 12> blockSizes{96, 96, 13, 96, 1, 96, 96, 64, 96, 96, 7, 96};
    // Voice v's left and right banks: together[2v], together[2v + 1]; the same alone.
    std::array<SynthFilterBank, 2 * numVoices> together, alone;
    for (auto* banks : {&together, &alone})
        for (auto& bank : *banks)
        {
            bank.prepare (sampleRate);
            bank.selectType (type);
            bank.useWide = wide;
        }

    // Voice v starts its countdown 2v samples in.
    for (size_t v = 1; v < numVoices; ++v)
        for (auto* banks : {&together, &alone})
        {
            const auto n = 2 * v;
            Signal warmLeft = noise (n, 7), warmRight = noise (n, 8), sweep (n), res (n, 3.0f);
            for (size_t i = 0; i < n; ++i)
                sweep[i] = 500.0f + 100.0f * (float) i;
            (*banks)[2 * v].processPair ((*banks)[2 * v + 1], warmLeft.data(), warmRight.data(), sweep.data(),
                                         res.data(), (int) n);
        }

    const auto input = noise (2 * numVoices * 96 * blockSizes.size(), 3);
    auto at = input.begin();
    std::array<Signal, numVoices> cutoff, resonance;
    auto ranTogether = false;
    for (size_t b = 0; b < blockSizes.size(); ++b)
    {
        const auto blockSize = (size_t) blockSizes[b];
        for (size_t v = 0; v < numVoices; ++v)
        {
            cutoff[v].resize (blockSize);
            resonance[v].resize (blockSize);
            const auto swept = (b + v) % 3 == 1;
            for (size_t i = 0; i < blockSize; ++i)
            {
                const auto position = swept ? (float) i / (float) blockSize : 0.0f;
                cutoff[v][i] =
                    (200.0f + 450.0f * (float) v) * std::pow (v % 2 == 0 ? 20.0f : 0.1f, position) +
                    50.0f * (float) b;
                resonance[v][i] = 1.0f + 7.0f * (float) v + 20.0f * position;
            }
            const auto drive = b < blockSizes.size() / 2 ? drivesDb[v] : drivesDb[v] * 0.5f;
            for (auto* banks : {&together, &alone})
                for (size_t c : {2 * v, 2 * v + 1})
                    (*banks)[c].setDriveTarget (drive);
        }

        std::array<Signal, 2 * numVoices> outTogether, outAlone;
        for (size_t c = 0; c < 2 * numVoices; ++c)
        {
            outTogether[c] = outAlone[c] = Signal (at, at + (long) blockSize);
            at += (long) blockSize;
        }

        auto slot = [&] (size_t v) {
            return SynthFilterBank::VoiceSlot{together[2 * v],
                                              {together[2 * v + 1], outTogether[2 * v].data(),
                                               outTogether[2 * v + 1].data(), cutoff[v].data(),
                                               resonance[v].data()}};
        };
        ranTogether =
            SynthFilterBank::processFourVoices ({slot (0), slot (1), slot (2), slot (3)}, (int) blockSize) ||
            ranTogether;
        for (size_t v = 0; v < numVoices; ++v)
            alone[2 * v].processPair (alone[2 * v + 1], outAlone[2 * v].data(), outAlone[2 * v + 1].data(),
                                      cutoff[v].data(), resonance[v].data(), (int) blockSize);

        for (size_t c = 0; c < 2 * numVoices; ++c)
            for (size_t i = 0; i < blockSize; ++i)
                if (outTogether[c][i] != outAlone[c][i])
                {
                    ADD_FAILURE() << "type " << type << " wide " << wide << " drives " << drivesDb[0] << "/"
                                  << drivesDb[1] << "/" << drivesDb[2] << "/" << drivesDb[3] << " block " << b
                                  << " channel " << c << " sample " << i << ": " << outTogether[c][i]
                                  << " != " << outAlone[c][i];
                    return ranTogether;
                }
    }
    return ranTogether;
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

TEST (SynthFilterBankPair, FourVoicesTogetherGiveWhatEachGivesAlone)
{
    // Undriven, driven at a drive of its own per voice, and mixed (some voices without drive).
    const std::array<std::array<float, 4>, 3> driveCases{
        {{0.0f, 0.0f, 0.0f, 0.0f}, {20.0f, 8.0f, 30.0f, 14.0f}, {20.0f, 0.0f, 20.0f, 20.0f}}};
    for (int type = 0; type <= SynthFilterBank::numTypes; ++type)
        for (size_t d = 0; d < driveCases.size(); ++d)
            for (const auto wide : {true, false})
            {
                const auto ranTogether = expectFourVoicesMatchPairs (type, driveCases[d], wide);
                // The registers of eight carry the models with a lane loop, unless forced off; a
                // mix of driven and undriven voices runs in pairs.
                const auto expected =
                    wide && SynthFilterBank::hasWideRegisters() && hasLaneLoop (type) && d < 2;
                EXPECT_EQ (ranTogether, expected) << "type " << type << " drives " << d << " wide " << wide;
            }
}
