#pragma once

#include "core/FloatParameter.h"
#include "core/ParameterSmoother.h"
#include "core/PluginProcessor.h"
#include "core/RyxModulationDestination.h"
#include "fx/FxModule.h"
#include "fx/MasterEq.h"

#include <array>
#include <functional>

/** The effect chain: five insert slots run in a user-set order, two send slots, the send levels
    and the four-band master equaliser. Its constructor adds the chain's parameters to the owner
    in host order. Order and post-send changes take the chain lock on the message thread (or the
    thread that set the parameter); the per-block run, process(), holds it on the audio thread. */
class RyxFxProcessor : public juce::ChangeListener,
                       public juce::ChangeBroadcaster,
                       public PluginParameter::Listener
{
public:
    static constexpr int numInserts = 5;
    static constexpr int numSends = 2;

    /** A send level: a linear gain 0 to 1 shown in decibels ("-INF dB" at -60 dB and below). */
    class SendGainParam : public FloatParameter
    {
    public:
        SendGainParam (const juce::String& parameterID, const juce::String& parameterName)
            : FloatParameter (parameterID, parameterName, {}, 0.0f, 1.0f, 0.0f)
        {
        }

        juce::String getText (float normalisedValue, int) const override;
    };

    /** An insert-to-send level that is also a global modulation destination, named by its ID. */
    class SendGainParamMod : public SendGainParam, public RyxModulationDestination
    {
    public:
        SendGainParamMod (const juce::String& parameterID, const juce::String& parameterName)
            : SendGainParam (parameterID, parameterName),
              RyxModulationDestination (parameterID, parameterName, true)
        {
        }
    };

    explicit RyxFxProcessor (PluginProcessor& owner);
    ~RyxFxProcessor() override;

    /** Prepares every slot, resets the equaliser's filter states and sizes the work buffers. */
    void prepareToPlay (double sampleRate, int blockSize);

    /** One block, in place on buffer (channel 0 left, 1 right), after the synthesiser render:
        sends fed from the dry signal, the inserts in their order each tapped into the sends, send
        0 into send 1, the send returns, the post-send inserts, the master equaliser when eqActive.
        Audio thread; allocates nothing while blocks stay within the prepared size. */
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    /** Zeros the signal state of every slot's unit and of the equaliser in place, keeping every
        setting: what a block that was not finite left behind goes. Audio thread, between blocks;
        allocates nothing. */
    void clearSignalState();

    /** An insert order as a permutation of 0 .. 4: valid entries kept at their first occurrence,
        entries out of range and repeats dropped, missing slots appended in ascending order. */
    static juce::Array<int> toInsertPermutation (const juce::Array<int>& entries);
    /** A stored order ("2;0;1;3;4") read as a permutation of 0 .. 4; a missing (empty) text gives
        0 .. 4, and a token that is not a number counts as out of range. */
    static juce::Array<int> readInsertOrder (const juce::String& storedOrder);
    /** Makes slotAtPosition run at position index (appended when the order is not that long yet)
        and sets insert slot index's effect type; ignored when either is 5 or more, or negative. */
    void setInsert (int index, int slotAtPosition, int fxType);
    /** Replaces the whole insert order (a permutation, see toInsertPermutation) under the chain
        lock and keeps the post-send inserts in the order of their new positions. */
    void setInsertOrder (const juce::Array<int>& order);
    /** Moves the insert at fromPosition to toPosition (both at most 4) under the chain lock. */
    void moveInsert (int fromPosition, int toPosition);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void parameterChanged (PluginParameter* parameter, double plainValue, double normalisedValue) override;

    juce::CriticalSection chainLock;
    PluginProcessor& owner;
    juce::OwnedArray<FxModule> inserts, sends;
    /** Entry p: the insert slot that runs at position p. */
    juce::Array<int> insertOrder;
    /** The insert slots that run after the sends, in the order of their positions. */
    juce::Array<int> postSendInserts;
    std::array<SendGainParam*, numSends> sendDryGain{};
    std::array<ParameterSmoother, numSends> sendDrySmoother;
    std::array<std::array<SendGainParamMod*, numInserts>, numSends> sendFxGain{};
    std::array<std::array<ParameterSmoother, numInserts>, numSends> sendFxSmoother;
    SendGainParam* send0ToSend1Gain = nullptr;
    ParameterSmoother send0ToSend1Smoother;
    bool eqActive = false;
    MasterEq masterEq;
    juce::AudioBuffer<float> gainCurve{1, 0};
    std::array<juce::AudioBuffer<float>, numSends> sendBuffers;

    /** The processor's preset-modified callback, called after an insert was moved. */
    std::function<void()> onInsertMoved;

private:
    void createEqParameters();
    void clearEqState();
    void createSendLevels();
    /** Brings insert slot's entry of the post-send set in line with its switch (chain lock). */
    void updatePostSendSet (int slot);
    void sortPostSendInserts();

    // Steps of process(), all under the chain lock.
    void feedSendsFromDry (const juce::AudioBuffer<float>& buffer, float* curve);
    void tapIntoSends (int slot, const juce::AudioBuffer<float>& buffer, float* curve);
    void feedSend1FromSend0 (float* curve);
    void addSendReturns (juce::AudioBuffer<float>& buffer);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxFxProcessor)
};
