/*
 * Runs the effect chain for one block and builds the chain's parameters. The constructor registers
 * with the owner, in this order, the equaliser band parameters, the send levels, then each
 * insert's and each send's parameters through FxModule::createParameters, and that order is the
 * host order. process() holds chainLock while it feeds the sends from the dry signal, runs the
 * inserts by insertOrder and taps each into the sends, runs send 0, feeds send 1 from it, runs
 * send 1, adds the returns, then runs the post-send inserts and the equaliser. The message-thread
 * setters change insertOrder and postSendInserts under the same lock, and sortPostSendInserts
 * keeps the post-send set in chain order.
 */
#include "fx/RyxFxProcessor.h"

#include "fx/FxUnitHelpers.h"
#include "platform/VectorOps.h"

#include <bitset>
#include <cmath>

namespace
{
constexpr float eqMinQ = 0.1f, eqMaxQ = 25.0f;
constexpr float eqMinFrequency = 20.0f, eqMaxFrequency = 24000.0f;
constexpr float eqGainRangeDb = 15.0f;
// silentDb is the floor that a zero or tiny gain is clamped to; infDb is the level at and below
// which the text reads "-INF dB".
constexpr double silentDb = -100.0, infDb = -60.0;

/** Channels a send or the equaliser works on: the main buffer's, at most two. */
int stereoChannels (const juce::AudioBuffer<float>& buffer)
{
    return juce::jmin (2, buffer.getNumChannels());
}
} // namespace

juce::String RyxFxProcessor::SendGainParam::getText (float normalisedValue, int) const
{
    // The normalised value is the linear gain itself.
    const double gain = normalisedValue;
    // Gain 0.5 gives 20·log10(0.5) ≈ -6.02, shown as "-6.02 dB"; gain 1 gives "+0.00 dB"; gain
    // 0.001 gives -60 and so "-INF dB".
    const double db = gain > 0.0 ? juce::jmax (silentDb, 20.0 * std::log10 (gain)) : silentDb;
    if (db <= infDb)
        return "-INF dB";
    return juce::String (db >= 0.0 ? "+" : "") + juce::String (db, 2) + " dB";
}

RyxFxProcessor::RyxFxProcessor (PluginProcessor& ownerProcessor) : owner (ownerProcessor)
{
    createEqParameters();

    for (int i = 0; i < numInserts; ++i)
    {
        // Each insert broadcasts its changes to this processor, and changeListenerCallback then
        // brings that slot's post-send entry in line.
        inserts.add (new FxModule (false))->addChangeListener (this);
        insertOrder.add (i);
    }
    // Every slot at once: the set changes on the audio thread and must never grow there.
    postSendInserts.ensureStorageAllocated (numInserts);
    for (int i = 0; i < numSends; ++i)
        sends.add (new FxModule (true));

    createSendLevels();

    for (int i = 0; i < numInserts; ++i)
        FxModule::createParameters (*this, owner, inserts[i]->parameters, "Insert Fx " + juce::String (i + 1),
                                    true);
    for (int i = 0; i < numSends; ++i)
        FxModule::createParameters (*this, owner, sends[i]->parameters, "Send Fx " + juce::String (i + 1),
                                    false);
}

RyxFxProcessor::~RyxFxProcessor()
{
    for (auto* slot : inserts)
    {
        slot->removeChangeListener (this);
        // A slot may have no post-send switch, so a listener is removed only where one exists.
        if (auto* postSend = slot->parameters.postSendStatus)
            postSend->removeListener (this);
    }
    postSendInserts.clear();
    insertOrder.clear();
    sends.clear(); // send 1, then send 0
    inserts.clear(); // slot 4 down to 0
}

