/*
 * Shared effect-unit helpers. Relabelling a slot's controls and setting its starting mix run on
 * the message thread. The three audio routines each set the smoother's target from the control and
 * take a single-value shortcut when nothing ramps or is modulated. Otherwise they render per
 * sample into the caller's scratch array.
 */
#include "fx/FxUnitHelpers.h"

#include "platform/VectorOps.h"

namespace FxUnitHelpers
{
void setFxControlName (FloatParameterMod* control, const juce::String& text)
{
    if (control == nullptr)
        return;

    // Without "FX" the index is -1 and the prefix its first three characters.
    const auto& label = control->displayName;
    // Keeps four characters from the start of "FX": in "Insert Fx 1 - CTRL 3" the match is at 7,
    // so the prefix is "Insert Fx 1" and the new label "Insert Fx 1 - " plus text.
    const auto prefix = label.substring (0, label.indexOfIgnoreCase ("FX") + 4);
    control->setDisplayName (prefix + " - " + text);
}

void resetFxControlNames (FxModuleParameters& record)
{
    // Numbering starts at 1; a null entry is passed on and left alone by setFxControlName.
    for (size_t n = 0; n < record.ctrl.size(); ++n)
        setFxControlName (record.ctrl[n], "CTRL " + juce::String ((int) n + 1));
}

void setDryWet (FxModuleParameters& record, float normalisedMix)
{
    if (record.dryWet == nullptr)
        return;
    record.dryWet->setValueNotifyingHost (normalisedMix);
    record.dryWet->setDefaultValue (normalisedMix);
}

void applyGain (FloatParameterMod& gain, ParameterSmoother& smoother, juce::AudioBuffer<float>& buffer,
                float* gainCurve, int numSamples) noexcept
{
    const float factor = slotGain (gain);
    smoother.setTarget (factor);
    const float* modulation = modulationBlock (gain, numSamples);
    const int channels = juce::jmin (2, buffer.getNumChannels());

    // Steady and unmodulated: one factor for every channel of the buffer and gainCurve untouched;
    // exactly 1 leaves the samples as they are and exactly 0 clears the buffer.
    if (!smoother.isRamping() && modulation == nullptr)
    {
        if (factor == 1.0f)
            return;
        if (factor == 0.0f)
        {
            buffer.clear();
            return;
        }
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            VectorOps::scale (buffer.getWritePointer (c), factor, numSamples);
        return;
    }

    smoother.render (gainCurve, numSamples);
    if (modulation != nullptr)
    {
        VectorOps::add (gainCurve, modulation, numSamples); // added to the factor
        // The modulation is in factor units, so a smoothed 0.5 plus 0.8 gives 1.3, then kept
        // between silence and the +12 dB factor.
        VectorOps::clip (gainCurve, gainCurve, 0.0f, maxSlotGainFactor(), numSamples);
    }
    for (int c = 0; c < channels; ++c)
        VectorOps::multiply (buffer.getWritePointer (c), gainCurve, numSamples);
}

void blendDryWet (FloatParameterMod& dryWet, ParameterSmoother& smoother, juce::AudioBuffer<float>& buffer,
                  juce::AudioBuffer<float>& wet, float* gainCurve, int numSamples) noexcept
{
    smoother.setTarget (controlValue (dryWet));
    smoother.render (gainCurve, numSamples);
    if (const float* modulation = modulationBlock (dryWet, numSamples))
    {
        VectorOps::add (gainCurve, modulation, numSamples);
        VectorOps::clip (gainCurve, gainCurve, 0.0f, 1.0f, numSamples);
    }
    for (int c = 0; c < 2; ++c)
    {
        float* out = buffer.getWritePointer (c);
        float* w = wet.getWritePointer (c);
        // w becomes wet minus dry, scaled by the mix and added to dry: dry + g (wet - dry). With g
        // 0.25, dry 1 and wet 0 this gives 0.75. Both buffers need at least two channels.
        VectorOps::subtract (w, out, numSamples);
        VectorOps::multiply (w, gainCurve, numSamples);
        VectorOps::add (out, w, numSamples);
    }
}

void renderSmoothedParameter (FloatParameterMod& control, ParameterSmoother& smoother, float* out,
                              int numSamples, const juce::NormalisableRange<float>& range) noexcept
{
    const float value = control.getValue();
    smoother.setTarget (value);
    const float* modulation = modulationBlock (control, numSamples);

    if (!smoother.isRamping() && modulation == nullptr)
    {
        // Smoothing and modulation work on the normalised value; only the final values pass
        // through range.
        VectorOps::fill (out, range.convertFrom0to1 (value), numSamples);
        return;
    }

    smoother.render (out, numSamples);
    if (modulation != nullptr)
        VectorOps::add (out, modulation, numSamples);
    VectorOps::clip (out, out, 0.0f, 1.0f, numSamples);
    for (int i = 0; i < numSamples; ++i)
        out[i] = range.convertFrom0to1 (out[i]);
}
} // namespace FxUnitHelpers
