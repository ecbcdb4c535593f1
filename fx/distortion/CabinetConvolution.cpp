/*
 * Wraps a zero-latency, single-channel JUCE convolution that holds the built-in cabinet impulse.
 * load() prepares it and queues the impulse only when the rate or the maximum block size has
 * changed, and reports whether it did. process() then filters one channel in place.
 */
#include "fx/distortion/CabinetConvolution.h"

#include "fx/distortion/CabinetImpulse.h"

CabinetConvolution::CabinetConvolution (juce::dsp::ConvolutionMessageQueue& loader)
    : convolution (juce::dsp::Convolution::Latency{0}, loader)
{
}

bool CabinetConvolution::load (double sampleRate, int maximumBlockSize)
{
    // Returning false tells the caller that nothing was reloaded.
    if (sampleRate == preparedSampleRate && maximumBlockSize == preparedBlockSize)
        return false;

    preparedSampleRate = sampleRate;
    preparedBlockSize = maximumBlockSize;
    convolution.prepare ({sampleRate, (juce::uint32) maximumBlockSize, 1});

    // The convolution resamples the 44.1 kHz impulse to the processing rate itself.
    juce::AudioBuffer<float> impulse (CabinetImpulse::get());
    convolution.loadImpulseResponse (std::move (impulse), CabinetImpulse::sampleRate,
                                     juce::dsp::Convolution::Stereo::no, juce::dsp::Convolution::Trim::no,
                                     juce::dsp::Convolution::Normalise::no);
    return true;
}

void CabinetConvolution::process (float* samples, int numSamples) noexcept
{
    if (preparedBlockSize < 1)
        return;

    // The convolution takes at most the prepared block size per call, so 1000 samples with a 512
    // block run as 512 and then 488.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        float* channel[] = {samples + start};
        juce::dsp::AudioBlock<float> block (channel, 1,
                                            (size_t) juce::jmin (preparedBlockSize, numSamples - start));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
}
