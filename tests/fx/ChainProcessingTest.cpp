#include "fx/ChainTestSupport.h"

#include <cstring>

namespace
{
using ChainProcessing = ChainFixture;

juce::AudioBuffer<float> noise (int numSamples)
{
    juce::Random random (7);
    juce::AudioBuffer<float> b (2, numSamples);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            b.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    // Values that an added silence would change bit for bit.
    b.setSample (0, 3, -0.0f);
    b.setSample (1, 5, 1.0e-40f);
    return b;
}

bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < 2; ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c),
                         sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

TEST_F (ChainProcessing, AnEmptyChainIsBitIdenticalToItsInput)
{
    const auto input = noise (2000);
    for (int blockLength : {512, 64, 37})
        EXPECT_TRUE (bitIdentical (run (input, blockLength), input)) << blockLength;

    // Units present but switched off, levels up: the sends are inactive and feed nothing back.
    for (auto* slot : chain.inserts)
        install (*slot, 10.0f, 1.0f);
    for (auto* slot : chain.sends)
        install (*slot, 1.0f, 0.5f);
    for (auto* slot : chain.inserts)
        slot->parameters.active->setValue (0.0f);
    for (auto* slot : chain.sends)
        slot->parameters.active->setValue (0.0f);
    chain.sendDryGain[0]->setValue (1.0f);
    chain.sendFxGain[1][2]->setValue (1.0f);
    chain.send0ToSend1Gain->setValue (1.0f);
    EXPECT_TRUE (bitIdentical (run (input, 256), input));
    EXPECT_EQ (chain.inserts[0]->meterLeft.level.load(), 0.0f);
}

class SendRamp : public ChainFixture, public ::testing::WithParamInterface<std::tuple<bool, int>>
{
};

TEST_P (SendRamp, ALevelFrom0To1RampsOver256SamplesWhateverTheBlocks)
{
    const auto [dryLevel, blockLength] = GetParam();
    install (*chain.sends[0], 1.0f, 0.0f);
    // Either the dry feed or the tap of an empty insert slot, which passes the signal on.
    auto* level = dryLevel ? chain.sendDryGain[0] : chain.sendFxGain[0][2];
    level->setValue (1.0f);

    const auto out = run (constant (1.0f, 1.0f, 512), blockLength);
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 512; ++k)
            ASSERT_EQ (out.getSample (c, k), 1.0f + (float) juce::jmin (k, 256) / 256.0f) << c << " " << k;
}

INSTANTIATE_TEST_SUITE_P (Blocks, SendRamp,
                          ::testing::Combine (::testing::Bool(), ::testing::Values (512, 64, 100)));

TEST_F (ChainProcessing, InsertsRunInTheirOrderAndAMovedInsertAtItsNewPosition)
{
    for (int slot = 0; slot < RyxFxProcessor::numInserts; ++slot)
        install (*chain.inserts[slot], 10.0f, (float) slot + 1.0f);

    auto runOnce = [&] { return run (constant (0.0f, 0.0f, 16), 16).getSample (1, 15); };
    EXPECT_EQ (runOnce(), 12345.0f);
    chain.moveInsert (4, 0);
    EXPECT_EQ (runOnce(), 51234.0f);
    chain.moveInsert (1, 3);
    EXPECT_EQ (runOnce(), 52314.0f);
}

TEST_F (ChainProcessing, APostSendInsertRunsAfterTheReturnsAndFeedsNoSend)
{
    install (*chain.inserts[0], 10.0f, 1.0f);
    install (*chain.inserts[1], 10.0f, 2.0f);
    auto& send = install (*chain.sends[0], 100.0f, 0.0f);
    setSteady (*chain.sendFxGain[0][0], chain.sendFxSmoother[0][0], 1.0f);
    setSteady (*chain.sendFxGain[0][1], chain.sendFxSmoother[0][1], 1.0f);
    setPostSend (1, true);

    const auto out = run (constant (0.0f, 0.0f, 32), 32);
    // Slot 0 gives 1, which alone feeds the send; the return adds 100; slot 1 then tags 1012.
    EXPECT_EQ (send.lastInput.getSample (0, 31), 1.0f);
    EXPECT_EQ (send.lastInput.getSample (1, 0), 1.0f);
    EXPECT_EQ (out.getSample (0, 31), 1012.0f);
    EXPECT_EQ (out.getSample (1, 0), 1012.0f);
}

TEST_F (ChainProcessing, BothChannelsOfAModulatedSendGetTheSameGain)
{
    auto& send = install (*chain.sends[0], 1.0f, 0.0f);
    modulate (*chain.sendFxGain[0][3], 0.25f);

    // The level itself is 0: the modulation alone feeds the send.
    run (constant (1.0f, 2.0f, 64), 64);
    EXPECT_EQ (send.lastInput.getSample (0, 63), 0.25f);
    EXPECT_EQ (send.lastInput.getSample (1, 63), 0.5f);
}

TEST_F (ChainProcessing, NoSlotRunsTwiceInABlock)
{
    std::array<TagUnit*, RyxFxProcessor::numInserts> units{};
    for (int slot = 0; slot < RyxFxProcessor::numInserts; ++slot)
        units[(size_t) slot] = &install (*chain.inserts[slot], 1.0f, 0.0f);

    struct Case
    {
        juce::Array<int> order;
        std::array<int, RyxFxProcessor::numInserts> calls;
    };
    const Case cases[] = {
        {{2, 2, 2, 0, 1}, {1, 1, 1, 0, 0}},
        {{3}, {1, 0, 0, 1, 0}}, // positions beyond the order take slot 0, once
        {{7, -1, 4, 4, 4}, {0, 0, 0, 0, 1}}, // entries out of range are skipped
    };
    for (const auto& c : cases)
    {
        chain.insertOrder = c.order;
        for (auto* u : units)
            u->calls = 0;
        run (constant (0.0f, 0.0f, 8), 8);
        for (size_t slot = 0; slot < units.size(); ++slot)
            EXPECT_EQ (units[slot]->calls, c.calls[slot]) << "slot " << slot;
    }

    // A post-send slot runs once, even when the post-send list holds it twice.
    chain.insertOrder = {0, 1, 2, 3, 4};
    setPostSend (2, true);
    chain.postSendInserts.add (2);
    units[2]->calls = 0;
    run (constant (0.0f, 0.0f, 8), 8);
    EXPECT_EQ (units[2]->calls, 1);
}

TEST_F (ChainProcessing, SendsRunAtLevelZeroAndSendOneTakesSendZero)
{
    install (*chain.sends[0], 1.0f, 0.5f);
    install (*chain.sends[1], 1.0f, 0.25f);

    // Every level at 0: both sends still run and return what their units make.
    EXPECT_EQ (run (constant (1.0f, 1.0f, 16), 16).getSample (0, 7), 1.0f + 0.5f + 0.25f);

    setSteady (*chain.send0ToSend1Gain, chain.send0ToSend1Smoother, 1.0f);
    EXPECT_EQ (run (constant (1.0f, 1.0f, 16), 16).getSample (1, 7), 1.0f + 0.5f + 0.75f);

    // A silent (cleared) main buffer takes the returns as they are.
    juce::AudioBuffer<float> silent (2, 16);
    silent.clear();
    chain.process (silent, midi);
    EXPECT_FALSE (silent.hasBeenCleared());
    EXPECT_EQ (silent.getSample (1, 15), 0.5f + 0.75f);
}
