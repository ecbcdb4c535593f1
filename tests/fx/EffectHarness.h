#pragma once

#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "support/AllocationCounter.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"

#include <functional>
#include <map>
#include <ostream>
#include <vector>

/** One effect type that the robustness tests, and the host-level and benchmark tables beside
    them, run. A unit joins by adding its row to effectUnitCases(). */
struct EffectUnitCase
{
    FxType type;
    /** How long the unit rings on at its default settings after a loud signal stops, in
        seconds: after this much silence its output must have fallen below -60 dB. */
    double tailSeconds;
    /** The level (RMS) a unit may sound at by itself at some settings, where a tail need not
        fade: self-oscillating feedback, hiss. 0 for a unit that never sounds alone. */
    float ownSoundLevel = 0.0f;
    /** Its tail can swell again after it starts, as a delay's later echoes do. Away from the
        defaults its tail must then be no louder at its end than the loudest it was before the
        tail's second half (rather than at the tail's start). */
    bool echoes = false;
    /** How long its tail may take to fall below where it started at the far ends of its controls
        (longest size or decay, strongest diffusion), where a dense tail first builds up for a
        while before it fades. 0 when a second shows it fading. */
    double slowestFadeSeconds = 0.0;
};

inline void PrintTo (const EffectUnitCase& c, std::ostream* os)
{
    *os << getFxTypeName (c.type);
}

/** Every effect type the factory builds a unit for, with its tail. */
inline const std::vector<EffectUnitCase>& effectUnitCases()
{
    // clang-format off
    static const std::vector<EffectUnitCase> cases{
        {FxTypes::chorus,    0.3},
        {FxTypes::phaser,    0.3},
        {FxTypes::ensemble,  0.5},
        {FxTypes::disperser, 1.0},
        {FxTypes::comp,      0.3},
        {FxTypes::limiter,   0.3},
        {FxTypes::volumeShaper, 0.1},
        {FxTypes::expander,  0.3},
        {FxTypes::multiComp,    0.3},
        {FxTypes::multiLimiter, 0.3},
        // The nine distortion entries, 7 "WShaper" to 15 "Brassify": strong feedback makes their
        // combs oscillate at the resonance, the tape hisses.
        {7,  0.2, 1.0f}, {8,  0.2, 1.0f}, {9,  0.2, 1.0f}, {10, 0.2, 1.0f}, {11, 0.2, 1.0f},
        {12, 0.2, 1.0f}, {13, 0.2, 1.0f}, {14, 0.2, 1.0f}, {15, 0.2, 1.0f},
        {FxTypes::hall,        4.0},
        {FxTypes::delay,       4.0, 0.0f, true},
        {FxTypes::pingPong,    4.0, 0.0f, true},
        // The plate's tail at decay 1 swells for a second; Hallmaker's at size 2 and diffusion
        // 0.99, lifted by 40 dB of drive, for half a second and then fades over half a minute.
        {FxTypes::plate,       4.5, 0.0f, false, 6.0},
        {FxTypes::hallmaker,   0.5, 0.0f, false, 16.0},
        {FxTypes::convolution, 0.2},
        {FxTypes::dualDelay,   8.0, 0.0f, true},
    };
    // clang-format on
    return cases;
}

/** A unit of one type in the first insert slot of a small chain, switched on and prepared for a
    sample rate and block size, and driven block by block as the audio thread drives the slot:
    the slot lock, the unit, the slot's meters. Renders count the heap allocations made while
    the slot processes. A chain is slow to build (each slot starts a loader thread), so one
    harness serves many cases: use() starts each afresh. */
class EffectHarness
{
public:
    static constexpr int numControls = 3 + FxModuleParameters::numControls;

    EffectHarness() = default;
    EffectHarness (FxType type, double sampleRateToUse, int blockSizeToUse)
    {
        use (type, sampleRateToUse, blockSizeToUse);
    }

    /** A new unit of the type, the slot's controls and modulation back at their defaults. */
    void use (FxType type, double sampleRateToUse, int blockSizeToUse)
    {
        sampleRate = sampleRateToUse;
        blockSize = blockSizeToUse;
        slot().setFxType (FxTypes::none);
        for (int k = 0; k < numControls; ++k)
        {
            auto& c = control (k);
            c.setValue (c.getDefaultValue());
            c.numConnections = 0;
        }
        modulations.clear();
        chain.prepareToPlay (sampleRate, blockSize);
        slot().setFxType (type);
        slot().parameters.active->setValue (1.0f);
    }

    /** Prepares the chain again: the unit restarts, its gains and mix where their controls are. */
    void prepareAgain() { chain.prepareToPlay (sampleRate, blockSize); }

    /** What the processor's output guard does after a block that was not finite. */
    void clearSignalState() { chain.clearSignalState(); }

    FxModule& slot() { return *chain.inserts[0]; }
    PluginProcessor* unit() { return slot().unit.get(); }

    /** The slot's controls: input gain, dry/wet, output gain, then Ctrl 1 to 8. */
    FloatParameterMod& control (int index)
    {
        auto& p = slot().parameters;
        if (index < 3)
            return *std::array<FloatParameterMod*, 3>{p.inputGain, p.dryWet, p.outputGain}[(size_t) index];
        return *p.ctrl[(size_t) index - 3];
    }

    static juce::String controlName (int index)
    {
        static const char* gains[] = {"InputGain", "DryWet", "OutputGain"};
        return index < 3 ? juce::String (gains[index]) : "Ctrl" + juce::String (index - 2);
    }

    /** Gives the control one modulation connection; render() writes amountAt (sample index from
        the start of the render) into its buffer before every block, as the matrix does. */
    void modulate (FloatParameterMod& destination, std::function<float (int)> amountAt)
    {
        destination.numConnections = 1;
        destination.ensureModulationBufferSize (blockSize);
        modulations[&destination] = std::move (amountAt);
    }

    /** Runs input through the slot in blocks of the harness's size (the last one shorter). */
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input)
    {
        juce::AudioBuffer<float> output (2, input.getNumSamples());
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < input.getNumSamples(); start += blockSize)
        {
            const int n = juce::jmin (blockSize, input.getNumSamples() - start);
            block.setSize (2, n, false, false, true);
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, input, c, start, n);
            for (auto& [destination, amountAt] : modulations)
            {
                auto* m = destination->modulationBuffer.getWritePointer (0);
                for (int i = 0; i < n; ++i)
                    m[i] = amountAt (start + i);
            }

            {
                const AllocationCounter::Scope counting;
                slot().process (block, midi);
            }
            for (int c = 0; c < 2; ++c)
                output.copyFrom (c, start, block, c, 0, n);
        }
        return output;
    }

    double sampleRate = 48000.0;
    int blockSize = 256;

private:
    TempDataRoots roots;
    TestProcessor owner;
    RyxFxProcessor chain{owner};
    std::map<RyxModulationDestination*, std::function<float (int)>> modulations;
};
