#pragma once

#include "fx/space/ModulatedAllPassFilter.h"
#include "fx/space/ReverbDelayLine.h"
#include "fx/space/SineLfo.h"
#include "fx/space/SvfShelf.h"

#include <array>
#include <cmath>

/** The hall reverb's late network: eight modulated all-pass sections fed by the two diffused
    channels and the outputs of eight delay lines, a Hadamard matrix, a low and a high shelf per
    line, and decay gains that lose 60 dB in the reverberation time over each loop's nominal
    length. Four sine LFOs move the sections' reads. prepare() allocates; the rest runs on the
    audio thread. */
class FdnLateNetwork
{
public:
    static constexpr int numLines = 8;

    FdnLateNetwork();

    /** Sizes and clears the lines and sections for the rate; the shelf states, the line outputs
        and the LFO phases carry on. */
    void prepare (double sampleRate);
    /** Zeros the lines, sections, shelf states and line outputs in place; delays, gains, shelf
        corners and LFO phases stay. Audio thread, no allocation. */
    void clear() noexcept;
    /** Line gains, line and section delays for a reverberation time (at least 0.1 s) and a late
        size; the memory is kept. */
    void update (float reverbSeconds, float lateSize) noexcept;
    void setLowShelf (float hz) noexcept;
    void setHighShelf (float hz) noexcept;

    /** One sample: the two diffused inputs in, the two late outputs out. depth scales the LFOs
        and is limited to 0 .. 1. */
    void processSample (float& left, float& right, float depth) noexcept;

    const ReverbDelayLine& getLine (int i) const { return lines[(std::size_t) i]; }
    float getLineGain (int i) const { return gains[(std::size_t) i]; }
    const ModulatedAllPassFilter& getSection (int i) const { return sections[(std::size_t) i]; }
    const SvfShelf& getLowShelf (int i) const { return lowShelves[(std::size_t) i]; }
    const SvfShelf& getHighShelf (int i) const { return highShelves[(std::size_t) i]; }

private:
    std::array<ReverbDelayLine, numLines> lines;
    std::array<float, numLines> gains{}, outputs{};
    std::array<ModulatedAllPassFilter, numLines> sections;
    std::array<SvfShelf, numLines> lowShelves, highShelves;
    std::array<SineLfo, 4> lfos;
    float rate = 44100.0f;
};
