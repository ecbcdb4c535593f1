/*
 * Exercises the effects chain through ChainFixture. It checks the order and names of the
 * parameters the chain registers on its owner, setInsert and moveInsert over insertOrder, and the
 * post-send set that follows the chain's order. It also covers what prepareToPlay sizes and
 * clears, slot type-change notifications and dry/wet rules, pass-through of empty or inactive
 * slots, and the reading of a stored insert order into a permutation of five. TypeLog records
 * listener callbacks as strings, so a test can compare whole sequences.
 */
#include "fx/ChainTestSupport.h"

namespace
{
using ChainTest = ChainFixture;

struct TypeLog : FxModule::Listener
{
    void fxTypeAboutToChange (FxModule*) override { events.add ("about"); }
    void fxTypeChanged (FxModule*, int type) override { events.add ("changed " + juce::String (type)); }
    juce::StringArray events;
};
} // namespace

TEST_F (ChainTest, AddsItsParametersInHostOrder)
{
    const int before = 5; // the test processor's own
    const auto& params = owner.getParameters();
    // 16 equaliser-band parameters, 13 from SendFx1DryGain on, 13 for each of five inserts and 12
    // for each of two sends: 123 in all with the owner's five.
    ASSERT_EQ (params.size(), before + 16 + 13 + 5 * 13 + 2 * 12);
    // Every parameter after the owner's own is taken to be a PluginParameter.
    auto id = [&] (int i) { return dynamic_cast<PluginParameter*> (params[before + i])->paramID; };
    EXPECT_EQ (id (0), "filter1Q");
    EXPECT_EQ (id (15), "filter4Bypass");
    EXPECT_EQ (id (16), "SendFx1DryGain");
    EXPECT_EQ (id (28), "SendFx1Send0Gain");
    EXPECT_EQ (id (29), "InsertFx1Active");
    // The inserts' block ends at 29 + 65 = 94, where the first send's parameters begin.
    EXPECT_EQ (id (29 + 5 * 13), "SendFx1Active");
    EXPECT_EQ (id (params.size() - before - 1), "SendFx2Ctrl8");

    // Slot controls and insert-to-send levels are global destinations; sends have no post-send switch.
    EXPECT_TRUE (chain.inserts[2]->parameters.ctrl[7]->isGlobal);
    EXPECT_TRUE (chain.sendFxGain[1][4]->isGlobal);
    EXPECT_EQ (chain.sendFxGain[1][4]->RyxModulationDestination::name, "SendFx2Fx5Gain");
    EXPECT_EQ (chain.sendFxGain[1][4]->displayName, "Send Fx 2Fx 5 Gain");
    EXPECT_TRUE (chain.masterEq.bandParameters.frequency[3]->isGlobal);
    EXPECT_EQ (chain.sends[1]->parameters.postSendStatus, nullptr);
    EXPECT_NE (chain.inserts[4]->parameters.postSendStatus, nullptr);
}

TEST_F (ChainTest, SetInsertRules)
{
    EXPECT_EQ (chain.insertOrder, juce::Array<int> ({0, 1, 2, 3, 4}));
    // A position or slot outside 0..4 changes nothing: neither the order nor, as checked next,
    // insert 0's type.
    for (auto [index, slot] : {std::pair{5, 0}, {0, 5}, {-1, 0}, {0, -1}})
    {
        chain.setInsert (index, slot, 1);
        EXPECT_EQ (chain.insertOrder, juce::Array<int> ({0, 1, 2, 3, 4}));
    }
    EXPECT_EQ (chain.inserts[0]->getFxType(), 0);

    // On an emptied order an entry is appended, not placed at its index.
    chain.insertOrder.clear();
    // Insert 2 gets type 1, and the value 4 becomes the order's only entry.
    chain.setInsert (2, 4, 1);
    EXPECT_EQ (chain.insertOrder, juce::Array<int> ({4}));
    EXPECT_EQ (chain.inserts[2]->getFxType(), 1);
}

