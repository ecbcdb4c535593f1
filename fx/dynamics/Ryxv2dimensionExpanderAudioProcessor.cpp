/*
 * Widens a mono sum into stereo. The input-gained mid signal feeds one delay line, and four taps
 * at fixed multiples of the delay length are weighted by four phases of one sine LFO. These are
 * summed with alternating signs into the left channel, and the right channel gets the inverse.
 * Every control glides through its own ParameterSmoother toward a target set once per block, with
 * modulation added per sample. The dry signal is the buffer as it arrived, the wet is blended in
 * by the mix, and the output gain comes last.
 */
#include "fx/dynamics/Ryxv2dimensionExpanderAudioProcessor.h"

#include "fx/FxUnitHelpers.h"

#include <cmath>

namespace
{
constexpr float startMix = 0.5f;
constexpr int shortRamp = 256;
// 100 ms of line covers the longest tap: 50 ms x 1.13 x 1.2 x 1.14 is about 77.3 ms.
constexpr double longRampSeconds = 0.1, lineSeconds = 0.1;
// The taps, as multiples of the delay length.
constexpr float tapScales[] = {1.0f, 1.13f, 1.13f * 1.2f, 1.13f * 1.2f * 1.14f};
} // namespace

Ryxv2dimensionExpanderAudioProcessor::Ryxv2dimensionExpanderAudioProcessor (
    FxModuleParameters& slotParameters)
    : FxUnit (slotParameters), sine ((size_t) sineLength)
{
    for (int i = 0; i < sineLength; ++i)
        sine[(size_t) i] = std::sin (6.2831855f * (float) i / (float) sineLength);

    addParameter (
        rateParam = new FloatParameter ("Expand_lfo_rate", "Expander LFO Rate 1", "Hz", 0.01f, 2.0f, 0.25f));
    addParameter (delayParam = new FloatParameter ("Expand_delay_length", "Expander Delay Length", "ms",
                                                   15.0f, 50.0f, 35.0f));
    addParameter (sweepParam =
                      new FloatParameter ("Expand_lfo_sweep", "Expander LFO Sweep", "%", 0.0f, 100.0f, 1.0f));

    // Defaults first (the listeners hear them), then the values, which the listeners do not hear.
    const std::array<std::pair<int, PluginParameter*>, 3> byControl{
        {{1, rateParam}, {2, delayParam}, {0, sweepParam}}};
    // Ctrl 1 takes the sweep, Ctrl 2 the rate and Ctrl 3 the delay length, the order the names
    // below and processBlock follow.
    for (const auto& [k, p] : byControl)
        slot.ctrl[(size_t) k]->setDefaultValue (p->getValue());
    for (const auto& [k, p] : byControl)
        slot.ctrl[(size_t) k]->updateValue (p->getValue());

    const char* names[] = {
        "Expander LFO Sweep", "Expander LFO Rate", "Expander Delay Length", "-", "-", "-", "-", "-"};
    for (size_t k = 0; k < slot.ctrl.size(); ++k)
        FxUnitHelpers::setFxControlName (slot.ctrl[k], names[k]);

    FxUnitHelpers::setDryWet (slot, startMix);

    // Each ramp starts at 256 samples; processBlock then gives each target its own glide length.
    for (auto* ramp : {&dryWetRamp, &outputGainRamp, &inputGainRamp, &delayRamp, &rateRamp, &sweepRamp})
        ramp->rampLength = shortRamp;
}

Ryxv2dimensionExpanderAudioProcessor::~Ryxv2dimensionExpanderAudioProcessor() = default;

bool Ryxv2dimensionExpanderAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

void Ryxv2dimensionExpanderAudioProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // The line length, the long glide (4410 samples at 44100 Hz) and the LFO increment all follow
    // this rate.
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0;
    line.allocate (juce::roundToInt (sampleRate * lineSeconds));
    wetBuffer.setSize (2, juce::jmax (1, maximumBlockSize));
    gainCurve.setSize (1, juce::jmax (1, maximumBlockSize));
    noOffsets.setSize (1, juce::jmax (1, maximumBlockSize));
    // noOffsets stays all zeros; processBlock reads it wherever a control has no modulation.
    noOffsets.clear();
    longRampLength = juce::roundToInt (longRampSeconds * sampleRate);
}

void Ryxv2dimensionExpanderAudioProcessor::reset()
{
    // Only the line is cleared; the LFO phase and the glides carry on.
    line.clear();
}

float Ryxv2dimensionExpanderAudioProcessor::sineAt (double phase) const noexcept
{
    // Wraps any phase, including the offset ones above 1, into 0..1, then truncates to an index
    // clamped to the last entry.
    phase -= std::floor (phase);
    return sine[(size_t) juce::jlimit (0, sineLength - 1, (int) (phase * sineLength))];
}

void Ryxv2dimensionExpanderAudioProcessor::renderCurve (ParameterSmoother& ramp,
                                                        const FloatParameterMod& control, float* out, int n,
                                                        float lo, float hi) noexcept
{
    // The ramp writes n glided values; any modulation is added per sample, and each result is
    // clamped into lo..hi.
    ramp.render (out, n);
    if (const float* modulation = FxUnitHelpers::modulationBlock (control, n))
        for (int i = 0; i < n; ++i)
            out[i] = FxUnitHelpers::clampSafe (out[i] + modulation[i], lo, hi);
}

