#pragma once

#include "core/BoolParameter.h"
#include "core/DecibelsParameterMod.h"
#include "core/DegreesParameterMod.h"
#include "core/FloatParameterMod.h"
#include "core/IntParameter.h"
#include "core/PanParameterMod.h"

#include <array>

// Non-owning records of one section instance's parameters, filled once by that section's creator
// while the processor is built. Voices, panels and the block reach the parameters through them
// and never look a parameter up by its ID. The processor's parameter list owns the parameters.

/** The fifteen mixer-channel parameters that start every oscillator's record. */
struct OscMixerParameters
{
    BoolParameter* solo = nullptr;
    BoolParameter* mute = nullptr;
    PanParameterMod* pan = nullptr;
    FloatParameterMod* oscGain = nullptr;
    FloatParameterMod* oscGainEnv = nullptr;
    FloatParameterMod* filter = nullptr;
    BoolParameter* filterBypass = nullptr;
    IntParameter* octave = nullptr;
    IntParameter* semi = nullptr;
    IntParameter* fine = nullptr;
    FloatParameterMod* velocity = nullptr;
    FloatParameterMod* keyTrack = nullptr;
    FloatParameterMod* pitchCoarse = nullptr;
    FloatParameterMod* pitchFine = nullptr;
    BoolParameter* retrig = nullptr;

    /** The fifteen in their order. */
    std::array<PluginParameter*, 15> channel() const
    {
        return {solo, mute, pan,      oscGain,  oscGainEnv,  filter,    filterBypass, octave,
                semi, fine, velocity, keyTrack, pitchCoarse, pitchFine, retrig};
    }
};

/** A wavetable oscillator: its mixer channel, then its own fourteen (sync is stored before
    pulseWidth, though pulseWidth is created first). */
struct OscParameters : OscMixerParameters
{
    FloatParameterMod* morph = nullptr;
    FloatParameterMod* phase = nullptr;
    FloatParameterMod* sync = nullptr;
    FloatParameterMod* pulseWidth = nullptr;
    FloatParameterMod* FMamount = nullptr;
    IntParameter* FMsource = nullptr;
    IntParameter* fmFilter = nullptr;
    IntParameter* numVoices = nullptr;
    FloatParameterMod* detune = nullptr;
    FloatParameterMod* shape = nullptr;
    IntParameter* subType = nullptr;
    FloatParameterMod* sub = nullptr;
    FloatParameterMod* width = nullptr;
    FloatParameterMod* morphVelocity = nullptr;

    /** The oscillator's own fourteen, after its channel, in their order. */
    std::array<PluginParameter*, 14> own() const
    {
        return {morph,     phase,  sync,  pulseWidth, FMamount, FMsource, fmFilter,
                numVoices, detune, shape, subType,    sub,      width,    morphVelocity};
    }
};

/** A sampler oscillator: its mixer channel, then its own seven. */
struct SamplerParameters : OscMixerParameters
{
    FloatParameterMod* hiPass = nullptr;
    FloatParameterMod* start = nullptr;
    FloatParameterMod* end = nullptr;
    FloatParameterMod* loopStart = nullptr;
    FloatParameterMod* xFade = nullptr;
    BoolParameter* reverse = nullptr;
    BoolParameter* loop = nullptr;

    /** The sampler's own seven, after its channel, in their order. */
    std::array<PluginParameter*, 7> own() const
    {
        return {hiPass, start, end, loopStart, xFade, reverse, loop};
    }
};

/** One voice filter. */
struct FilterParameters
{
    IntParameter* type = nullptr;
    FloatParameterMod* freq = nullptr;
    FloatParameterMod* res = nullptr;
    FloatParameterMod* drive = nullptr;
    FloatParameterMod* env = nullptr;
    FloatParameter* velocity = nullptr;
    FloatParameter* keyTrack = nullptr;
};

/** One LFO (delay is created second but stored sixth). */
struct LfoParameters
{
    IntParameter* type = nullptr;
    FloatParameterMod* rate = nullptr;
    IntParameter* syncRate = nullptr;
    FloatParameterMod* depth = nullptr;
    DegreesParameterMod* phase = nullptr;
    FloatParameterMod* delay = nullptr;
    FloatParameter* sym = nullptr;
    BoolParameter* loop = nullptr;
    BoolParameter* retrig = nullptr;
    BoolParameter* sync = nullptr;
};

/** One envelope; amount stays null for the amplitude and filter envelopes. */
struct EnvelopeParameters
{
    IntParameter* style = nullptr;
    FloatParameterMod* attack = nullptr;
    FloatParameterMod* decay = nullptr;
    FloatParameterMod* release = nullptr;
    DecibelsParameterMod* sustain = nullptr;
    FloatParameterMod* curve = nullptr;
    FloatParameterMod* amount = nullptr;
    FloatParameterMod* velocity = nullptr;
};

/** One graphical envelope's settings (its nodes live in the G-Env object of the same index). */
struct GEnvParameters
{
    FloatParameterMod* amount = nullptr;
    FloatParameterMod* rate = nullptr;
    IntParameter* syncRate = nullptr;
    DegreesParameterMod* phase = nullptr;
    BoolParameter* loop = nullptr;
    BoolParameter* retrig = nullptr;
    BoolParameter* sync = nullptr;
};
