#pragma once

#include "core/RyxModulationSourceValue.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <functional>

class RyxAudioProcessor;

/** The synthesiser: note handling and voice allocation over the 32 voices that the processor adds
    to it, the oscillator files and the global held-value sources "Mod Wheel" and "Pitch Bend".
    So far it holds what the processor's construction uses; its voices play nothing yet.
    Built and destroyed on the message thread by the processor. */
class RyxSynth : public juce::Synthesiser
{
public:
    static constexpr int numOscillators = 3;

    explicit RyxSynth (RyxAudioProcessor& owner);

    /** Makes path the sub-oscillator file of oscillator 0 to 2: a path that begins with "/" or
        "~" is used as it is, any other below the plug-in's system data folder; an empty path
        clears it. Loading the wave itself arrives with the table code. */
    void loadSubOscWave (int oscillator, const juce::String& path);

    RyxAudioProcessor& processor;

    /** Called after the file of a wavetable, sampler or sub oscillator was set (the processor's
        preset-modified callback). */
    std::function<void()> onOscFileChanged;

    /** The usable factory sub waves, in the order "Square", "Triangle", "Sine"; the "subType"
        value indexes it. Empty until the factory folder is read. */
    juce::StringArray subWaveFiles;
    std::array<juce::File, numOscillators> mainOscsFiles, samplerOscsFiles, subOscsFiles;

    RyxModulationSourceValue modWheelSource{"Mod Wheel", "Mod Wheel", true};
    RyxModulationSourceValue pitchBendSource{"Pitch Bend", "Pitch Bend", true};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxSynth)
};
