#include "fx/FxModule.h"

#include "fx/RyxFxProcessor.h"

namespace
{
constexpr float minGainDb = -61.0f;
constexpr float maxGainDb = 12.0f;
} // namespace

FxModule::FxModule (bool isSendSlot) : isSend (isSendSlot) {}

FxModule::~FxModule() = default;

void FxModule::createParameters (RyxFxProcessor& chainHost, juce::AudioProcessor& processor,
                                 FxModuleParameters& record, const juce::String& displayPrefix, bool isInsert)
{
    const auto idPrefix = displayPrefix.removeCharacters (" ");
    auto modulatable = [&] (const juce::String& key, const juce::String& namePiece, const juce::String& label,
                            float lo, float hi, float def)
    {
        const auto name = displayPrefix + namePiece;
        auto* p = new FloatParameterMod (idPrefix + key, name, name, name, label, false, lo, hi, def);
        processor.addParameter (p);
        return p;
    };
    auto gain = [&] (const char* key, const char* namePiece)
    {
        auto* p = modulatable (key, namePiece, "dB", minGainDb, maxGainDb, 0.0f);
        p->setValueText ((int) minGainDb, "-inf");
        return p;
    };

    record.active = new BoolParameter (idPrefix + "Active", displayPrefix + " Active", {}, false);
    processor.addParameter (record.active);
    record.active->setValueTexts ({"bypassed", "active"});

    record.inputGain = gain ("InputGain", " Input Gain");
    record.dryWet = modulatable ("DryWet", " Dry/Wet", "%", 0.0f, 100.0f, 100.0f);
    record.outputGain = gain ("OutputGain", " Output Gain");
    for (int n = 1; n <= FxModuleParameters::numControls; ++n)
        record.ctrl[(size_t) n - 1] =
            modulatable ("Ctrl" + juce::String (n), " Ctrl " + juce::String (n), {}, 0.0f, 1.0f, 0.0f);

    if (isInsert)
    {
        record.postSendStatus =
            new BoolParameter (idPrefix + "PostSendStatus", displayPrefix + " Post Send Status", {}, false);
        record.postSendStatus->addListener (&chainHost);
        processor.addParameter (record.postSendStatus);
    }
}

std::unique_ptr<PluginProcessor> FxModule::createFxProcessor (FxModule&, FxModuleParameters&, int)
{
    return {};
}

void FxModule::prepareToPlay (double newSampleRate, int newBlockSize)
{
    const juce::ScopedLock sl (lock);
    sampleRate = newSampleRate;
    blockSize = newBlockSize;

    for (auto* meter : {&meterLeft, &meterRight})
    {
        meter->sampleRate = (float) newSampleRate;
        meter->prepare (newBlockSize);
        if (!meter->buffer.hasBeenCleared())
            meter->buffer.clear();
        meter->numSamples = 0;
    }

    if (unit != nullptr)
    {
        unit->setPlayHead (playHead.load());
        unit->prepareToPlay (newSampleRate, newBlockSize);
    }
}

void FxModule::meterChannel (PeakMeterDSP& meter, const juce::AudioBuffer<float>& buffer, int channel)
{
    const int n = buffer.getNumSamples();
    meter.numSamples = n;
    meter.prepare (n);
    if (n >= 1 && channel < buffer.getNumChannels())
        meter.gather (buffer.getReadPointer (channel), n);
}

void FxModule::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedLock sl (lock);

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
            if (!meter->buffer.hasBeenCleared())
                meter->buffer.clear();
        }
    }

    meterLeft.process();
    meterRight.process();
}

void FxModule::setFxType (int newType)
{
    const juce::ScopedLock sl (lock);
    if (getFxType() == newType)
        return;

    listeners.call ([this] (Listener& l) { l.fxTypeAboutToChange (this); });

    auto newUnit = createFxProcessor (*this, parameters, newType);
    std::swap (unit, newUnit);
    newUnit.reset(); // the old unit lived while the new one was built

    if (isSend && parameters.dryWet != nullptr)
        parameters.dryWet->setValueNotifyingHost (1.0f);

    prepareToPlay (sampleRate, blockSize);
    fxType = newType;

    listeners.call ([this, newType] (Listener& l) { l.fxTypeChanged (this, newType); });
}