void RyxFxProcessor::createEqParameters()
{
    for (int band = 0; band < MasterEq::numBands; ++band)
    {
        const auto idPrefix = "filter" + juce::String (band + 1);
        const auto namePrefix = "EQ Filter " + juce::String (band + 1);
        // IDs join prefix and key with no blank and names join them with one: band 0's Q is
        // "filter1Q", named "EQ Filter 1 Q".
        auto modulatable = [&] (const char* key, const juce::String& label, float lo, float hi, float def) {
            const auto name = namePrefix + " " + key;
            auto* p = new FloatParameterMod (idPrefix + key, name, name, name, label, false, lo, hi, def);
            owner.addParameter (p);
            return p;
        };

        auto& handles = masterEq.bandParameters;
        handles.q[(size_t) band] = modulatable ("Q", {}, eqMinQ, eqMaxQ, MasterEq::defaultQ);
        handles.frequency[(size_t) band] =
            modulatable ("Freq", "Hz", eqMinFrequency, eqMaxFrequency, MasterEq::defaultFrequencies[band]);
        handles.gain[(size_t) band] = modulatable ("Gain", "dB", -eqGainRangeDb, eqGainRangeDb, 0.0f);

        auto* bypass = new BoolParameter (idPrefix + "Bypass", namePrefix + " Bypass", {}, false);
        owner.addParameter (bypass);
        bypass->setValueTexts ({"active", "bypassed"});
        masterEq.bypass[(size_t) band] = bypass;

        // Each band's smoothers start at the parameters' defaults, so the first block has nothing
        // to ramp from; the gain smoother starts at 1.0 while the gain parameter's default is 0
        // dB.
        masterEq.qSmoother[(size_t) band].reset (MasterEq::defaultQ);
        masterEq.frequencySmoother[(size_t) band].reset (MasterEq::defaultFrequencies[band]);
        masterEq.gainSmoother[(size_t) band].reset (1.0f);
    }
}

void RyxFxProcessor::createSendLevels()
{
    // Display names put no blank after the send number; IDs are the names without blanks.
    auto idOf = [] (const juce::String& name) { return name.removeCharacters (" "); };
    for (int s = 0; s < numSends; ++s)
    {
        const auto prefix = "Send Fx " + juce::String (s + 1);
        const auto dryName = prefix + "Dry Gain";
        // "Send Fx 1Dry Gain" becomes the ID "SendFx1DryGain".
        owner.addParameter (sendDryGain[(size_t) s] = new SendGainParam (idOf (dryName), dryName));

        for (int slot = 0; slot < numInserts; ++slot)
        {
            // For send 2 and slot 3 this gives "Send Fx 2Fx 3 Gain", with the ID "SendFx2Fx3Gain".
            const auto name = prefix + "Fx " + juce::String (slot + 1) + " Gain";
            owner.addParameter (sendFxGain[(size_t) s][(size_t) slot] =
                                    new SendGainParamMod (idOf (name), name));
        }
    }

    // The one send-to-send level; feedSend1FromSend0 uses it to mix send 0's processed output into
    // send 1.
    const juce::String sendToSendName ("Send Fx 1 Send 0 Gain");
    owner.addParameter (send0ToSend1Gain = new SendGainParam (idOf (sendToSendName), sendToSendName));
}

void RyxFxProcessor::prepareToPlay (double sampleRate, int blockSize)
{
    for (auto* slot : inserts)
        slot->prepareToPlay (sampleRate, blockSize);
    for (auto* slot : sends)
        slot->prepareToPlay (sampleRate, blockSize);

    masterEq.sampleRate = (float) sampleRate;
    clearEqState();

    // Sizing with avoidReallocating at prepare time keeps the memory, so the setSize calls in
    // process() allocate nothing for blocks up to blockSize.
    gainCurve.setSize (1, blockSize, false, false, true);
    for (auto& buffer : sendBuffers)
        buffer.setSize (2, blockSize, false, false, true);
}

void RyxFxProcessor::clearSignalState()
{
    for (auto* slots : {&inserts, &sends})
        for (auto* slot : *slots)
            slot->resetUnit();
    clearEqState();
}

void RyxFxProcessor::clearEqState()
{
    for (auto& band : masterEq.filters)
        for (auto& filter : band)
        {
            // Each filter's state is zeroed under that filter's own spin lock.
            const juce::SpinLock::ScopedLockType sl (filter.lock);
            filter.z1 = filter.z2 = 0.0f;
        }
}

