#include "fx/MasterEq.h"

#include "fx/FxUnitHelpers.h"

#include <cmath>

namespace
{
constexpr float maxFrequencyRatio = 0.49f;
constexpr float minFrequency = 20.0f;
constexpr float minQ = 0.1f, maxQ = 25.0f;
constexpr float maxModulatedGain = 5.6234131f; // +15 dB
// -100 dB: a modulated gain of 0 would put a zero amplitude into the peaking and shelf formulas,
// whose divisions then leave NaN coefficients in the filter for good.
constexpr float minModulatedGain = 1.0e-5f;
constexpr double lowestCoefficientFrequency = 2.0;

/** The modulation value at sampleIndex in the parameter's own units, or nothing. */
bool modulationAt (const FloatParameterMod* parameter, int sampleIndex, float& plainValue)
{
    const float* block = FxUnitHelpers::modulationBlock (*parameter, sampleIndex + 1);
    if (block == nullptr)
        return false;
    plainValue = parameter->convertFrom0to1 (block[sampleIndex]);
    return true;
}

struct Coefficients
{
    double b0, b1, b2, a0, a1, a2;
};

/** The audio-EQ cookbook biquad of one band. */
Coefficients cookbook (int band, float frequency, float q, float gain, float sampleRate)
{
    const float amplitudeF = std::sqrt (gain);
    const double amplitude = amplitudeF > 0.0f ? amplitudeF : 0.0f; // also catches NaN
    const double w0 = juce::MathConstants<double>::twoPi *
                      juce::jmax ((double) frequency, lowestCoefficientFrequency) / (double) sampleRate;
    const double sinW0 = std::sin (w0), cosW0 = std::cos (w0);
    const double alpha = sinW0 / (2.0 * q);
    const double beta = (double) std::sqrt ((float) amplitude) * sinW0 / q;
    const double ap1 = amplitude + 1.0, am1 = amplitude - 1.0;

    switch (band)
    {
        case 0: // low shelf
            return {amplitude * (ap1 - am1 * cosW0 + beta),
                    2.0 * amplitude * (am1 - ap1 * cosW0),
                    amplitude * (ap1 - am1 * cosW0 - beta),
                    ap1 + am1 * cosW0 + beta,
                    -2.0 * (am1 + ap1 * cosW0),
                    ap1 + am1 * cosW0 - beta};
        case 1:
        case 2: // peaking
            return {1.0 + alpha * amplitude, -2.0 * cosW0, 1.0 - alpha * amplitude,
                    1.0 + alpha / amplitude, -2.0 * cosW0, 1.0 - alpha / amplitude};
        case 3: // high shelf
            return {amplitude * (ap1 + am1 * cosW0 + beta),
                    -2.0 * amplitude * (am1 + ap1 * cosW0),
                    amplitude * (ap1 + am1 * cosW0 - beta),
                    ap1 - am1 * cosW0 + beta,
                    2.0 * (am1 - ap1 * cosW0),
                    ap1 - am1 * cosW0 - beta};
        default:
            return {0.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    }
}
} // namespace

void MasterEq::updateBand (int band, int sampleIndex)
{
    const auto b = (size_t) band;
    const float maxFrequency = maxFrequencyRatio * sampleRate;
    auto limitFrequency = [&] (float f) {
        return f < minFrequency ? minFrequency : juce::jmin (f, maxFrequency);
    };

    float modulation = 0.0f;
    float frequency = limitFrequency (frequencySmoother[b].next());
    if (modulationAt (bandParameters.frequency[b], sampleIndex, modulation))
        frequency = limitFrequency (frequency + modulation);

    float q = qSmoother[b].next();
    if (modulationAt (bandParameters.q[b], sampleIndex, modulation))
        q = juce::jlimit (minQ, maxQ, q + modulation);

    float gain = gainSmoother[b].next();
    if (modulationAt (bandParameters.gain[b], sampleIndex, modulation))
        gain = juce::jlimit (minModulatedGain, maxModulatedGain,
                             gain * FxUnitHelpers::decibelsToGain (modulation));

    const auto c = cookbook (band, frequency, q, gain, sampleRate);
    for (auto& filter : filters[b])
    {
        const juce::SpinLock::ScopedLockType sl (filter.lock);
        filter.b0 = (float) (c.b0 / c.a0);
        filter.b1 = (float) (c.b1 / c.a0);
        filter.b2 = (float) (c.b2 / c.a0);
        filter.a1 = (float) (c.a1 / c.a0);
        filter.a2 = (float) (c.a2 / c.a0);
        filter.hasCoefficients = true;
    }
}

void MasterEq::process (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    buffer.setNotClear();

    for (size_t b = 0; b < (size_t) numBands; ++b)
    {
        frequencySmoother[b].setTarget (
            juce::jmin (bandParameters.frequency[b]->getPlainValue(), maxFrequencyRatio * sampleRate));
        qSmoother[b].setTarget (bandParameters.q[b]->getPlainValue());
        gainSmoother[b].setTarget (std::pow (10.0f, bandParameters.gain[b]->getPlainValue() / 20.0f));
        bypassed[b] = bypass[b]->isOn();
    }

    const int channels = juce::jmin (2, buffer.getNumChannels());
    std::array<float*, 2> samples{};
    for (int c = 0; c < channels; ++c)
        samples[(size_t) c] = buffer.getWritePointer (c);

    for (int band = 0; band < numBands; ++band)
    {
        const auto b = (size_t) band;
        if (bypassed[b])
            continue;

        auto& channelFilters = filters[b];
        const bool moving = frequencySmoother[b].isRamping() || qSmoother[b].isRamping() ||
                            gainSmoother[b].isRamping() ||
                            FxUnitHelpers::modulationBlock (*bandParameters.frequency[b], n) != nullptr ||
                            FxUnitHelpers::modulationBlock (*bandParameters.q[b], n) != nullptr ||
                            FxUnitHelpers::modulationBlock (*bandParameters.gain[b], n) != nullptr;
        if (moving)
        {
            // The coefficients were just stored on this thread: no spin locks per sample.
            for (int k = 0; k < n; ++k)
            {
                updateBand (band, k);
                for (size_t c = 0; c < (size_t) channels; ++c)
                    samples[c][k] = channelFilters[c].processSample (samples[c][k]);
            }
            continue;
        }

        updateBand (band, 0);
        for (size_t c = 0; c < (size_t) channels; ++c)
        {
            auto& filter = channelFilters[c];
            const juce::SpinLock::ScopedLockType sl (filter.lock);
            if (!filter.hasCoefficients)
                continue;
            filter.processBlock (samples[c], n);
        }
    }
}
