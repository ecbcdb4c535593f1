/*
 * Implements a feedback compressor. The detector reads the input scaled by the previous smoothed
 * gain, passes it through a high-pass and a presence bell, and converts it to decibels. A gain
 * reduction follows from that level by attack and release smoothing, either as a single envelope
 * or as a slow plus a fast one in auto release. A kick-shaped table, built when the rate changes,
 * can be added to the detector in time with the host beat so the gain pumps. The constructor
 * registers ten parameters in the order the index constants refer to, and processStereo and
 * processMono run each sample through step, which keeps all state between calls.
 */
#include "fx/dynamics/EffectCompressorGSSL.h"

#include "fx/FxUnitHelpers.h"

#include <cmath>

namespace
{
// Used for a detector sample of exactly zero, where log10 would give minus infinity.
constexpr float silentLevelDb = -300.0f;
constexpr float riseTimeFactor = 2.2f; // makes the times 10 %-to-90 % rise and fall times
constexpr float autoReleaseSlowSeconds = 0.3f, autoReleaseFastSeconds = 0.05f;
// In auto release, the fast envelope attacks 14 times faster than the set attack time.
constexpr float autoReleaseAttackSpeedUp = 14.0f;
constexpr float smootherCornerTimesPi = 314.15927f; // pi x 100 Hz
// Length of the pump table, for example 0.25 × 44100 = 11025 samples at 44.1 kHz.
constexpr double pumpSeconds = 0.25;
constexpr double pumpTriangleOmega = 188.4955596923828; // 2 pi x 30 Hz
} // namespace

EffectCompressorGSSL::EffectCompressorGSSL()
{
    name = "Compressor SSL 4000";
    category = "Global";
    description =
        juce::String ("SSL 4000 compressor clone modeling from Gyraf's schematics, with an additional "
                      "variable highpass filter on the ") +
        "sidechain, and an auto-pump feature synchronized with the host tempo. " +
        "Models the original feedback scheme, the peak detector schematic, the sidechain circuit, the "
        "auto-release etc. " +
        "The warmth knob is also based on the temperature dependant behaviour of the VCAs in the SSL "
        "compressor.";
    tag = "SSLCOMP";

    // The registration order defines the indices that updateCoefficients and the unit's mapping
    // use.
    addParameter ("Threshold", 10, false, 1.0f, 1.0f);
    addParameter ("Ratio", 21, false, 0.0f, 0.0f);
    addParameter ("Attack", 16, false, 0.0f, 0.0f);
    addParameter ("Release", 18, false, 0.0f, 0.5f);
    addParameter ("Makeup", 8, false, 0.0f, 0.0f);
    addParameter ("Auto RL", 19, false, 0.0f, 0.0f);
    addParameterWithRange ("Highpass", linear, hertzUnit, 20, 1000, true, 0.0f, 0.0f);
    addParameter ("Dry", 12, true, 0.0f, 0.0f);
    addParameter ("Warmth", 5, false, 0.5f, 0.5f);
    addParameter ("Auto-Pump", 4, true, 0.0f, 0.0f);

    // reset runs last, so the envelopes and filters start from known values.
    reset();
}

void EffectCompressorGSSL::setSampleRate (double rate)
{
    // The table is rebuilt only when the rate changes or no table exists yet; sameRate is worked
    // out before the base class stores the new rate.
    const bool sameRate = rate == sampleRate && !pumpTable.empty();
    Effects::setSampleRate (rate);
    if (!sameRate)
        buildPumpTable();
}