juce::Array<int> RyxFxProcessor::toInsertPermutation (const juce::Array<int>& entries)
{
    // Entries {3, 3, 7, 1} keep 3 and 1, drop the repeat and the 7, then append 0, 2 and 4, giving
    // {3, 1, 0, 2, 4}.
    juce::Array<int> order;
    for (auto slot : entries)
        if ((unsigned) slot < (unsigned) numInserts && !order.contains (slot))
            order.add (slot);
    for (int slot = 0; slot < numInserts; ++slot)
        order.addIfNotAlreadyThere (slot);
    return order;
}

juce::Array<int> RyxFxProcessor::readInsertOrder (const juce::String& storedOrder)
{
    juce::Array<int> entries;
    for (auto token : juce::StringArray::fromTokens (storedOrder, ";", {}))
    {
        token = token.trim();
        // Nine digits at most keeps getIntValue inside int range; an empty token, "-1" or "x" all
        // become -1, which toInsertPermutation drops, so "2;x;1" gives {2, 1, 0, 3, 4}.
        const bool isNumber = token.isNotEmpty() && token.length() <= 9 && token.containsOnly ("0123456789");
        entries.add (isNumber ? token.getIntValue() : -1);
    }
    return toInsertPermutation (entries);
}

void RyxFxProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();

    // Every slot gets the host play head before the lock is taken.
    auto* hostPlayHead = owner.getPlayHead();
    for (auto* slot : inserts)
        slot->updatePlayHead (hostPlayHead);
    for (auto* slot : sends)
        slot->updatePlayHead (hostPlayHead);

    gainCurve.setSize (1, n, false, false, true);
    for (auto& bus : sendBuffers)
        bus.setSize (2, n, false, false, true);
    float* curve = gainCurve.getWritePointer (0);

    // The lock is held for the rest of the block, so neither the order nor the post-send set
    // changes partway through.
    const juce::ScopedLock sl (chainLock);

    // The dry feed runs first, because it writes each send bus afresh while each later tap adds
    // onto it.
    feedSendsFromDry (buffer, curve);

    // A slot runs at most once per block, whatever the order holds.
    std::bitset<numInserts> ran;
    for (int position = 0; position < numInserts; ++position)
    {
        // An order shorter than five reads slot 0 at the missing positions, and the bitset lets
        // slot 0 run only once: with the order {2}, slot 2 runs, then slot 0 once, and slots 1, 3
        // and 4 do not run in this loop.
        const int slot = position < insertOrder.size() ? insertOrder.getUnchecked (position) : 0;
        // Post-send slots are skipped here and run after the send returns.
        if ((unsigned) slot >= (unsigned) numInserts || ran[(size_t) slot] || postSendInserts.contains (slot))
            continue;
        ran.set ((size_t) slot);
        inserts.getUnchecked (slot)->process (buffer, midi);
        // Each tap follows its insert, so a send receives the signal as it stands at that point in
        // the chain.
        tapIntoSends (slot, buffer, curve);
    }

    // Send 0 is processed before it feeds send 1, so send 1 receives send 0's processed output.
    sends.getUnchecked (0)->process (sendBuffers[0], midi);
    feedSend1FromSend0 (curve);
    sends.getUnchecked (1)->process (sendBuffers[1], midi);
    // The returns are added before the post-send inserts, which then process the sum.
    addSendReturns (buffer);

    for (auto slot : postSendInserts)
    {
        if ((unsigned) slot >= (unsigned) numInserts || ran[(size_t) slot])
            continue;
        ran.set ((size_t) slot);
        inserts.getUnchecked (slot)->process (buffer, midi);
    }

    if (eqActive)
        masterEq.process (buffer);
}

