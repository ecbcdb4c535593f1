#pragma once

#include "plugin/RyxAudioProcessor.h"

#include <cmath>
#include <cstdlib>

/** What every fuzz target shares: the data folders in a temporary home, the message manager, one
    processor prepared at 48 kHz and a chord to play through it after each input. An output that
    is not finite aborts, so libFuzzer keeps the input. */
namespace FuzzHarness
{
inline RyxAudioProcessor& processor()
{
    static const bool homeSet = [] {
        const auto home =
            juce::File::getSpecialLocation (juce::File::tempDirectory)
                .getChildFile ("ryx-fuzz-" + juce::String (juce::Time::getCurrentTime().toMilliseconds()));
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        return true;
    }();
    juce::ignoreUnused (homeSet);
    static juce::ScopedJuceInitialiser_GUI framework;
    static auto* instance = [] {
        auto* p = new RyxAudioProcessor();
        p->prepareToPlay (48000.0, 512);
        return p;
    }();
    return *instance;
}

/** Ten blocks of a chord (sizes 1 to 512); aborts on a sample that is not finite. */
inline void playChord()
{
    auto& p = processor();
    juce::AudioBuffer<float> buffer (2, 512);
    for (int b = 0; b < 10; ++b)
    {
        const int n = 1 + (b * 97) % 512;
        buffer.setSize (2, n, false, false, true);
        juce::MidiBuffer midi;
        if (b == 0)
            for (int note : {48, 55, 64})
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 0);
        if (b == 6)
            for (int note : {48, 55, 64})
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        p.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                if (!std::isfinite (buffer.getSample (ch, i)))
                    std::abort();
    }
    if (p.nonFiniteBlocks.load() != 0)
        std::abort();
}
} // namespace FuzzHarness
