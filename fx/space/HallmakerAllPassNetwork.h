#pragma once

#include "fx/space/AllPassFilter.h"

#include <array>

/** The Hallmaker reverb's diffusion: two series chains of six all-pass sections, one per
    channel, whose delays follow the size and whose coefficients follow the diffusion, each
    slightly less for a longer section. prepare() allocates; the rest runs on the audio thread,
    sample by sample, since size and diffusion may move every sample. */
class HallmakerAllPassNetwork
{
public:
    static constexpr int sectionsPerChain = 6;

    /** A changed rate sizes and clears the sections and reapplies the last size and diffusion;
        the same rate changes nothing. */
    void prepare (double sampleRate);
    double getSampleRate() const noexcept { return sampleRate; }
    /** Zeros every section in place; delays and coefficients stay. Audio thread, no allocation. */
    void clear() noexcept
    {
        for (auto& section : sections)
            section.clear();
    }

    /** Delays nearest (rate / 44100 x length x size), when the size changed or forced. */
    void setSize (bool force, float size) noexcept;
    /** Coefficients d x 10^(-0.02 x delay in seconds), limited to 0 .. 1, when the diffusion
        changed or forced; they keep the delays current at that moment. */
    void setDiffusion (bool force, float diffusion) noexcept;

    /** One sample through both chains; before the first prepare the chains give silence. */
    inline void processSample (float& left, float& right) noexcept
    {
        if (sampleRate <= 0.0)
        {
            left = right = 0.0f;
            return;
        }
        for (int k = 0; k < sectionsPerChain; ++k)
        {
            left = sections[(std::size_t) k].processSample (left);
            right = sections[(std::size_t) (k + sectionsPerChain)].processSample (right);
        }
    }

    const AllPassFilter& getSection (int k) const { return sections[(std::size_t) k]; }

private:
    std::array<AllPassFilter, 2 * sectionsPerChain> sections;
    double sampleRate = 0.0;
    float lastDiffusion = 0.0f;
    float lastSize = 1.0f;
};
