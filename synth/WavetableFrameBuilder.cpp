#include "synth/WavetableFrameBuilder.h"

#include "platform/VectorOps.h"

#include <fftw3.h>

#include <cmath>
#include <mutex>
#include <new>

namespace
{
// 1102 harmonics of a 20 Hz cycle reach 22.04 kHz: copy 0 is full range for the lowest note.
constexpr double fullRangeHarmonics = 1102.0;
constexpr double copiesPerOctave = 4.0;
constexpr int minWindowedLength = 4;

} // namespace

/** FFTW plans for one size on buffers of their own: FFTW's aligned, out-of-place paths are about
    twice as fast as transforms in place on arbitrary memory. The inverse overwrites its input. */
class WavetableFrameBuilder::Transform
{
public:
    explicit Transform (int sizeToUse)
        : size (sizeToUse), numBins (sizeToUse / 2 + 1), samples (fftwf_alloc_real ((size_t) size)),
          spectrum (fftwf_alloc_complex ((size_t) numBins)), work (fftwf_alloc_complex ((size_t) numBins))
    {
        if (samples == nullptr || spectrum == nullptr || work == nullptr)
        {
            release();
            throw std::bad_alloc();
        }
        makePlannerThreadSafe();
        forward = fftwf_plan_dft_r2c_1d (size, samples, spectrum, FFTW_ESTIMATE);
        inverse = fftwf_plan_dft_c2r_1d (size, work, samples, FFTW_ESTIMATE);
    }

    ~Transform() { release(); }

    float* spectrumValues() const noexcept { return reinterpret_cast<float*> (spectrum); }
    float* workValues() const noexcept { return reinterpret_cast<float*> (work); }

    const int size, numBins;
    float* samples; // the frame before the forward transform, a copy after the inverse
    fftwf_complex* spectrum; // forward transform of the current frame
    fftwf_complex* work; // one copy's spectrum
    fftwf_plan forward = nullptr, inverse = nullptr;

private:
    void release() noexcept
    {
        if (forward != nullptr)
            fftwf_destroy_plan (forward);
        if (inverse != nullptr)
            fftwf_destroy_plan (inverse);
        fftwf_free (samples);
        fftwf_free (spectrum);
        fftwf_free (work);
    }

    JUCE_DECLARE_NON_COPYABLE (Transform)
};

void WavetableFrameBuilder::makePlannerThreadSafe()
{
    static std::once_flag once;
    std::call_once (once, [] { fftwf_make_planner_thread_safe(); });
}

WavetableFrameBuilder::WavetableFrameBuilder() = default;
WavetableFrameBuilder::~WavetableFrameBuilder() = default;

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
    if (transform == nullptr || transform->size != size)
        transform = std::make_unique<Transform> (size);
}

bool WavetableFrameBuilder::buildCopies (const float* frame, int frameLength, float* dest,
                                         const std::function<bool()>& shouldStop)
{
    jassert (frameLength >= 2);
    prepare (frameLength);

    auto& t = *transform;
    if (t.forward == nullptr || t.inverse == nullptr)
        return false;
    VectorOps::copy (t.samples, frame, frameLength);
    VectorOps::clear (t.samples + frameLength, t.size - frameLength);
    fftwf_execute (t.forward);

    const auto nyquistBin = t.size / 2;
    const auto stride = frameLength + 1;
    const auto inverseScale = 1.0f / (float) t.size; // FFTW's inverse leaves out the 1 / N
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
        VectorOps::copy (t.workValues(), t.spectrumValues(), keptValues);
        VectorOps::clear (t.workValues() + keptValues, 2 * t.numBins - keptValues);
        fftwf_execute (t.inverse);

        VectorOps::scale (out, t.samples, inverseScale, frameLength);
        out[frameLength] = out[0];
    }
    return true;
}
