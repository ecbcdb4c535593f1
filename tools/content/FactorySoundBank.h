#pragma once

#include "SoundDesigner.h"

#include <functional>
#include <vector>

/** One factory sound: where it goes, the header a musician filters by, and its design. */
struct FactorySound
{
    const char* name;
    /** The folder below the factory bank, by kind of sound ("Basses", "Leads", ...). */
    const char* folder;
    const char* category;
    const char* subCategories; // joined with ";"
    const char* genres; // joined with ";"
    std::function<void (SoundDesigner&)> design;
};

/** The factory bank of sounds, written as parameter settings: basses, leads, pads, plucks, keys,
    bells, brass, arpeggios and effects, each on the engine's oscillators, filters, envelopes,
    LFOs and effect slots. Used by FactoryPresets, which writes them. */
class FactorySoundBank
{
public:
    /** Every sound of the bank but the template, the first sound of a new instance first. */
    static std::vector<FactorySound> all();

    /** The settings every bank sound starts from: the master cutoff out of the way (each filter's
        own cutoff decides) and some headroom for chords. */
    static void baseline (SoundDesigner& d);

    // Helpers the designs share: an envelope (times in seconds, sustain in percent), an LFO and
    // the effects (the delay in insert slot 4).
    static void envelope (SoundDesigner& d, const juce::String& name, float attack, float decay,
                          float sustain, float release);
    static void lfo (SoundDesigner& d, int index, int type, float rateHz, float depth);
    static void delay (SoundDesigner& d, int fxType, int division, float feedback, float wet,
                       float lowPassHz);
    /** The hall in the last insert slot, after the delay: its decay time and how much of it. */
    static void hall (SoundDesigner& d, float seconds, float wet);
    /** The chorus in the first insert slot (its default type), mixed in at a rate of its own. */
    static void chorus (SoundDesigner& d, float wet, float rateHz);

private:
    static std::vector<FactorySound> basses();
    static std::vector<FactorySound> leads();
    static std::vector<FactorySound> pads();
    static std::vector<FactorySound> plucksAndKeys();
    static std::vector<FactorySound> effectsAndMore();

    FactorySoundBank() = delete;
};
