/*
 * Drives a macro knob as a modulation source. prepare sizes the ramp store and snaps the linear
 * ramp to the knob. renderBlock moves the ramp towards the current normalised value and records
 * what it wrote, and renderBlockAgain replays that record for a second pass over the same samples.
 * Both render paths then add whatever modulation is applied to the macro itself.
 */
#include "core/ModulationMacroParam.h"

#include "platform/VectorOps.h"

ModulationMacroParam::ModulationMacroParam (const juce::String& parameterID,
                                            const juce::String& parameterName,
                                            const juce::String& modulationName,
                                            const juce::String& modulationDisplayName,
                                            const juce::String& unitLabel, bool perVoice, float minimum,
                                            float maximum, float defaultPlain, const juce::String& sourceName,
                                            const juce::String& sourceDisplayName, bool sourceIsGlobal)
    : FloatParameterMod (parameterID, parameterName, modulationName, modulationDisplayName, unitLabel,
                         perVoice, minimum, maximum, defaultPlain),
      RyxModulationSource (sourceName, sourceDisplayName, sourceIsGlobal)
{
    // Starts at 0 until prepare snaps it to the knob's value.
    ramp.setCurrentAndTargetValue (0.0f);
}

std::unique_ptr<ModulationMacroParam> ModulationMacroParam::createMacro (int k)
{
    const juce::String text = "Macro " + juce::String (k);
    // For k = 3 the ID is "macro3" and every name is "Macro 3": plain range 0..100 with default 0,
    // not per voice, and global as a source.
    return std::make_unique<ModulationMacroParam> ("macro" + juce::String (k), text, text, text,
                                                   juce::String(), false, 0.0f, 100.0f, 0.0f, text, text,
                                                   true);
}

void ModulationMacroParam::prepare (double sampleRate, int maximumBlockSize)
{
    RyxModulationSource::prepare (sampleRate, maximumBlockSize);
    if (rampValues.getNumSamples() < maximumBlockSize)
        rampValues.setSize (1, maximumBlockSize, false, true, true);
    ramp.setTargetValue (getValue());
    // reset after setTargetValue leaves the ramp resting on the knob's value, so the first block
    // does not glide up from 0.
    ramp.reset (sampleRate, rampSeconds); // current = target, no ramp running
}

void ModulationMacroParam::renderBlock (float* output, int startSample, int numSamples)
{
    const float v = getValue();
    // A moved knob starts a fresh 0.1 s glide from wherever the ramp stands now.
    if (v != ramp.getTargetValue())
        ramp.setTargetValue (v);

    // Only a host that breaks its block-size promise gets here with a longer block.
    if (rampValues.getNumSamples() < startSample + numSamples)
        rampValues.setSize (1, startSample + numSamples, true, true, true);

    float* p = output + startSample;
    if (!ramp.isSmoothing())
        VectorOps::fill (p, ramp.getTargetValue(), numSamples);
    else
        for (int i = 0; i < numSamples; ++i)
            p[i] = ramp.getNextValue();
    // Stored before the macro's own modulation is added, so renderBlockAgain can replay the bare
    // ramp and add the modulation as it stands at that later time.
    VectorOps::copy (rampValues.getWritePointer (0, startSample), p, numSamples);

    addOwnModulation (output, startSample, numSamples);
}

void ModulationMacroParam::renderBlockAgain (float* output, int startSample, int numSamples)
{
    float* p = output + startSample;
    // Replays the recorded samples without advancing the ramp, so a second pass leaves the next
    // block's glide unchanged.
    if (rampValues.getNumSamples() >= startSample + numSamples)
        VectorOps::copy (p, rampValues.getReadPointer (0, startSample), numSamples);
    else
        VectorOps::fill (p, ramp.getCurrentValue(), numSamples); // never rendered this far

    addOwnModulation (output, startSample, numSamples);
}

void ModulationMacroParam::addOwnModulation (float* output, int startSample, int numSamples) const
{
    // When nothing modulates the macro, the output stays the ramp alone.
    if (RyxModulationDestination::isModulated())
        VectorOps::add (output + startSample, modulationBuffer.getReadPointer (0, startSample), numSamples);
}
