#pragma once

#include "core/ParameterSmoother.h"
#include "core/PeakMeterDSP.h"
#include "fx/FxModule.h"

/** The stages a slot's own controls put around an effect unit's wet path: the input gain, a wet
    copy of the block for the unit to process, two input meters, the dry/wet blend and the output
    gain. The gains and the mix glide over a tenth of a second. Shared by the modelled-effect
    units and the compressor; prepare runs under the slot lock, the rest on the audio thread,
    which allocates nothing unless a block is longer than prepared. */
class FxSlotStages
{
public:
    explicit FxSlotStages (FxModuleParameters& slotParameters);

    /** Sizes the buffers and snaps the three glides to their controls, or with fadeIn starts them
        from 0, so that the unit rises from silence over the glide. */
    void prepare (double sampleRate, int maximumBlockSize, bool fadeIn = false);

    /** Applies the input gain to buffer in place, copies it into the wet buffer (sized to the
        block) and meters the copy. */
    juce::AudioBuffer<float>& beginBlock (juce::AudioBuffer<float>& buffer);
    /** buffer = buffer · (1 − mix) + wet · mix, then the output gain. */
    void endBlock (juce::AudioBuffer<float>& buffer);

    juce::AudioBuffer<float>& getWetBuffer() noexcept { return wetBuffer; }
    int getRampLength() const noexcept { return inputGain.rampLength; }

    PeakMeterDSP inputMeterLeft, inputMeterRight;

private:
    void meter (PeakMeterDSP& meter, int channel, int numSamples);
    void mix (juce::AudioBuffer<float>& buffer, int numSamples);

    FxModuleParameters& slot;
    ParameterSmoother inputGain, outputGain, mixGlide;
    juce::AudioBuffer<float> rampBuffer{1, 0}, wetBuffer{2, 0};
};
