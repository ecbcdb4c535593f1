#pragma once

#include <juce_dsp/juce_dsp.h>

/** One speaker cabinet of the distortion unit: a mono zero-latency convolution with the built-in
    cabinet impulse. load runs where the unit is prepared (the impulse is built into a new engine
    on the loader's background thread); process runs on the audio thread and never waits for a
    load, playing the previous impulse (at first a pass-through) until the new one is in place. */
class CabinetConvolution
{
public:
    explicit CabinetConvolution (juce::dsp::ConvolutionMessageQueue& loader);

    /** Prepares the convolution for the rate and largest block and hands it the impulse scaled to
        its peak; nothing happens when both are unchanged. True when it loaded. */
    bool load (double sampleRate, int maximumBlockSize);
    /** Convolves one channel in place, in pieces no longer than the prepared block size. */
    void process (float* samples, int numSamples) noexcept;
    /** Clears the running state; the impulse and the prepared settings stay. */
    void reset() noexcept { convolution.reset(); }

    double getPreparedSampleRate() const noexcept { return preparedSampleRate; }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }
    /** The length in samples of the impulse in use (at the processing rate), 0 before the first. */
    int getCurrentImpulseSize() const noexcept { return convolution.getCurrentIRSize(); }

private:
    juce::dsp::Convolution convolution;
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;
};
