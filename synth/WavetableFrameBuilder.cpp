#include "synth/WavetableFrameBuilder.h"

#include "platform/VectorOps.h"

#include <cmath>

namespace
{
// 1102 harmonics of a 20 Hz cycle reach 22.04 kHz: copy 0 is full range for the lowest note.
constexpr double fullRangeHarmonics = 1102.0;
constexpr double copiesPerOctave = 4.0;
constexpr int minWindowedLength = 4;
} // namespace

int WavetableFrameBuilder::highestBinKept (int copy) noexcept
{
    return (int) (fullRangeHarmonics / std::pow (2.0, copy / copiesPerOctave));
}

void WavetableFrameBuilder::fillWindow (float* window, int frameLength) noexcept
{
    VectorOps::fill (window, 1.0f, frameLength + 1);
    if (frameLength < minWindowedLength)
        return;

    const auto ramp = frameLength / 4;
    for (int j = 0; j < ramp; ++j)
    {
        const auto value = (float) std::sin (juce::MathConstants<double>::twoPi * j / frameLength);
        window[j] = value;
        window[frameLength - 1 - j] = value;
    }
    window[frameLength] = window[0];
}

void WavetableFrameBuilder::prepare (int frameLength)
{
    const auto order = juce::roundToInt (std::ceil (std::log2 ((double) frameLength)));
    const auto size = 1 << order;
    if (size == fftSize)
        return;

    fftSize = size;
    fft = std::make_unique<juce::dsp::FFT> (order);
    spectrum.assign ((size_t) (2 * size), 0.0f);
    work.assign ((size_t) (2 * size), 0.0f);
}

bool WavetableFrameBuilder::buildCopies (const float* frame, int frameLength, float* dest,
                                         const std::function<bool()>& shouldStop)
{
    jassert (frameLength >= 2);
    prepare (frameLength);

    VectorOps::copy (spectrum.data(), frame, frameLength);
    VectorOps::clear (spectrum.data() + frameLength, 2 * fftSize - frameLength);
    fft->performRealOnlyForwardTransform (spectrum.data(), true);

    const auto nyquistBin = fftSize / 2;
    const auto stride = frameLength + 1;
    auto previousTop = -1;

    for (int copy = 0; copy < numCopies; ++copy)
    {
        if (shouldStop && shouldStop())
            return false;

        auto* out = dest + copy * stride;
        const auto top = juce::jmin (highestBinKept (copy), nyquistBin);

        // Neighbouring copies of short frames (and the last few of every frame) keep the same
        // bins: their inverse transforms would be identical.
        if (top == previousTop)
        {
            VectorOps::copy (out, out - stride, stride);
            continue;
        }
        previousTop = top;

        const auto keptValues = 2 * (top + 1); // interleaved real and imaginary parts
        VectorOps::copy (work.data(), spectrum.data(), keptValues);
        VectorOps::clear (work.data() + keptValues, 2 * fftSize - keptValues);
        fft->performRealOnlyInverseTransform (work.data());

        VectorOps::copy (out, work.data(), frameLength);
        out[frameLength] = out[0];
    }
    return true;
}
