#include "fx/distortion/CabinetImpulse.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
// The cabinet's magnitude in dB, drawn through these points on a log-frequency scale.
struct Point
{
    double hz, db;
};
// clang-format off
constexpr Point curve[] = {
    {10.0, -72.0},   {20.0, -54.0},   {35.0, -32.0},   {50.0, -20.0},   {70.0, -10.5},   {100.0, -4.0},
    {125.0, -0.5},   {150.0, 1.6},    {200.0, 1.6},    {250.0, 0.0},    {300.0, -2.0},   {500.0, -4.0},
    {800.0, -6.5},   {1000.0, -8.0},  {1250.0, -9.0},  {1500.0, -8.0},  {2000.0, -4.0},  {2500.0, -1.0},
    {3000.0, -3.0},  {3500.0, -1.5},  {4000.0, -1.0},  {4500.0, -3.0},  {5000.0, -6.0},  {6000.0, -14.0},
    {7000.0, -28.0}, {8000.0, -38.0}, {10000.0, -45.0}, {15000.0, -55.0}, {22050.0, -60.0},
};
// clang-format on

constexpr int fftOrder = 15; // far longer than the impulse, so the cepstrum barely aliases
constexpr int fadeLength = 400; // the tail fades out over its last samples

using Complex = std::complex<float>;
} // namespace

double CabinetImpulse::targetDecibels (double frequency) noexcept
{
    if (frequency <= curve[0].hz)
        return curve[0].db;
    for (size_t i = 1; i < std::size (curve); ++i)
    {
        if (frequency <= curve[i].hz)
        {
            const auto& a = curve[i - 1];
            const auto& b = curve[i];
            const double t = std::log (frequency / a.hz) / std::log (b.hz / a.hz);
            return a.db + t * (b.db - a.db);
        }
    }
    return curve[std::size (curve) - 1].db;
}

juce::AudioBuffer<float> CabinetImpulse::compute()
{
    // Minimum phase from the magnitude through the real cepstrum: fold the cepstrum of the log
    // magnitude onto positive times, exponentiate its spectrum and return to time.
    const int n = 1 << fftOrder;
    juce::dsp::FFT fft (fftOrder);
    std::vector<Complex> a ((size_t) n), b ((size_t) n);

    for (int k = 0; k <= n / 2; ++k)
    {
        const double hz = sampleRate * k / n;
        const auto logMagnitude = (float) (targetDecibels (hz) / 20.0 * std::log (10.0));
        a[(size_t) k] = logMagnitude;
        if (k > 0 && k < n / 2)
            a[(size_t) (n - k)] = logMagnitude;
    }
    fft.perform (a.data(), b.data(), true); // real cepstrum

    for (int i = 1; i < n / 2; ++i)
        b[(size_t) i] *= 2.0f;
    for (int i = n / 2 + 1; i < n; ++i)
        b[(size_t) i] = 0.0f;

    fft.perform (b.data(), a.data(), false);
    for (auto& v : a)
        v = std::exp (v);
    fft.perform (a.data(), b.data(), true);

    juce::AudioBuffer<float> impulse (1, length);
    float* out = impulse.getWritePointer (0);
    for (int i = 0; i < length; ++i)
    {
        const int fromEnd = length - 1 - i;
        const float fade =
            fromEnd < fadeLength
                ? 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * (float) fromEnd / fadeLength)
                : 1.0f;
        out[i] = b[(size_t) i].real() * fade;
    }

    const float largest = impulse.getMagnitude (0, length);
    if (largest > 0.0f)
        impulse.applyGain (peakLevel / largest);
    return impulse;
}

const juce::AudioBuffer<float>& CabinetImpulse::get()
{
    static const juce::AudioBuffer<float> impulse = compute();
    return impulse;
}
