#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** Turns one frame (a single waveform cycle) into the band-limited copies that the wavetable
    engine reads: copy c keeps the harmonics up to 1102 / 2^(c / 4), four copies per octave, so
    the engine can play any pitch without aliasing by choosing a copy. Also makes the hard-sync
    window. Keeps its FFT workspace between frames of equal length. Used on a wavetable's loading
    threads, one builder a thread. */
class WavetableFrameBuilder
{
public:
    static constexpr int numCopies = 42;

    WavetableFrameBuilder();
    ~WavetableFrameBuilder();

    /** Makes FFTW's planner take its own lock for every caller in the process: tables build on
        several threads at once, and a host may plan its own transforms through the same library
        on its threads, which no lock of ours would order. Called once an instance is made, before
        any table builds; later calls do nothing. */
    static void makePlannerThreadSafe();

    /** The highest FFT bin that copy `copy` keeps. */
    static int highestBinKept (int copy) noexcept;

    /** Fills frameLength + 1 values: a quarter-sine rise over the first quarter, 1.0, a falling
        quarter over the last quarter; the last value repeats the first. All 1.0 below 4 samples. */
    static void fillWindow (float* window, int frameLength) noexcept;

    /** Writes the copies of a frame of frameLength samples into dest, copy c at
        c * (frameLength + 1), each followed by its own first value. Returns false when shouldStop
        answers true before a copy, or when FFTW gave no plan; dest is then only partly written. */
    bool buildCopies (const float* frame, int frameLength, float* dest,
                      const std::function<bool()>& shouldStop);

private:
    /** The real FFT of one size with its buffers. */
    class Transform;

    void prepare (int frameLength);

    std::unique_ptr<Transform> transform;

    JUCE_DECLARE_NON_COPYABLE (WavetableFrameBuilder)
};
