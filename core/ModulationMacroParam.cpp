#include "core/ModulationMacroParam.h"

#include "platform/VectorOps.h"

ModulationMacroParam::ModulationMacroParam (const juce::String& parameterID, const juce::String& name,
                                            const juce::String& modulationName,
                                            const juce::String& modulationDisplayName,
                                            const juce::String& unitLabel, bool perVoice, float minimum,
                                            float maximum, float defaultPlain, const juce::String& sourceName,
                                            const juce::String& sourceDisplayName, bool sourceIsGlobal)
    : FloatParameterMod (parameterID, name, modulationName, modulationDisplayName, unitLabel, perVoice,
                         minimum, maximum, defaultPlain),
      RyxModulationSource (sourceName, sourceDisplayName, sourceIsGlobal)
{
    ramp.setCurrentAndTargetValue (0.0f);
}

std::unique_ptr<ModulationMacroParam> ModulationMacroParam::createMacro (int k)
{
    const juce::String text = "Macro " + juce::String (k);
    return std::make_unique<ModulationMacroParam> ("macro" + juce::String (k), text, text, text,
                                                   juce::String(), false, 0.0f, 100.0f, 0.0f, text, text,
                                                   true);
}

void ModulationMacroParam::prepare (double sampleRate, int maximumBlockSize)
{
    RyxModulationSource::prepare (sampleRate, maximumBlockSize);
    ramp.setTargetValue (getValue());
    ramp.reset (sampleRate, rampSeconds); // current = target, no ramp running
}

void ModulationMacroParam::renderBlock (float* output, int startSample, int numSamples)
{
    const float v = getValue();
    if (v != ramp.getTargetValue())
        ramp.setTargetValue (v);

    float* p = output + startSample;
    if (!ramp.isSmoothing())
        VectorOps::fill (p, ramp.getTargetValue(), numSamples);
    else
        for (int i = 0; i < numSamples; ++i)
            p[i] = ramp.getNextValue();

    if (RyxModulationDestination::isModulated())
        VectorOps::add (p, modulationBuffer.getReadPointer (0, startSample), numSamples);
}
