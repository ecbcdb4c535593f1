/*
 * Runs the master equaliser's audio path and its editor side. process() sets each band's smoother
 * targets from the parameters, then filters every unbypassed band. It calls updateBand per sample
 * while the band moves, or once per block otherwise. updateBand adds any modulation, limits the
 * result and stores normalised cookbook coefficients in both channel filters. The editor writes
 * parameters through writeParameter and draws from separate display coefficients built from the
 * plain parameter values.
 */
#include "fx/MasterEq.h"

#include "core/ModifyParamAction.h"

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
    // Asking for sampleIndex + 1 samples makes sure the buffer reaches this index; the normalised
    // block value is then mapped to the parameter's plain units (Hz, Q or dB).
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
    // gain arrives linear, so A = sqrt(gain) = 10^(dB / 40): +6 dB is a gain of 1.995 and an A of
    // 1.413.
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
        // Any other band gets a zero numerator, so its filter would output silence.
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
    // Each call steps all three smoothers once, so calling per sample or per block decides how far
    // they move in one block.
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
        // Dividing by a0 gives the a0 = 1 form that processSample assumes.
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
        // Targets are refreshed each block: frequency is capped at 0.49 of the rate and gain
        // converted from dB to the linear factor updateBand and cookbook work with.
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
        // A band counts as moving while any of its smoothers ramps or any of its three parameters
        // has a modulation block covering all n samples.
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

        // Steady: one update at index 0, which also steps each smoother once, then the whole block
        // per channel under that filter's spin lock.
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

namespace
{
// Before the chain is prepared the display still needs a rate to draw with.
constexpr float fallbackDisplayRate = 44100.0f;
} // namespace

void MasterEq::setGain (int band, double linearGain)
{
    if (!juce::isPositiveAndBelow (band, numBands) || !(linearGain > 0.0) || !std::isfinite (linearGain))
        return;
    // Stored in dB: a linear gain of 2 writes 6.02 dB. Zero, negative, NaN and infinite gains are
    // refused, since log10 gives no finite value for them.
    writeParameter (bandParameters.gain[(size_t) band], 20.0f * (float) std::log10 (linearGain));
}

void MasterEq::setFrequency (int band, double frequency)
{
    if (juce::isPositiveAndBelow (band, numBands) && std::isfinite (frequency))
        writeParameter (bandParameters.frequency[(size_t) band], (float) frequency);
}

void MasterEq::setQ (int band, double q)
{
    if (juce::isPositiveAndBelow (band, numBands) && std::isfinite (q))
        writeParameter (bandParameters.q[(size_t) band], (float) q);
}

void MasterEq::writeParameter (FloatParameterMod* parameter, float plainValue)
{
    if (parameter == nullptr)
        return;
    // The plain value is mapped to 0..1 and clamped, so a value outside the parameter's range
    // lands on its nearer end.
    const float value = juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (plainValue));
    if (auto* undo = bandParameters.undoManager)
    {
        // The new and the current value go into one action handed to the undo manager's perform.
        undo->perform (new PluginParameter::ModifyParamAction (parameter, value, parameter->getValue()));
        return;
    }
    parameter->setValue (value);
    parameter->sendValueChangedMessageToListeners (value);
}

float MasterEq::displayRate() const
{
    return sampleRate > 0.0f && std::isfinite (sampleRate) ? sampleRate : fallbackDisplayRate;
}

void MasterEq::updateDisplayCoefficients (int band)
{
    if (!juce::isPositiveAndBelow (band, numBands) || bandParameters.frequency[(size_t) band] == nullptr)
        return;
    const auto b = (size_t) band;
    const float fs = displayRate();
    // The display limits frequency to half the rate, not the 0.49 the audio path uses, and takes Q
    // as it stands.
    const float frequency = juce::jmin (bandParameters.frequency[b]->getPlainValue(), fs * 0.5f);
    const float gain = std::pow (10.0f, bandParameters.gain[b]->getPlainValue() / 20.0f);
    const auto c = cookbook (band, frequency, bandParameters.q[b]->getPlainValue(), gain, fs);
    auto* d = displayCoefficients[b];
    d[0] = (float) (c.b0 / c.a0);
    d[1] = (float) (c.b1 / c.a0);
    d[2] = (float) (c.b2 / c.a0);
    d[3] = (float) (c.a1 / c.a0);
    d[4] = (float) (c.a2 / c.a0);
}

float MasterEq::getResponseDecibels (float frequency)
{
    const float w = juce::MathConstants<float>::twoPi * frequency / displayRate();
    const float s1 = std::sin (w), c1 = std::cos (w), s2 = std::sin (2.0f * w), c2 = std::cos (2.0f * w);

    float power = 1.0f;
    for (int band = 0; band < numBands; ++band)
    {
        updateDisplayCoefficients (band);
        // The editor follows the switches, not the audio path's copy (which stands still while
        // the host does not play).
        const auto* switchParameter = bypass[(size_t) band];
        if (switchParameter == nullptr || switchParameter->isOn())
            continue;
        const auto* d = displayCoefficients[band];
        // nr + j ni and dr + j di are numerator and denominator at angle w; both imaginary parts
        // carry the same sign, so the magnitude is unaffected.
        const float nr = d[0] + d[1] * c1 + d[2] * c2, ni = d[1] * s1 + d[2] * s2;
        const float dr = 1.0f + d[3] * c1 + d[4] * c2, di = d[3] * s1 + d[4] * s2;
        const float d2 = dr * dr + di * di;
        // re + j im is their quotient and its squared magnitude multiplies into power, so bands
        // add in dB: two bands each +3 dB at this frequency give +6 dB, and with every band
        // bypassed the result is 0 dB.
        const float re = (nr * dr + ni * di) / d2, im = (ni * dr - nr * di) / d2;
        power *= re * re + im * im;
    }
    return 10.0f * std::log10 (power);
}