void RyxFxProcessor::feedSendsFromDry (const juce::AudioBuffer<float>& buffer, float* curve)
{
    const int n = buffer.getNumSamples();
    for (size_t s = 0; s < (size_t) numSends; ++s)
    {
        auto& dry = sendDrySmoother[s];
        // Every level target is set here once per block, including the insert taps and, on the
        // first pass, the send-to-send level, before any ramp is rendered.
        dry.setTarget (sendDryGain[s]->getValue());
        for (size_t slot = 0; slot < (size_t) numInserts; ++slot)
            sendFxSmoother[s][slot].setTarget (sendFxGain[s][slot]->getValue());
        if (s == 0)
            send0ToSend1Smoother.setTarget (send0ToSend1Gain->getValue());

        // While ramping, curve holds one gain per sample; a settled level uses the constant target
        // instead.
        const bool ramping = dry.isRamping();
        if (ramping)
            dry.render (curve, n);

        auto& bus = sendBuffers[s];
        // An inactive send's bus is cleared, which sets its cleared flag so addSendReturns skips
        // it; the dry ramp above has still advanced.
        if (!sends.getUnchecked ((int) s)->isActive())
        {
            bus.clear();
            continue;
        }

        for (int c = 0; c < stereoChannels (buffer); ++c)
        {
            if (ramping)
                VectorOps::multiply (bus.getWritePointer (c), buffer.getReadPointer (c), curve, n);
            else
                VectorOps::scale (bus.getWritePointer (c), buffer.getReadPointer (c), dry.target, n);
        }
    }
}

void RyxFxProcessor::tapIntoSends (int slot, const juce::AudioBuffer<float>& buffer, float* curve)
{
    const int n = buffer.getNumSamples();
    for (size_t s = 0; s < (size_t) numSends; ++s)
    {
        auto& level = sendFxSmoother[s][(size_t) slot];
        const bool ramping = level.isRamping();
        // Null when the level has no modulation for this block; otherwise the ramp is rendered
        // into curve so the modulation can be added onto it.
        const float* modulation = FxUnitHelpers::modulationBlock (*sendFxGain[s][(size_t) slot], n);
        if (ramping || modulation != nullptr)
            level.render (curve, n); // the ramp advances whether or not the send runs

        if (!sends.getUnchecked ((int) s)->isActive())
            continue;
        // A send that is active but settled at zero gain gets nothing added from this slot.
        if (!ramping && modulation == nullptr && level.target == 0.0f)
            continue;

        // The modulation is added once, for both channels.
        if (modulation != nullptr)
            VectorOps::add (curve, modulation, n);

        auto& bus = sendBuffers[s];
        for (int c = 0; c < stereoChannels (buffer); ++c)
        {
            if (ramping || modulation != nullptr)
                VectorOps::multiplyAdd (bus.getWritePointer (c), buffer.getReadPointer (c), curve, n);
            else
                VectorOps::multiplyAdd (bus.getWritePointer (c), buffer.getReadPointer (c), level.target, n);
        }
    }
}

void RyxFxProcessor::feedSend1FromSend0 (float* curve)
{
    auto& level = send0ToSend1Smoother;
    const auto& from = sendBuffers[0];
    auto& to = sendBuffers[1];
    // Send 0's bus was sized to the block length in process(), so n matches the block.
    const int n = from.getNumSamples();

    const bool ramping = level.isRamping();
    if (ramping)
        level.render (curve, n);

    // An inactive send 1 stays silent and marked clear, so its return is skipped.
    if (!sends.getUnchecked (1)->isActive())
        return;

    // Both channels of send 1's two-channel bus, unlike the dry feed and the taps, which stop at
    // the main buffer's channel count.
    for (int c = 0; c < to.getNumChannels(); ++c)
    {
        if (ramping)
            VectorOps::multiplyAdd (to.getWritePointer (c), from.getReadPointer (c), curve, n);
        else
            VectorOps::multiplyAdd (to.getWritePointer (c), from.getReadPointer (c), level.target, n);
    }
}

