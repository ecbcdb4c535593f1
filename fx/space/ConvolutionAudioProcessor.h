#pragma once

#include "core/FloatParameter.h"
#include "core/ParameterSmoother.h"
#include "fx/FxModule.h"
#include "fx/FxUnit.h"
#include "fx/space/Biquad.h"

#include <juce_dsp/juce_dsp.h>

/** The convolution reverb ("Convolution"): the input convolved with an impulse-response file of
    the presets root's "IR Presets" folder (factory, user and downloadable-content folders below
    it), then a low-pass and a high-pass; until an impulse plays the wet path is silent. Slot
    Ctrl 1 and 2 set the two cutoffs, and the unit applies its slot's input gain, dry/wet and
    output gain itself. A file is read on the thread that chooses it, through the checked audio-file
    reader; it is resampled and partitioned on the slot's loader thread, and the audio thread only
    picks up the finished engine.
    The chosen file is the unit's saved state ("IR", relative to the presets root).
    loadImpulseResponse and the state calls run on the message thread or the state reader's;
    prepareToPlay and processBlock run under the slot lock, processBlock on the audio thread. */
class ConvolutionAudioProcessor final : public FxUnit, public juce::ChangeBroadcaster
{
public:
    ConvolutionAudioProcessor (FxModuleParameters& slotParameters,
                               juce::dsp::ConvolutionMessageQueue& loader);
    ~ConvolutionAudioProcessor() override;

    const juce::String getName() const override { return {}; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void reset() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    const juce::String getProgramName (int) override { return {}; }

    /** Writes "IR": the current file relative to the presets root, or nothing chosen. */
    void saveCustomStateToXml (juce::XmlElement& element) override;
    /** Loads the file that "IR" names; an absent, empty or missing one keeps what plays. */
    void loadCustomStateFromXml (const juce::XmlElement& element) override;

    /** Reads the file and hands its impulse to the loader (stereo, trimmed, at most 88200 samples
        and two seconds, normalised). Only an audio file inside the presets root that passes the
        audio-file checks and is not already the current one is taken: it becomes current, Ctrl 3 steps on (so the host sees a change)
        and listeners are told. Anything else changes nothing. */
    void loadImpulseResponse (const juce::File& file);
    juce::File getCurrentImpulseFile() const;

    /** Every impulse file below the impulse folder when the unit was built, in path order. */
    const juce::Array<juce::File>& getImpulseFiles() const { return impulseFiles; }
    const juce::File impulseFolder, dlcFolder, factoryFolder, userFolder;

    /** The impulse length the convolution currently plays: 1, a single unit sample, until a
        file's impulse plays. */
    int getCurrentImpulseLength() const { return convolution.getCurrentIRSize(); }

    FloatParameter* lowPassParameter = nullptr;
    FloatParameter* highPassParameter = nullptr;

private:
    void sizeWorkBuffers (int numSamples);
    void updateLowPass (bool force, float normalisedValue) noexcept;
    void updateHighPass (bool force, float normalisedValue) noexcept;
    /** One filter pair on wetBuffer: per sample while its control ramps or is modulated. */
    void filterWet (int control, ParameterSmoother& ramp, bool lowPass, int numSamples) noexcept;

    juce::AudioBuffer<float> wetBuffer{2, 0}, gainBuffer{1, 0};
    double sampleRate = 0.0;
    int preparedBlockSize = 0;
    juce::dsp::Convolution convolution;
    juce::Array<juce::File> impulseFiles;
    juce::File currentImpulseFile;
    juce::CriticalSection fileLock;

    std::array<Biquad, 2> lowPassFilters, highPassFilters;
    ParameterSmoother lowPassRamp, highPassRamp, dryWetRamp, outputGainRamp, inputGainRamp;
    float lastLowPassValue = 0.0f, lastHighPassValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConvolutionAudioProcessor)
};