void EffectCompressorGSSL::buildPumpTable()
{
    const double sr = sampleRate;
    pumpLength = juce::roundToInt (pumpSeconds * sr);
    pumpTable.assign ((size_t) pumpLength, 0.0f);
    auto& x = pumpTable;
    const int n = pumpLength;

    // A 30 Hz triangle from -1, peaking in the middle of each period.
    const float omega = (float) (pumpTriangleOmega / sr);
    const float twoPi = juce::MathConstants<float>::twoPi, pi = juce::MathConstants<float>::pi;
    // Whenever the phase would pass 2π, wrap subtracts 2π, so theta stays within one period.
    float wrap = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float a = omega * (float) i;
        if (wrap + a > twoPi)
            wrap -= twoPi;
        const float theta = a + wrap;
        // The rising half goes from -1 at theta 0 to +1 at π, and the falling half returns to -1
        // at 2π; for example, theta π/2 gives 0.
        x[(size_t) i] = theta < pi ? 2.0f * theta / pi - 1.0f : 3.0f - 2.0f * theta / pi;
    }

    // Through a saturating low-pass whose corner glides from 100 Hz down to 40 Hz: a kick.
    float sA = 0.0f, sB = 0.0f, sC = 0.0f;
    // For the first 30 % of the table the corner follows the exponential curve, and after that it
    // stays at 40 Hz. Example: 11025 samples give a glide of 3308.
    const int glide = juce::roundToInt ((float) n * 0.3f);
    for (int i = 0; i < n; ++i)
    {
        const double f =
            i < glide ? std::pow (10.0, 1.6020599913279623 + 0.3979400086720377 * i / glide) : 40.0;
        // The coefficients are recomputed every sample because the corner changes along the table.
        const double t = std::tan (juce::MathConstants<double>::pi * f / sr);
        const double g1 = 0.3819660112501051 * t, g2 = 2.618033988749895 * t;
        const float G1 = (float) (g1 / (1.0 + g1)), G2 = (float) (g2 / (1.0 + g2));
        const float cB = (float) (0.8785218076616831 * (1.0 - G1) / (1.0 + g2));
        const float cC = (float) (-0.38196601125010515 / (1.0 + g1));
        const float norm = (float) (1.0 / (1.0 - 0.8785218076616831 * G2 + 0.8785218076616831 * G1 * G2));

        const float incA = (x[(size_t) i] - sA) * G1;
        const float lp1 = sA + incA;
        sA = lp1 + incA;
        const float u = (lp1 + cB * sB + cC * sC) * norm;
        // The tanh stage saturates the signal inside the filter's feedback loop.
        const float w = 0.9f * (std::tanh (1.3f * u) + u / 6.0f);
        const float incB = (w - sB) * G2;
        const float lp2 = sB + incB;
        sB = lp2 + incB;
        const float y = 2.3f * lp2;
        const float incC = (y - sC) * G1;
        sC = sC + 2.0f * incC;
        // The stored value equals lp2; the scaled y only feeds the third state, which comes back
        // into u through cC.
        x[(size_t) i] = y / 2.3f;
    }

    // The first 10 % fades in from 0 and the last 50 % fades out towards 0, and the whole table is
    // then scaled by 0.125.
    const int fadeIn = juce::roundToInt ((float) n * 0.1f), fadeOut = juce::roundToInt ((float) n * 0.5f);
    for (int i = 0; i < fadeIn; ++i)
        x[(size_t) i] *= (float) i / (float) fadeIn;
    for (int i = 0; i < fadeOut; ++i)
        x[(size_t) (n - fadeOut + i)] *= 1.0f - (float) i / (float) fadeOut;
    for (auto& v : x)
        v *= 0.125f;
}

void EffectCompressorGSSL::reset()
{
    // A detectorGain of 1 lets the first samples reach the detector unreduced.
    gainReductionDb = autoReleaseSlow = autoReleaseFast = 0.0f;
    hpState = 0.0f;
    gainSmoothState = outputSmoothState = 1.0f;
    bellState1 = bellState2 = 0.0f;
    detectorGain.store (1.0f, std::memory_order_relaxed);
}