void RyxFxProcessor::addSendReturns (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    if (n < 1)
        return;

    for (const auto& bus : sendBuffers)
    {
        // Buses flagged as cleared, such as those of inactive sends, add nothing.
        if (bus.hasBeenCleared())
            continue;

        // A main buffer flagged as cleared takes the first return by copy; getWritePointer drops
        // that flag, so a second return is added onto the first.
        const bool mainIsClear = buffer.hasBeenCleared();
        for (int c = 0; c < stereoChannels (buffer); ++c)
        {
            if (mainIsClear)
                VectorOps::copy (buffer.getWritePointer (c), bus.getReadPointer (c), n);
            else
                VectorOps::add (buffer.getWritePointer (c), bus.getReadPointer (c), n);
        }
    }
}

void RyxFxProcessor::setInsert (int index, int slotAtPosition, int fxType)
{
    if ((unsigned) index >= (unsigned) numInserts || (unsigned) slotAtPosition >= (unsigned) numInserts)
        return;

    // An order that is still too short gets the slot appended at its end: with two entries,
    // setInsert (4, 1, t) puts slot 1 at position 2.
    if (insertOrder.size() <= index)
        insertOrder.add (slotAtPosition);
    else
        insertOrder.set (index, slotAtPosition);

    inserts[index]->setFxType (fxType);
}

void RyxFxProcessor::setInsertOrder (const juce::Array<int>& order)
{
    const juce::ScopedLock sl (chainLock);
    // The positions have all changed, so the post-send set is sorted again.
    insertOrder = toInsertPermutation (order);
    sortPostSendInserts();
}

void RyxFxProcessor::moveInsert (int fromPosition, int toPosition)
{
    if ((unsigned) fromPosition >= (unsigned) numInserts || (unsigned) toPosition >= (unsigned) numInserts)
        return;

    bool moved = false;
    {
        const juce::ScopedLock sl (chainLock);
        // A fromPosition beyond the current order moves nothing, but the post-send set is still
        // sorted.
        if (fromPosition != toPosition && fromPosition < insertOrder.size())
        {
            // toPosition is limited to the last entry of the order, which may be shorter than
            // five.
            insertOrder.move (fromPosition, juce::jmin (toPosition, insertOrder.size() - 1));
            moved = true;
        }

        sortPostSendInserts();
    }

    // The callback runs after the lock is released.
    if (moved && onInsertMoved)
        onInsertMoved();
}

void RyxFxProcessor::updatePostSendSet (int slot)
{
    auto* status = inserts[slot]->parameters.postSendStatus;
    if (status == nullptr)
        return;

    const juce::ScopedLock sl (chainLock);
    // Removal keeps the rest in order; only an addition needs a new sort.
    if (!status->isOn())
    {
        postSendInserts.removeAllInstancesOf (slot);
        return;
    }

    postSendInserts.addIfNotAlreadyThere (slot);
    sortPostSendInserts();
}

void RyxFxProcessor::sortPostSendInserts()
{
    // By position in the chain; a slot the order does not hold counts as position -1. A stable
    // insertion sort in place: a host switches a slot on the audio thread, and std::stable_sort
    // takes its buffer from the heap.
    for (int i = 1; i < postSendInserts.size(); ++i)
    {
        const int slot = postSendInserts.getUnchecked (i);
        // indexOf gives -1 for a slot absent from the order, so that slot sorts first.
        const int position = insertOrder.indexOf (slot);
        int j = i;
        for (; j > 0 && insertOrder.indexOf (postSendInserts.getUnchecked (j - 1)) > position; --j)
            postSendInserts.setUnchecked (j, postSendInserts.getUnchecked (j - 1));
        postSendInserts.setUnchecked (j, slot);
    }
}

void RyxFxProcessor::parameterChanged (PluginParameter* parameter, double, double)
{
    // Only a slot's post-send switch matches; every other parameter passes through without effect.
    for (int slot = 0; slot < inserts.size(); ++slot)
        if (inserts[slot]->parameters.postSendStatus == parameter)
            updatePostSendSet (slot);
}

void RyxFxProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int slot = 0; slot < inserts.size(); ++slot)
        if (inserts[slot] == source)
            updatePostSendSet (slot);
}
