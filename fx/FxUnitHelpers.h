#pragma once

#include "core/FloatParameterMod.h"
#include "core/ParameterSmoother.h"
#include "fx/FxModule.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Pieces every effect unit shares: the labels of a slot's controls, the mix a new unit starts
    with, the gain law and the per-block reading of a smoothed, modulated control. Labels and mix
    are set where units are built (message thread); the rest runs on the audio thread inside a
    unit's processBlock and allocates nothing. */
namespace FxUnitHelpers
{
/** 10^(dB / 20), and silence at -100 dB or below. */
inline float decibelsToGain (float decibels) noexcept
{
    return juce::Decibels::decibelsToGain (decibels, -100.0f);
}

/** A slot's gain control as a factor: the dB law, and silence at the control's minimum, so the
    lowest position of a gain labelled in dB mutes. */
inline float slotGain (const PluginParameter& gain) noexcept
{
    const float decibels = gain.getPlainValue();
    return decibels <= gain.minValue ? 0.0f : decibelsToGain (decibels);
}

/** value limited to lo .. hi; a NaN gives lo, so it never reaches an index, a phase or a filter. */
inline float clampSafe (float value, float lo, float hi) noexcept
{
    return value > lo ? (value < hi ? value : hi) : lo;
}

/** A control's normalised value as the units read it: limited to 0 .. 1. */
inline float controlValue (const PluginParameter& control) noexcept
{
    return clampSafe (control.getValue(), 0.0f, 1.0f);
}

/** The highest frequency a unit designs a filter for at the sample rate: just below half of it,
    where the bilinear designs stay stable. A NaN asks for the limit. */
inline double limitBelowNyquist (double hz, double sampleRate) noexcept
{
    const double highest = 0.49 * sampleRate;
    return hz < highest ? hz : highest;
}

/** The highest factor a slot gain reaches, modulated or not: +12 dB. */
inline float maxSlotGainFactor() noexcept
{
    return juce::Decibels::decibelsToGain (FxModuleParameters::maxGainDb);
}

/** The destination's modulation for this block, or null when it is not modulated or its buffer
    does not cover numSamples. */
inline const float* modulationBlock (const RyxModulationDestination& destination, int numSamples) noexcept
{
    const auto& buffer = destination.modulationBuffer;
    if (!destination.isModulated() || buffer.getNumChannels() < 1 || buffer.getNumSamples() < numSamples)
        return nullptr;
    return buffer.getReadPointer (0);
}

/** Relabels the control as the prefix of its label (up to the third character after the first
    "FX", any case), " - " and text: Insert Fx 1 - Num Poles. An unchanged label posts nothing. */
void setFxControlName (FloatParameterMod* control, const juce::String& text);

/** Gives all eight controls of a slot their neutral labels, Insert Fx 1 - CTRL 1 and so on. */
void resetFxControlNames (FxModuleParameters& record);

/** Sets the slot's DryWet value (telling the host) and makes it the default. */
void setDryWet (FxModuleParameters& record, float normalisedMix);

/** Applies a slot gain control to channels 0 and 1 of buffer over numSamples: one factor while
    steady and unmodulated, otherwise the smoothed factor plus the modulation, per sample, through
    gainCurve (at least numSamples long). The modulation adds to the factor; the sum stays within
    silence and the control's +12 dB. */
void applyGain (FloatParameterMod& gain, ParameterSmoother& smoother, juce::AudioBuffer<float>& buffer,
                float* gainCurve, int numSamples) noexcept;

/** Blends a wet copy into buffer (channels 0 and 1) by the slot's dry/wet, out = (1 - w) dry +
    w wet: w is the control smoothed plus its modulation, limited to 0 .. 1, written to gainCurve
    (at least numSamples long). The wet copy is overwritten. */
void blendDryWet (FloatParameterMod& dryWet, ParameterSmoother& smoother, juce::AudioBuffer<float>& buffer,
                  juce::AudioBuffer<float>& wet, float* gainCurve, int numSamples) noexcept;

/** Writes numSamples plain values of a control: its normalised value smoothed, plus its
    modulation, limited to 0 .. 1 and mapped through range. */
void renderSmoothedParameter (FloatParameterMod& control, ParameterSmoother& smoother, float* out,
                              int numSamples, const juce::NormalisableRange<float>& range) noexcept;
} // namespace FxUnitHelpers
