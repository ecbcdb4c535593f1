#pragma once

#include "core/FloatParameter.h"
#include "fx/FxModule.h"
#include "fx/FxSlotStages.h"
#include "fx/FxUnit.h"
#include "fx/distortion/CabinetConvolution.h"
#include "fx/distortion/Distortion.h"
#include "fx/dynamics/SimpleVuMeter2.h"

#include <memory>

/** The distortion effect unit behind the nine distortion entries of the effect menu. It owns one
    distortion model, chosen by index for its whole life, and around it applies the slot's input
    gain, runs the model on a wet copy of the block, passes the wet channels through a speaker
    cabinet while Ctrl 7 is on, blends wet and dry by the slot's dry/wet and applies the output
    gain. The model's six controls are the slot's Ctrl 1 (drive, 0 .. 40 dB) to Ctrl 6, read once
    per block, or per sample while one of them is modulated. Built by the effect factory on the
    message thread; prepareToPlay and processBlock run under the slot lock, processBlock on the
    audio thread, which allocates nothing unless a block is longer than prepared. */
class DistortionWrapper final : public FxUnit
{
public:
    /** The slot's loader prepares the cabinets' impulses on its background thread. */
    DistortionWrapper (FxModuleParameters& slotParameters, int modelIndex,
                       juce::dsp::ConvolutionMessageQueue& loader);
    ~DistortionWrapper() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void reset() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The drive gain for Ctrl 1's normalised value: 10^(dB / 20), dB = 0 .. 40. */
    float driveGain (float normalisedDrive) const noexcept;

    int getModelIndex() const noexcept { return modelIndex; }
    /** The model; null only for an index outside 0 .. 10. Its texts may be read on the message
        thread; its processing belongs to the audio thread. */
    Distortion* getModel() const noexcept { return model.get(); }
    const CabinetConvolution& getCabinet (int channel) const noexcept
    {
        return channel == 0 ? leftCabinet : rightCabinet;
    }
    /** The level meter the editor shows: the compressor model (index 9) feeds it its gain; no
        other model feeds it. */
    SimpleVuMeter2& getMeter() noexcept { return meter; }

    /** "multi_drive": gives Ctrl 1 its range in dB and its default. */
    FloatParameter* multiDrive = nullptr;

    static constexpr int cabinetControl = 6; // Ctrl 7

private:
    void runModel (juce::AudioBuffer<float>& wet, int numSamples) noexcept;

    std::unique_ptr<Distortion> model;
    const int modelIndex;
    FxSlotStages stages;
    SimpleVuMeter2 meter;
    CabinetConvolution leftCabinet, rightCabinet;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DistortionWrapper)
};
