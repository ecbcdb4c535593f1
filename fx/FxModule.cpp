/*
 * Builds and runs one slot of the effect chain. createParameters registers the slot's parameters
 * with the processor. createFxProcessor maps a type number to a new unit. process runs the unit in
 * place under the slot lock and feeds the two output meters. A type change (setFxType) notifies
 * listeners, builds and prepares the new unit with a snapshot of the rate and block size, and
 * swaps it in through exchangeUnit under the lock. The old unit is destroyed after the lock is
 * released. sampleRate and blockSize are written by prepareToPlay and read by setFxType, both
 * under the slot lock.
 */
#include "fx/FxModule.h"

#include "fx/DisperserFxModule.h"
#include "fx/FxTypes.h"
#include "fx/FxUnitHelpers.h"
#include "fx/RyxFxProcessor.h"
#include "fx/distortion/DistortionWrapper.h"
#include "fx/distortion/MultibandDynamics.h"
#include "fx/dynamics/CompFxModule.h"
#include "fx/dynamics/LfoToolProcessor.h"
#include "fx/dynamics/RyxLimiter.h"
#include "fx/dynamics/Ryxv2dimensionExpanderAudioProcessor.h"
#include "fx/modulation/ChorusFxModule.h"
#include "fx/modulation/EnsembleFxModule.h"
#include "fx/modulation/PhaserFxModule.h"
#include "fx/space/ConvolutionAudioProcessor.h"
#include "fx/space/FdnAudioProcessor.h"
#include "fx/space/HallmakerAudioProcessor.h"
#include "fx/space/PlateforgeReverbAudioProcessor.h"
#include "fx/space/Ryxv2delayAudioProcessor.h"

FxModule::FxModule (bool isSendSlot) : isSend (isSendSlot)
{
}

FxModule::~FxModule()
{
    // The unit goes first: its loads may still be queued on the slot's loader.
    unit.reset();
}

// Example: the display prefix "Insert 1" gives IDs such as "Insert1InputGain" and the display name
// "Insert 1 Input Gain".
void FxModule::createParameters (RyxFxProcessor& chainHost, juce::AudioProcessor& processor,
                                 FxModuleParameters& record, const juce::String& displayPrefix, bool isInsert)
{
    const auto idPrefix = displayPrefix.removeCharacters (" ");
    auto modulatable = [&] (const juce::String& key, const juce::String& namePiece, const juce::String& label,
                            float lo, float hi, float def) {
        const auto name = displayPrefix + namePiece;
        auto* p = new FloatParameterMod (idPrefix + key, name, name, name, label, false, lo, hi, def);
        processor.addParameter (p);
        return p;
    };
    // Gains run from minGainDb to maxGainDb with a default of 0 dB, and the minimum is labelled
    // "-inf".
    auto gain = [&] (const char* key, const char* namePiece) {
        auto* p = modulatable (key, namePiece, "dB", FxModuleParameters::minGainDb,
                               FxModuleParameters::maxGainDb, 0.0f);
        p->setValueText ((int) FxModuleParameters::minGainDb, "-inf");
        return p;
    };

    record.active = new BoolParameter (idPrefix + "Active", displayPrefix + " Active", {}, false);
    processor.addParameter (record.active);
    record.active->setValueTexts ({"bypassed", "active"});

    record.inputGain = gain ("InputGain", " Input Gain");
    record.dryWet = modulatable ("DryWet", " Dry/Wet", "%", 0.0f, 100.0f, 100.0f);
    record.outputGain = gain ("OutputGain", " Output Gain");
    // n counts from 1 so the keys read Ctrl1 to Ctrl8, stored at ctrl[0] to ctrl[7].
    for (int n = 1; n <= FxModuleParameters::numControls; ++n)
        record.ctrl[(size_t) n - 1] =
            modulatable ("Ctrl" + juce::String (n), " Ctrl " + juce::String (n), {}, 0.0f, 1.0f, 0.0f);

    if (isInsert)
    {
        // Only inserts get this parameter, so a send slot's record keeps it null; the chain host
        // starts listening before the parameter is registered.
        record.postSendStatus =
            new BoolParameter (idPrefix + "PostSendStatus", displayPrefix + " Post Send Status", {}, false);
        record.postSendStatus->addListener (&chainHost);
        processor.addParameter (record.postSendStatus);
    }
}

