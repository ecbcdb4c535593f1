#pragma once

#include "core/BoolParameter.h"
#include "core/FloatParameterMod.h"
#include "core/PeakMeterDSP.h"
#include "core/PluginProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

class RyxFxProcessor;

/** The thirteen generic parameters of one effect slot; postSendStatus is null on a send slot.
    The processor owns the parameters; every effect unit reads its slot's record. */
struct FxModuleParameters
{
    static constexpr int numControls = 8;
    /** The input and output gains' range; the minimum is shown "-inf" and is silence. */
    static constexpr float minGainDb = -61.0f, maxGainDb = 12.0f;

    BoolParameter* active = nullptr;
    FloatParameterMod* inputGain = nullptr;
    FloatParameterMod* dryWet = nullptr;
    FloatParameterMod* outputGain = nullptr;
    std::array<FloatParameterMod*, numControls> ctrl{};
    BoolParameter* postSendStatus = nullptr;
};

/** One slot of the effect chain (five inserts, two sends): its parameters, its effect type and the
    effect unit built for it, two level meters of its output and the slot lock. process() runs on
    the audio thread with the chain lock held. Type changes run on the message thread: the new
    unit is built and prepared outside the slot lock, which is taken only to swap it in, and the
    old unit is destroyed after the lock is released, so the audio thread never waits on a
    construction or a destruction. */
class FxModule : public juce::ChangeBroadcaster
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The slot's unit is about to be replaced: drop everything that refers to it. */
        virtual void fxTypeAboutToChange (FxModule* slot) = 0;
        virtual void fxTypeChanged (FxModule* slot, int newType) = 0;
    };

    explicit FxModule (bool isSendSlot);
    ~FxModule() override;

    /** Creates one slot's parameters into record, adding each to processor in host order: Active,
        InputGain, DryWet, OutputGain, Ctrl 1 to 8 and, for an insert, PostSendStatus (with the
        chain host listening to it). IDs are the prefix without blanks followed by the key. */
    static void createParameters (RyxFxProcessor& chainHost, juce::AudioProcessor& processor,
                                  FxModuleParameters& record, const juce::String& displayPrefix,
                                  bool isInsert);

    /** The effect factory: resets the eight control labels, then builds a new, unprepared unit of
        the type for this slot, or none (0, 17 or a type outside the table: the slot then passes
        audio through). */
    static std::unique_ptr<PluginProcessor> createFxProcessor (FxModule& slot, FxModuleParameters& record,
                                                               int fxType);

    void prepareToPlay (double newSampleRate, int newBlockSize);
    /** Runs the unit on the block in place when the slot is active and holds one, and meters the
        result; otherwise leaves the block alone and lets the meters fall. */
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    /** Clears the unit's signal state in place (its reset()), under the slot lock; the unit keeps
        its settings. Audio thread; allocates nothing. */
    void resetUnit();
    /** Replaces the unit by one of the new type (nothing when the type is unchanged). Message
        thread; never call it from the audio thread. */
    void setFxType (int newType);
    /** Puts newUnit in the slot under the slot lock and returns the previous unit, which the
        caller destroys after the lock is gone. newUnit was prepared with preparedRate and
        preparedBlockSize; when the slot's own settings differ (a prepare landed meanwhile) it is
        prepared again under the lock. It gets the slot's play head. Message thread. */
    std::unique_ptr<PluginProcessor> exchangeUnit (std::unique_ptr<PluginProcessor> newUnit,
                                                   double preparedRate, int preparedBlockSize);
    /** On, and holding a unit: the chain feeds and returns only active sends. */
    bool isActive() const noexcept
    {
        return parameters.active != nullptr && parameters.active->isOn() && holdsUnit.load();
    }
    /** Stores the host's play head and hands it to the unit when it changed (audio thread, before
        the chain lock is taken). */
    void updatePlayHead (juce::AudioPlayHead* newPlayHead);
    int getFxType() const { return (int) fxType.getValue(); }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    FxModuleParameters parameters;
    juce::Value fxType{juce::var (0)};
    /** The impulse-response loader of this slot; its thread runs for the slot's whole life. A unit
        posts its loads here, so it is declared before the unit and outlives every unit. */
    juce::dsp::ConvolutionMessageQueue convolutionQueue;
    std::unique_ptr<PluginProcessor> unit;
    PeakMeterDSP meterLeft, meterRight;
    juce::ListenerList<Listener> listeners;
    juce::CriticalSection lock;
    const bool isSend;
    double sampleRate = 44100.0;
    int blockSize = 16;
    std::atomic<juce::AudioPlayHead*> playHead{nullptr};

private:
    /** Whether unit is set, readable without the slot lock. */
    std::atomic<bool> holdsUnit{false};

    void meterChannel (PeakMeterDSP& meter, const juce::AudioBuffer<float>& buffer, int channel);

    /** Serialises type changes; the audio thread never takes it. */
    juce::CriticalSection typeChangeLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxModule)
};
