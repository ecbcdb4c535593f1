#pragma once

#include "core/FloatParameterMod.h"
#include "core/RyxModulationSource.h"

/** A macro knob: a global modulatable parameter that is also a source whose output is the knob
    position (normalised) smoothed over 0.1 s, plus whatever modulates the macro itself. */
class ModulationMacroParam : public FloatParameterMod, public RyxModulationSource
{
public:
    static constexpr double rampSeconds = 0.1;

    ModulationMacroParam (const juce::String& parameterID, const juce::String& parameterName,
                          const juce::String& modulationName, const juce::String& modulationDisplayName,
                          const juce::String& label, bool perVoice, float minimum, float maximum,
                          float defaultPlain, const juce::String& sourceName,
                          const juce::String& sourceDisplayName, bool sourceIsGlobal);

    /** Builds one of the four macro knobs, k = 1..4. */
    static std::unique_ptr<ModulationMacroParam> createMacro (int k);

    void prepare (double sampleRate, int maximumBlockSize) override;
    /** Moves the ramp on by numSamples and writes it, plus the macro's own modulation. */
    void renderBlock (float* output, int startSample, int numSamples) override;
    /** The ramp as renderBlock left it for these samples, plus the macro's own modulation as it
        is now (a voice may have added to it). */
    void renderBlockAgain (float* output, int startSample, int numSamples) override;
    bool isRenderedPerVoice() const override { return true; }

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> ramp;

private:
    void addOwnModulation (float* output, int startSample, int numSamples) const;

    /** The ramp's values of the block last rendered, indexed like the block. */
    juce::AudioBuffer<float> rampValues{1, 1};
};
