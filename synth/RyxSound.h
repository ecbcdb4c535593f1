#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The synthesiser's one sound. It carries no data: it only tells the framework that every note
    on every channel may start a voice. Shared by reference between the synthesiser and the
    voices that play it. */
class RyxSound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};
