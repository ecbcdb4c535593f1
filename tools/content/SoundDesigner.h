#pragma once

#include <juce_core/juce_core.h>

class RyxAudioProcessor;

/** Sets up a factory sound on a fresh processor, the way a sound designer would with the
    editor: parameters by ID in their own units, oscillator tables and samples from the factory
    waves, filter types by name, matrix rows and effect slots. A name that does not exist stops
    the content generator (asserted, and reported through isValid), so a sound never silently
    loses a setting. Message thread. */
class SoundDesigner
{
public:
    explicit SoundDesigner (RyxAudioProcessor& processor);

    /** A parameter by its ID, to a value in its own units. */
    SoundDesigner& set (const juce::String& id, float plain);
    /** A wavetable of the factory's "Main Osc" folder (e.g. "Analog/Square.wav") on oscillator 0-2. */
    SoundDesigner& table (int oscillator, const juce::String& relativePath);
    /** A sample of the factory's "Sampler Osc" folder on sampler 0-2. */
    SoundDesigner& sample (int sampler, const juce::String& relativePath);
    /** Filter 0 or 1 by its type name ("Mogy - LP"). */
    SoundDesigner& filter (int index, const juce::String& typeName);
    /** One row of the modulation matrix; depth in the destination's normalised range. */
    SoundDesigner& route (int row, const juce::String& source, const juce::String& destination, float depth);
    /** An effect type in insert slot 0-4, switched on, with its dry/wet in percent. */
    SoundDesigner& insert (int slot, int fxType, float dryWetPercent);
    /** One of the slot's unit's own parameters (e.g. "delay_feeback") in its units, through the
        slot control that carries it. */
    SoundDesigner& effect (int slot, const juce::String& unitParameterId, float plain);

    /** A factory arpeggiator pattern ("Arp Presets/Factory"), loaded into the arpeggiator. */
    SoundDesigner& arpPattern (const juce::String& fileName);

    bool isValid() const { return problems.isEmpty(); }
    /** What the design named that does not exist, one line each. */
    const juce::StringArray& getProblems() const { return problems; }

private:
    void fail (const juce::String& what);

    RyxAudioProcessor& p;
    juce::StringArray problems;
};
