#pragma once

#include <juce_dsp/juce_dsp.h>

#include <functional>
#include <memory>
#include <vector>

/** Turns one frame (a single waveform cycle) into the band-limited copies that the wavetable
    engine reads: copy c keeps the harmonics up to 1102 / 2^(c / 4), four copies per octave, so
    the engine can play any pitch without aliasing by choosing a copy. Also makes the hard-sync
    window. Keeps its FFT workspace between frames of equal length. Used on a wavetable's loading
    thread; not thread-safe. */
class WavetableFrameBuilder
{
public:
    static constexpr int numCopies = 42;

    /** The highest FFT bin that copy `copy` keeps. */
    static int highestBinKept (int copy) noexcept;

    /** Fills frameLength + 1 values: a quarter-sine rise over the first quarter, 1.0, a falling
        quarter over the last quarter; the last value repeats the first. All 1.0 below 4 samples. */
    static void fillWindow (float* window, int frameLength) noexcept;

    /** Writes the copies of a frame of frameLength samples into dest, copy c at
        c * (frameLength + 1), each followed by its own first value. Returns false when shouldStop
        answers true before a copy; dest is then only partly written. */
    bool buildCopies (const float* frame, int frameLength, float* dest,
                      const std::function<bool()>& shouldStop);

private:
    void prepare (int frameLength);

    int fftSize = 0;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> spectrum; // forward transform of the current frame
    std::vector<float> work; // one copy's spectrum, then its samples
};