std::unique_ptr<PluginProcessor> FxModule::createFxProcessor (FxModule& slot, FxModuleParameters& record,
                                                              int fxType)
{
    // Labels are reset before the type is checked, so a type that builds nothing also leaves the
    // controls with reset labels.
    FxUnitHelpers::resetFxControlNames (record);

    // Distortion types 7 to 15 become model indices 0 to 8; for example, type 9 builds model 2.
    if (fxType >= FxTypes::firstDistortion && fxType <= FxTypes::lastDistortion)
        return std::make_unique<DistortionWrapper> (record, fxType - FxTypes::firstDistortion,
                                                    slot.convolutionQueue);

    switch (fxType)
    {
        case FxTypes::expander:
            return std::make_unique<Ryxv2dimensionExpanderAudioProcessor> (record);
        case FxTypes::volumeShaper:
            return std::make_unique<LfoToolProcessor> (record);
        case FxTypes::limiter:
            return std::make_unique<RyxLimiter> (record);
        case FxTypes::comp:
            return std::make_unique<CompFxModule> (record);
        case FxTypes::chorus:
            return std::make_unique<ChorusFxModule> (record);
        case FxTypes::phaser:
            return std::make_unique<PhaserFxModule> (record);
        case FxTypes::ensemble:
            return std::make_unique<EnsembleFxModule> (record);
        case FxTypes::hall:
            return std::make_unique<FdnAudioProcessor> (record);
        case FxTypes::delay:
            return std::make_unique<StereoDelayUnit> (record);
        case FxTypes::pingPong:
            return std::make_unique<PingPongDelayUnit> (record);
        case FxTypes::plate:
            return std::make_unique<PlateforgeReverbAudioProcessor> (record);
        case FxTypes::hallmaker:
            return std::make_unique<HallmakerAudioProcessor> (record);
        case FxTypes::convolution:
            return std::make_unique<ConvolutionAudioProcessor> (record, slot.convolutionQueue);
        case FxTypes::dualDelay:
            return std::make_unique<DualDelayUnit> (record);
        case FxTypes::disperser:
            return std::make_unique<DisperserFxModule> (record);
        case FxTypes::multiComp:
            return std::make_unique<MultibandDynamics> (record, MultibandDynamics::compressor);
        case FxTypes::multiLimiter:
            return std::make_unique<MultibandDynamics> (record, MultibandDynamics::limiter);
        default:
            // 0, 17 and types outside the table.
            return {};
    }
}

void FxModule::prepareToPlay (double newSampleRate, int newBlockSize)
{
    // Stored under the lock so that setFxType and exchangeUnit read a rate and block size from the
    // same prepare.
    const juce::ScopedLock sl (lock);
    sampleRate = newSampleRate;
    blockSize = newBlockSize;

    for (auto* meter : {&meterLeft, &meterRight})
        meter->prepare (newSampleRate, newBlockSize);

    if (unit != nullptr)
    {
        // The play head is set before prepareToPlay, so the unit sees the current one while
        // preparing.
        unit->setPlayHead (playHead.load());
        unit->prepareToPlay (newSampleRate, newBlockSize);
    }
}

void FxModule::meterChannel (PeakMeterDSP& meter, const juce::AudioBuffer<float>& buffer, int channel)
{
    const int n = buffer.getNumSamples();
    // numSamples is set even when nothing is gathered (an empty block or a missing channel), so
    // the meter's timing follows the block length.
    meter.numSamples = n;
    meter.ensureBufferSize (n);
    if (n >= 1 && channel < buffer.getNumChannels())
        meter.gather (buffer.getReadPointer (channel), n);
}

