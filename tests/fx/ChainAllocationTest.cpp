#include "fx/ChainTestSupport.h"
#include "fx/FxTypes.h"
#include "support/AllocationCounter.h"

namespace
{
using ChainAllocation = ChainFixture;
} // namespace

TEST_F (ChainAllocation, ProcessingAllocatesNothing)
{
    // Every path at once: tagged and disperser inserts, a post-send insert, both sends, ramping
    // and modulated levels, the equaliser ramping per sample and a modulated band.
    for (int slot = 0; slot < 3; ++slot)
        install (*chain.inserts[slot], 0.5f, 0.1f);
    chain.inserts[3]->setFxType (FxTypes::disperser);
    chain.inserts[3]->parameters.active->setValue (1.0f);
    setPostSend (1, true);
    for (auto* send : chain.sends)
        install (*send, 0.5f, 0.0f);
    chain.eqActive = true;
    modulate (*chain.sendFxGain[1][0], 0.1f);
    modulate (*chain.masterEq.bandParameters.frequency[2], 0.05f);
    modulate (*chain.inserts[3]->parameters.ctrl[1], 0.05f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    auto runBlocks = [&] (std::initializer_list<int> lengths) {
        for (int n : lengths)
        {
            buffer.setSize (2, n, false, false, true);
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, n);
            const AllocationCounter::Scope counting;
            chain.process (buffer, midi);
        }
    };

    runBlocks ({blockSize, 64}); // settles anything a first block touches outside the audio path
    AllocationCounter::reset();

    chain.sendDryGain[0]->setValue (0.7f);
    chain.sendFxGain[0][2]->setValue (0.4f);
    chain.send0ToSend1Gain->setValue (0.3f);
    chain.masterEq.bandParameters.gain[1]->setValue (0.9f);
    chain.inserts[3]->parameters.dryWet->setValue (0.8f);
    runBlocks ({blockSize, 64, 64, 100, 0, 37, blockSize});

    EXPECT_EQ (AllocationCounter::count(), 0);
    EXPECT_GT (chain.inserts[0]->meterLeft.level.load(), 0.0f); // the blocks really ran
}

TEST_F (ChainAllocation, SwitchingInsertsAfterTheSendsAllocatesNothing)
{
    // A host delivers these switches on the audio thread; the set stays in chain order.
    chain.setInsertOrder ({4, 3, 2, 1, 0});
    const AllocationCounter::Scope counting;
    AllocationCounter::reset();
    for (const int slot : {0, 2, 4, 1, 3})
        setPostSend (slot, true);
    setPostSend (2, false);
    setPostSend (2, true);
    const int allocations = AllocationCounter::count();

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (chain.postSendInserts, juce::Array<int> ({4, 3, 2, 1, 0}));
}
