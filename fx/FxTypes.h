#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** An effect type: the index of its name in fxTypeNames, the number a slot stores and the state
    saves. 0 and 17 build no unit. */
using FxType = int;

namespace FxTypes
{
enum : FxType
{
    none = 0,
    chorus = 1,
    phaser = 2,
    hall = 3,
    delay = 4,
    pingPong = 5,
    plate = 6,
    firstDistortion = 7, // WShaper; the distortion models run up to Brassify
    lastDistortion = 15,
    comp = 16,
    unnamed = 17,
    expander = 18,
    hallmaker = 19,
    limiter = 20,
    multiLimiter = 21,
    multiComp = 22,
    volumeShaper = 23,
    ensemble = 24,
    disperser = 25,
    convolution = 26,
    dualDelay = 27,
    numTypes = 28
};
} // namespace FxTypes

/** The effect menu's names, indexed by type. */
inline constexpr std::array<const char*, FxTypes::numTypes> fxTypeNames{
    "None",       "Chorus",      "Phaser",   "Hall",       "Delay",     "Ping-Pong",   "Plate",
    "WShaper",    "CShaper",     "RingMod",  "BitCrusher", "TubeDrive", "HighGain",    "Clipper",
    "TapeV1",     "Brassify",    "Comp",     "",           "ZedOru",    "Hallmaker",   "Limiter",
    "Multi Lim.", "Multi Comp.", "ZizaRere", "Ensemble",   "Swirlwarp", "Convolution", "Dual Delay"};

/** The menu name of a type; empty outside the table. */
inline juce::String getFxTypeName (FxType type)
{
    return (unsigned) type < (unsigned) fxTypeNames.size() ? juce::String (fxTypeNames[(size_t) type])
                                                           : juce::String();
}