void EffectCompressorGSSL::updateCoefficients()
{
    const float s = 1.0f / (float) sampleRate;
    const auto plain = [this] (int index) { return (float) getParameterValue (index); };

    thresholdDb = plain (thresholdIndex);
    // Example: ratio 4 gives 1/4 - 1 = -0.75, while ratio 1 gives 0 and so no compression.
    slope = 1.0f / plain (ratioIndex) - 1.0f;
    // Example: a 10 ms attack at 48 kHz gives exp (-1000 / 48000 / 10 × 2.2) ≈ 0.99543.
    attackCoeff = std::exp (-1000.0f * s / plain (attackIndex) * riseTimeFactor);
    // Auto release replaces the set release with fixed 0.3 s slow and 0.05 s fast times, and the
    // release parameter is then not read.
    if (plain (autoReleaseIndex) > 0.5f)
    {
        releaseCoeff = std::exp (-s / autoReleaseSlowSeconds);
        fastAttackCoeff =
            std::exp (-autoReleaseAttackSpeedUp * 1000.0f * s / plain (attackIndex) * riseTimeFactor);
        fastReleaseCoeff = std::exp (-s / autoReleaseFastSeconds);
    }
    else
    {
        releaseCoeff = std::exp (-1000.0f * s / plain (releaseIndex) * riseTimeFactor);
    }
    makeupDb = plain (makeupIndex);
    // A dry value of exactly -80 dB turns off the dry add; any other value is converted from dB to
    // a linear factor.
    dryGain = plain (dryIndex) == -80.0f ? 0.0f : std::pow (10.0f, plain (dryIndex) / 20.0f);

    // These one-pole low-pass coefficients smooth both the plain and the make-up gain in step.
    const float t = std::tan (smootherCornerTimesPi / (float) sampleRate);
    gainSmoothA1 = (t - 1.0f) / (t + 1.0f);
    gainSmoothB0 = gainSmoothB1 = t / (t + 1.0f);

    // The high-pass corner is held below Nyquist before the tangent, so the coefficient stays
    // finite.
    const float f = (float) FxUnitHelpers::limitBelowNyquist (getParameterValue (highpassIndex), sampleRate);
    const float th = std::tan (f * 3.1415927f / (float) sampleRate);
    hpA1 = (th - 1.0f) / (th + 1.0f);
    hpB0 = 1.0f / (th + 1.0f);
    hpB1 = -1.0f / (th + 1.0f);

    // A wide presence bell, 7 kHz +5 dB, held below Nyquist at low rates.
    const float bellCentreTimesPi =
        (float) (juce::MathConstants<double>::pi * FxUnitHelpers::limitBelowNyquist (7000.0, sampleRate));
    const float k = 1.0f / std::tan (bellCentreTimesPi / (float) sampleRate);
    const float d = 1.0f / (k * k + k * 10.0f / 1.3335215f + 1.0f);
    bellB0 = (k * k + 13.335215f * k + 1.0f) * d;
    bellB1 = (2.0f - 2.0f * k * k) * d;
    bellB2 = (k * k + 1.0f - 13.335215f * k) * d;
    bellA1 = bellB1;
    bellA2 = (k * k - 7.498942f * k + 1.0f) * d;

    // Warmth 0.5 gives a factor of 1, warmth 0 gives 1.1, and warmth 1 gives 1/1.1 ≈ 0.909.
    warmthFactor = std::pow (1.1f, 2.0f * (0.5f - normalised[warmthIndex]));
    pumpAmount = normalised[autoPumpIndex];
}

int EffectCompressorGSSL::pumpStart (const HostPosition* position) const noexcept
{
    // With no position the index is pumpLength, which the callers read as no kick.
    if (position == nullptr)
        return pumpLength;
    const double ppq = position->ppqPosition;
    // Example: at 120 bpm, 48 kHz and ppq 10.25, the sample count is 0.25 beat × 0.5 s × 48000 =
    // 6000 samples since the beat.
    const double samplesSinceBeat =
        sampleRate * (ppq - std::floor (ppq)) * 60.0 / (double) (float) position->bpm;
    // A tempo so slow that the beat lies beyond the kick reads no kick.
    return samplesSinceBeat >= 0.0 && samplesSinceBeat < (double) pumpLength
               ? juce::roundToInt (samplesSinceBeat)
               : pumpLength;
}