TEST_F (ChainTest, MoveInsert)
{
    int moves = 0;
    // The callback counts moves; only the first two cases move anything, so it fires twice.
    chain.onInsertMoved = [&] { ++moves; };
    struct Case
    {
        int from, to;
        juce::Array<int> expected;
    };
    const Case cases[] = {
        {0, 4, {1, 2, 3, 4, 0}},
        {4, 0, {4, 0, 1, 2, 3}},
        {1, 1, {0, 1, 2, 3, 4}},
        {5, 0, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases)
    {
        chain.insertOrder = {0, 1, 2, 3, 4};
        chain.moveInsert (c.from, c.to);
        EXPECT_EQ (chain.insertOrder, c.expected) << c.from << " to " << c.to;
    }
    EXPECT_EQ (moves, 2);

    // A short order: the target is limited to its last entry.
    chain.insertOrder = {0, 1, 2};
    // From the three-entry order {0, 1, 2}, position 4 is limited to 2, giving {1, 2, 0}.
    chain.moveInsert (0, 4);
    EXPECT_EQ (chain.insertOrder, juce::Array<int> ({1, 2, 0}));
}

TEST_F (ChainTest, PostSendSetFollowsTheSwitchesInChainOrder)
{
    setPostSend (1, true);
    // Switching the same insert on twice leaves one entry.
    setPostSend (1, true);
    EXPECT_EQ (chain.postSendInserts, juce::Array<int> ({1}));
    setPostSend (1, false);
    EXPECT_TRUE (chain.postSendInserts.isEmpty());

    chain.insertOrder = {3, 0, 1, 2, 4};
    setPostSend (1, true);
    setPostSend (3, true);
    // The set lists inserts in chain order, so 3 comes before 1 because 3 leads insertOrder.
    EXPECT_EQ (chain.postSendInserts, juce::Array<int> ({3, 1}));

    chain.moveInsert (0, 4); // 0, 1, 2, 4, 3
    // After the move, 1 precedes 3 in the order, and the set follows at once.
    EXPECT_EQ (chain.postSendInserts, juce::Array<int> ({1, 3}));
}

TEST_F (ChainTest, PrepareSizesTheWorkBuffersAndClearsTheEqualiser)
{
    // A nonzero filter state makes the clearing by prepareToPlay observable.
    chain.masterEq.filters[2][1].z1 = 0.5f;
    chain.prepareToPlay (48000.0, 512);
    EXPECT_EQ (chain.gainCurve.getNumChannels(), 1);
    EXPECT_EQ (chain.gainCurve.getNumSamples(), 512);
    EXPECT_EQ (chain.sendBuffers[1].getNumChannels(), 2);
    EXPECT_EQ (chain.sendBuffers[1].getNumSamples(), 512);
    EXPECT_EQ (chain.masterEq.sampleRate, 48000.0f);
    EXPECT_EQ (chain.masterEq.filters[2][1].z1, 0.0f);
    EXPECT_EQ (chain.sends[0]->sampleRate, 48000.0);
    EXPECT_EQ (chain.inserts[4]->blockSize, 512);
}

TEST_F (ChainTest, SlotTypeChanges)
{
    auto& insert = *chain.inserts[0];
    auto& send = *chain.sends[0];
    TypeLog log;
    insert.addListener (&log);
    // Registered twice, yet the events below hold one "about" and one "changed", so the listener
    // is called once per change.
    insert.addListener (&log);
    send.addListener (&log);

    // Setting the type the slot already holds sends no notification.
    insert.setFxType (0); // unchanged: nothing at all
    EXPECT_TRUE (log.events.isEmpty());

    insert.parameters.dryWet->setValue (0.3f);
    insert.setFxType (17);
    EXPECT_EQ (log.events, juce::StringArray ({"about", "changed 17"}));
    EXPECT_EQ (insert.getFxType(), 17);
    EXPECT_FLOAT_EQ (insert.parameters.dryWet->getValue(), 0.3f); // inserts keep their mix

    // A send ends every effective change fully wet, even when it now holds nothing.
    send.parameters.dryWet->setValue (0.3f);
    // Between changes, the mix is set back to 0.3 so that the change to type 0 itself must make it
    // fully wet.
    send.setFxType (5);
    send.parameters.dryWet->setValue (0.3f);
    send.setFxType (0);
    EXPECT_FLOAT_EQ (send.parameters.dryWet->getValue(), 1.0f);
    send.setFxType (0);

    insert.removeListener (&log);
    send.removeListener (&log);
}

TEST_F (ChainTest, AnEmptyOrSwitchedOffSlotPassesAudioThrough)
{
    auto& slot = *chain.inserts[4];
    // The slot is prepared on its own so it can be driven directly with a 64-sample buffer.
    slot.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
        buffer.setSample (0, i, 0.25f), buffer.setSample (1, i, -0.5f);
    juce::MidiBuffer events;

    slot.meterLeft.level = 0.8f;
    // Active or not, an empty slot leaves both channels unchanged.
    for (bool active : {false, true})
    {
        slot.parameters.active->setValue (active ? 1.0f : 0.0f);
        slot.process (buffer, events);
        EXPECT_EQ (buffer.getSample (0, 10), 0.25f);
        EXPECT_EQ (buffer.getSample (1, 63), -0.5f);
    }
    // Processing lowers the meter from the 0.8 set above.
    EXPECT_LT (slot.meterLeft.level.load(), 0.8f); // the meters fall
}

TEST (InsertOrder, ReadFromAStateIsAPermutation)
{
    struct Case
    {
        const char* stored;
        juce::Array<int> expected;
    };
    // Duplicates, indices outside 0..4 and text that is not a number are dropped, and the missing
    // indices are appended in ascending order.
    const Case cases[] = {
        {"", {0, 1, 2, 3, 4}},
        {"4;3;2;1;0", {4, 3, 2, 1, 0}},
        {"2;2;9;-1;x;0", {2, 0, 1, 3, 4}},
        {"1;3", {1, 3, 0, 2, 4}},
        {"0;1;2;3;4;4;0", {0, 1, 2, 3, 4}},
        {" 3 ; 1 ;", {3, 1, 0, 2, 4}},
        {"4294967297;1", {1, 0, 2, 3, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (RyxFxProcessor::readInsertOrder (c.stored), c.expected) << c.stored;

    // The same rules applied to an array: the repeated 3, 5 and -2 are dropped.
    EXPECT_EQ (RyxFxProcessor::toInsertPermutation ({3, 3, 5, -2}), juce::Array<int> ({3, 0, 1, 2, 4}));
}
