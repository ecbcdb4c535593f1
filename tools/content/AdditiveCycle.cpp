/*
 * Builds single-cycle waveforms from harmonic spectra. render fills the positive-frequency bins
 * from a Spectrum callback, runs one inverse real FFT and rescales the result so its largest
 * absolute sample equals peakLevel. The factories return stateless callbacks for fixed shapes;
 * pulse captures its width.
 */
#include "AdditiveCycle.h"

#include "platform/VectorOps.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

void AdditiveCycle::render (float* dest, int length, int maxHarmonic, const Spectrum& spectrum)
{
    // The FFT order comes from the length, so 2048 gives order 11; any length that is not a power
    // of two trips the assertion.
    const auto order = juce::roundToInt (std::log2 ((double) length));
    jassert ((1 << order) == length);

    // Interleaved complex bins; the inverse transform mirrors the negative frequencies itself.
    std::vector<float> bins ((size_t) (2 * length), 0.0f);
    // Harmonics stop below Nyquist: a length of 8 allows harmonics 1 to 3 however high maxHarmonic
    // is.
    const auto top = juce::jmin (maxHarmonic, length / 2 - 1);
    const auto binScale = length / 2.0;
    for (int h = 1; h <= top; ++h)
    {
        const auto partial = spectrum (h);
        // Bin 0 is never written, so the cycle has no DC offset. Any gain the transform applies is
        // undone by the peak scaling below.
        bins[(size_t) (2 * h)] = (float) (partial.cosine * binScale);
        bins[(size_t) (2 * h + 1)] = (float) (-partial.sine * binScale);
    }

    juce::dsp::FFT (order).performRealOnlyInverseTransform (bins.data());

    const auto range = VectorOps::findMinAndMax (bins.data(), length);
    const auto peak = juce::jmax (std::abs (range.getStart()), std::abs (range.getEnd()));
    // An all-zero spectrum gives a zero gain, so dest is silent instead of being divided by zero.
    VectorOps::scale (dest, bins.data(), peak > 0.0f ? peakLevel / peak : 0.0f, length);
}

AdditiveCycle::Spectrum AdditiveCycle::saw()
{
    return [] (int h) { return Partial{1.0 / h, 0.0}; };
}

AdditiveCycle::Spectrum AdditiveCycle::square()
{
    return [] (int h) { return Partial{h % 2 == 1 ? 1.0 / h : 0.0, 0.0}; };
}

AdditiveCycle::Spectrum AdditiveCycle::triangle()
{
    return [] (int h) {
        // Odd harmonics alternate in sign: h = 1 is positive, h = 3 negative, h = 5 positive.
        const auto sign = ((h - 1) / 2) % 2 == 0 ? 1.0 : -1.0;
        return Partial{h % 2 == 1 ? sign / (h * h) : 0.0, 0.0};
    };
}

AdditiveCycle::Spectrum AdditiveCycle::sine()
{
    return [] (int h) { return Partial{h == 1 ? 1.0 : 0.0, 0.0}; };
}

AdditiveCycle::Spectrum AdditiveCycle::pulse (double width)
{
    // Fourier series of a pulse centred on the cycle start: 2 sin (pi h w) / (pi h) cos (h x).
    return [width] (int h) {
        const auto pi = juce::MathConstants<double>::pi;
        return Partial{0.0, 2.0 * std::sin (pi * h * width) / (pi * h)};
    };
}