void FxModule::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedLock sl (lock);

    // Inactive slots and slots without a unit leave the buffer untouched.
    if (parameters.active != nullptr && parameters.active->isOn() && unit != nullptr)
    {
        unit->processBlock (buffer, midi);
        meterChannel (meterLeft, buffer, 0);
        meterChannel (meterRight, buffer, 1);
    }
    else
    {
        // Measured as a silent block of this length, so the levels fall with the time passed.
        for (auto* meter : {&meterLeft, &meterRight})
        {
            meter->numSamples = buffer.getNumSamples();
            // Skips clearing when the buffer is already marked cleared, so a bypassed slot does
            // not rewrite silence on every block.
            if (!meter->buffer.hasBeenCleared())
                meter->buffer.clear();
        }
    }

    // Runs in both branches, so the levels decay while the slot is bypassed.
    meterLeft.process();
    meterRight.process();
}

void FxModule::resetUnit()
{
    const juce::ScopedLock sl (lock);
    if (unit != nullptr)
        unit->reset();
}

void FxModule::updatePlayHead (juce::AudioPlayHead* newPlayHead)
{
    // This lock-free comparison lets the usual unchanged case return without taking the slot lock.
    if (playHead.load() == newPlayHead)
        return;

    const juce::ScopedLock sl (lock);
    playHead = newPlayHead;
    if (unit != nullptr)
        unit->setPlayHead (newPlayHead);
}

std::unique_ptr<PluginProcessor> FxModule::exchangeUnit (std::unique_ptr<PluginProcessor> newUnit,
                                                         double preparedRate, int preparedBlockSize)
{
    const juce::ScopedLock sl (lock);
    if (newUnit != nullptr)
    {
        newUnit->setPlayHead (playHead.load());
        // A prepareToPlay that ran between the snapshot in setFxType and this swap changed the
        // slot's settings; the unit is prepared again so it matches what process will feed it.
        if (preparedRate != sampleRate || preparedBlockSize != blockSize)
            newUnit->prepareToPlay (sampleRate, blockSize);
    }
    std::swap (unit, newUnit);
    // Updated under the lock together with unit, so isActive can read it without the lock.
    holdsUnit = unit != nullptr;
    return newUnit;
}

void FxModule::setFxType (int newType)
{
    // Serialises whole type changes, so two calls cannot interleave their notify, build and swap
    // steps.
    const juce::ScopedLock typeChange (typeChangeLock);
    // The same type returns before any listener is notified or unit is built.
    if (getFxType() == newType)
        return;

    // Listeners drop their references to the old unit before anything is built or swapped.
    listeners.call ([this] (Listener& l) { l.fxTypeAboutToChange (this); });

    auto newUnit = createFxProcessor (*this, parameters, newType);

    // The value 1.0 is the top of the 0 to 100 % range, so a send slot always starts fully wet.
    if (isSend && parameters.dryWet != nullptr)
        parameters.dryWet->setValueNotifyingHost (1.0f);

    // Prepared before the audio thread can see it.
    double preparedRate;
    int preparedBlockSize;
    {
        const juce::ScopedLock sl (lock);
        preparedRate = sampleRate;
        preparedBlockSize = blockSize;
    }
    if (newUnit != nullptr)
    {
        newUnit->setPlayHead (playHead.load());
        newUnit->prepareToPlay (preparedRate, preparedBlockSize);
    }

    // The returned old unit is destroyed at the end of this statement, after exchangeUnit has
    // released the slot lock.
    exchangeUnit (std::move (newUnit), preparedRate, preparedBlockSize).reset(); // outside the slot lock

    // fxType is set only after the new unit is in place, so getFxType reports the new type only
    // once it runs.
    fxType = newType;

    listeners.call ([this, newType] (Listener& l) { l.fxTypeChanged (this, newType); });
}