float EffectCompressorGSSL::step (float d, float kick) noexcept
{
    const float gain = detectorGain.load (std::memory_order_relaxed);
    // Amounts up to 0.5 add the kick scaled by twice the amount. Above 0.5 the full kick is added
    // and the detector signal is reduced, so at amount 1 only the kick remains.
    if (playing)
        d = pumpAmount <= 0.5f ? d + gain * kick * 2.0f * pumpAmount
                               : (d + gain * kick) - d * 2.0f * (pumpAmount - 0.5f);

    const float h = hpB0 * d + hpState;
    hpState = hpB1 * d - hpA1 * h;
    const float e = bellB0 * h + bellState1;
    bellState1 = bellB1 * h + bellState2 - bellA1 * e;
    bellState2 = bellB2 * h - bellA2 * e;

    const float level = e == 0.0f ? silentLevelDb : 20.0f * std::log10 (std::abs (e));
    // Example with warmth 1, threshold -20 dB, ratio 4 and level -10 dB: -10 - (-10 - 0.75 × 10) =
    // 7.5 dB of reduction. Below the threshold the target is 0.
    const float target = level - warmthFactor * (level + slope * juce::jmax (level - thresholdDb, 0.0f));
    // Only rises towards the target drive the envelope; once the target falls below the reduction,
    // the release coefficient alone decays it.
    const float rise = juce::jmax (target - gainReductionDb, 0.0f);
    if (autoRelease)
    {
        autoReleaseSlow = releaseCoeff * autoReleaseSlow + (1.0f - attackCoeff) * rise;
        autoReleaseFast = fastReleaseCoeff * autoReleaseFast + (1.0f - fastAttackCoeff) * rise;
        // Both envelopes take the same rise, and the total reduction is their sum.
        gainReductionDb = autoReleaseSlow + autoReleaseFast;
    }
    else
    {
        gainReductionDb = releaseCoeff * gainReductionDb + (1.0f - attackCoeff) * rise;
    }

    // g is the gain without make-up and o the gain with it; both pass through identical smoothers.
    const float g = std::pow (10.0f, -gainReductionDb / 20.0f);
    const float o = std::pow (10.0f, (makeupDb - gainReductionDb) / 20.0f);
    const float gs = gainSmoothB0 * g + gainSmoothState;
    gainSmoothState = gainSmoothB1 * g - gainSmoothA1 * gs;
    const float os = gainSmoothB0 * o + outputSmoothState;
    outputSmoothState = gainSmoothB1 * o - gainSmoothA1 * os;

    detectorGain.store (gs, std::memory_order_relaxed); // the make-up stays outside the loop
    // The caller multiplies the input by this sum, so the dry part is added as a fixed multiple of
    // the input.
    return os + dryGain;
}

void EffectCompressorGSSL::flushStates() noexcept
{
    // These states are flushed once after each block; the two gain smoother states are not in the
    // list.
    for (auto* s : {&hpState, &bellState1, &bellState2, &autoReleaseSlow, &autoReleaseFast, &gainReductionDb})
        *s = flushTiny (*s);
}

void EffectCompressorGSSL::processStereo (float* left, float* right, int numSamples,
                                          const HostPosition* position, bool)
{
    // If beginProcessing refuses, the samples are left as they are.
    if (!beginProcessing())
        return;
    // autoRelease is refreshed before the empty-block check, so even a zero-length call updates
    // it.
    autoRelease = getParameterValue (autoReleaseIndex) > 0.5;
    if (numSamples < 1)
        return;

    playing = position != nullptr && position->isPlaying;
    // pumpIndex restarts from the host position on each call and advances one per sample; beyond
    // the table the kick is 0.
    pumpIndex = pumpStart (position);
    for (int i = 0; i < numSamples; ++i)
    {
        const float kick =
            playing && pumpIndex >= 0 && pumpIndex < pumpLength ? pumpTable[(size_t) pumpIndex] : 0.0f;
        // The detector takes the magnitude of the summed channels, halved and scaled by the last
        // smoothed gain, which closes the feedback loop.
        const float d = std::abs (left[i] + right[i]) * 0.5f * detectorGain.load (std::memory_order_relaxed);
        const float factor = step (d, kick);
        left[i] *= factor;
        right[i] *= factor;
        ++pumpIndex;
    }
    flushStates();
}

void EffectCompressorGSSL::processMono (float* data, int numSamples, const HostPosition* position)
{
    if (!beginProcessing())
        return;
    autoRelease = getParameterValue (autoReleaseIndex) > 0.5;
    if (numSamples < 1)
        return;

    playing = position != nullptr && position->isPlaying;
    pumpIndex = pumpStart (position);
    for (int i = 0; i < numSamples; ++i)
    {
        const float kick =
            playing && pumpIndex >= 0 && pumpIndex < pumpLength ? pumpTable[(size_t) pumpIndex] : 0.0f;
        // Mono feeds the sample's magnitude, with the same feedback scaling, and multiplies the
        // sample by step's factor.
        data[i] *= step (std::abs (data[i]) * detectorGain.load (std::memory_order_relaxed), kick);
        ++pumpIndex;
    }
    flushStates();
}
