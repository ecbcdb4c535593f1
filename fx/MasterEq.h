#pragma once

#include "core/BoolParameter.h"
#include "core/FloatParameterMod.h"
#include "core/ParameterSmoother.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <array>

/** One channel of one equaliser band: a transposed direct-form-II biquad (a0 = 1) with its
    state. The spin lock guards coefficient writes against the block-wise filtering. */
struct EqBiquad
{
    juce::SpinLock lock;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;
    bool hasCoefficients = false;

    /** One step of the filter. */
    inline float processSample (float x) noexcept
    {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    /** A whole channel in place, with the state in locals (the samples could otherwise alias it)
        and written back at the end. */
    void processBlock (float* samples, int numSamples) noexcept
    {
        EqBiquad local;
        local.b0 = b0, local.b1 = b1, local.b2 = b2, local.a1 = a1, local.a2 = a2;
        local.z1 = z1, local.z2 = z2;
        for (int k = 0; k < numSamples; ++k)
            samples[k] = local.processSample (samples[k]);
        z1 = local.z1;
        z2 = local.z2;
    }
};

/** The equaliser editor's handle on the band parameters. */
struct EqBandParameters
{
    juce::UndoManager* undoManager = nullptr;
    std::array<FloatParameterMod*, 4> q{}, frequency{}, gain{};
};

/** The chain's four-band master equaliser (band 0 low shelf, 1 and 2 peaking, 3 high shelf):
    its parameters, smoothers and filter state. The chain host fills and owns it and runs process()
    at the end of its block on the audio thread, under the chain lock. */
struct MasterEq
{
    /** Sets every band's targets from its parameters, then filters channels 0 and 1 of buffer
        band after band: per sample while a band ramps or is modulated, otherwise with one
        coefficient update per block. Bypassed bands are skipped. */
    void process (juce::AudioBuffer<float>& buffer);

    /** Advances the band's smoothers one step, adds their modulation at sampleIndex and stores the
        band's cookbook biquad into both channel filters (under their spin locks). */
    void updateBand (int band, int sampleIndex);

    /** The editor's writes of one band's gain (given linear, stored in dB), frequency (Hz) or Q:
        one undoable edit each when an undo manager is set, else a plain host notification.
        Message thread; a band outside 0..3 or a value that is not finite writes nothing. */
    void setGain (int band, double linearGain);
    void setFrequency (int band, double frequency);
    void setQ (int band, double q);

    /** The band's display biquad from its current parameters (no smoothing, no modulation). */
    void updateDisplayCoefficients (int band);
    /** The four bands' combined magnitude at frequency in dB, bypassed bands left out. Message
        thread. */
    float getResponseDecibels (float frequency);

    static constexpr int numBands = 4;
    static constexpr float defaultQ = 0.707f;
    static constexpr float defaultFrequencies[numBands] = {50.0f, 200.0f, 1000.0f, 5000.0f};

    float sampleRate = 0.0f;
    EqBandParameters bandParameters;
    std::array<BoolParameter*, numBands> bypass{};
    std::array<ParameterSmoother, numBands> qSmoother, frequencySmoother, gainSmoother;
    /** Each band's bypass as of the last block, for the response display. */
    std::array<bool, numBands> bypassed{};
    EqBiquad filters[numBands][2];
    /** The editor's own coefficients for its response curve; the audio path never touches them. */
    float displayCoefficients[numBands][5]{};

private:
    void writeParameter (FloatParameterMod* parameter, float plainValue);
    float displayRate() const;
};