void Ryxv2dimensionExpanderAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();
    if (sampleRate <= 0.0 || buffer.getNumChannels() < 1)
        return;
    if (n > wetBuffer.getNumSamples())
    {
        wetBuffer.setSize (2, n, false, false, true); // a block longer than prepared
        gainCurve.setSize (1, n, false, false, true);
        noOffsets.setSize (1, n);
        noOffsets.clear();
    }

    const float maxGain = FxUnitHelpers::maxSlotGainFactor();
    // Input gain and sweep reach their targets within 256 samples; mix, output gain, rate and
    // delay glide over about 100 ms, so a delay change slides the taps rather than jumping them.
    inputGainRamp.setTarget (FxUnitHelpers::slotGain (*slot.inputGain), shortRamp);
    dryWetRamp.setTarget (FxUnitHelpers::controlValue (*slot.dryWet), longRampLength);
    outputGainRamp.setTarget (FxUnitHelpers::slotGain (*slot.outputGain), longRampLength);
    rateRamp.setTarget (rateParam->convertFrom0to1 (FxUnitHelpers::controlValue (*slot.ctrl[1])),
                        longRampLength);
    sweepRamp.setTarget (FxUnitHelpers::controlValue (*slot.ctrl[0]), shortRamp);
    delayRamp.setTarget (delayParam->convertFrom0to1 (FxUnitHelpers::controlValue (*slot.ctrl[2])),
                         longRampLength);

    // The mono input, after the input gain.
    const float* left = buffer.getReadPointer (0);
    // A mono buffer reads channel 0 twice, so the mid signal is the input itself: 0.5 x (x + x) =
    // x.
    const float* right = buffer.getReadPointer (juce::jmin (1, buffer.getNumChannels() - 1));
    float* curve = gainCurve.getWritePointer (0);
    renderCurve (inputGainRamp, *slot.inputGain, curve, n, 0.0f, maxGain);
    float* wetLeft = wetBuffer.getWritePointer (0);
    float* wetRight = wetBuffer.getWritePointer (1);
    for (int i = 0; i < n; ++i)
        wetLeft[i] = 0.5f * (left[i] + right[i]) * curve[i];

    // Modulation adds an offset in each control's own range: none leaves the sound as it is. The
    // glides start from zero when the unit is new, so every value is held in its range.
    // Without modulation the offsets are read from a block of zeros: the same arithmetic either way,
    // so a tap's whole-sample position never moves by a rounding.
    const float* zeros = noOffsets.getReadPointer (0);
    const auto offsetsOf = [&] (const FloatParameterMod& control) {
        const float* modulation = FxUnitHelpers::modulationBlock (control, n);
        return modulation != nullptr ? modulation : zeros;
    };
    const float* sweepModulation = offsetsOf (*slot.ctrl[0]);
    const float* rateModulation = offsetsOf (*slot.ctrl[1]);
    const float* delayModulation = offsetsOf (*slot.ctrl[2]);
    // Rate and delay offsets are fractions of the full range, scaled here to Hz and ms; the sweep
    // offset is used as it is, in 0..1.
    const float rateSpan = rateParam->maxValue - rateParam->minValue;
    const float delaySpan = delayParam->maxValue - delayParam->minValue;

    for (int i = 0; i < n; ++i)
    {
        const float rate = FxUnitHelpers::clampSafe (rateRamp.next() + rateModulation[i] * rateSpan,
                                                     rateParam->minValue, rateParam->maxValue);
        // The LFO phase advances four increments per sample: at 0.25 Hz and 44100 Hz each is about
        // 5.7e-6, so one sample moves the phase about 2.3e-5.
        const double increment = rate / sampleRate;
        const float delayMs = FxUnitHelpers::clampSafe (delayRamp.next() + delayModulation[i] * delaySpan,
                                                        delayParam->minValue, delayParam->maxValue);

        // The phase moves on after each of the four reads: a quarter cycle plus an increment apart.
        const float sA = sineAt (lfoPhase);
        const double phase1 = lfoPhase + increment;
        const float sB = sineAt (phase1 + 0.25);
        const double phase2 = phase1 + increment;
        const float sC = sineAt (phase2 + 0.5);
        const double phase3 = phase2 + increment;
        const float sD = sineAt (phase3 + 0.75);
        lfoPhase = phase3 + increment;
        lfoPhase -= std::floor (lfoPhase);

        line.write (wetLeft[i]);
        // At 35 ms and 44100 Hz the base delay is 1543.5 samples, putting the taps near 1543.5,
        // 1744.2, 2093.0 and 2386.0; the new sample is written before these reads.
        const float delaySamples = delayMs * 0.001f * (float) sampleRate;
        float taps[4];
        for (int k = 0; k < 4; ++k)
            taps[k] = line.readBehind (tapScales[k] * delaySamples);

        const float sweep = FxUnitHelpers::clampSafe (sweepRamp.next() + sweepModulation[i], 0.0f, 1.0f);

        // Right is the negation of left, so the wet part sums to zero in mono; a sweep of 0
        // silences it.
        wetLeft[i] = sweep * (taps[0] * sA - taps[1] * sB + taps[2] * sC - taps[3] * sD);
        wetRight[i] = -wetLeft[i];
    }

    // out = dry (without the input gain) x (1 - mix) + wet x mix, then the output gain.
    renderCurve (dryWetRamp, *slot.dryWet, curve, n, 0.0f, 1.0f);
    // Only the first two channels are mixed and gained, matching the two wet channels.
    const int channels = juce::jmin (2, buffer.getNumChannels());
    for (int c = 0; c < channels; ++c)
    {
        float* out = buffer.getWritePointer (c);
        const float* wet = wetBuffer.getReadPointer (c);
        for (int i = 0; i < n; ++i)
            out[i] = out[i] * (1.0f - curve[i]) + wet[i] * curve[i];
    }
    renderCurve (outputGainRamp, *slot.outputGain, curve, n, 0.0f, maxGain);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (c), curve, n);
}
