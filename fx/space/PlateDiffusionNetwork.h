#pragma once

#include "fx/space/AllPassFilter.h"

#include <array>

/** The plate reverb's input diffusion: each channel through a chain of six all-pass sections
    whose delays follow twice the size and whose coefficients follow the diffusion. prepare()
    allocates; the rest runs on the audio thread. */
class PlateDiffusionNetwork
{
public:
    static constexpr int sectionCount = 6;

    /** Sizes and clears the sections for the rate, then sets them from the last size and
        diffusion applied. */
    void prepare (double sampleRate);
    /** Zeros every section in place; delays and coefficients stay. Audio thread, no allocation. */
    void clear() noexcept;

    /** Delays for the size factor f (twice the size): floor (ratio f length). Nothing when f is
        unchanged. */
    void setSizeFactor (float factor) noexcept;
    /** Coefficients d times each section's scale, limited to 0 .. 1. Nothing when unchanged. */
    void setDiffusion (float diffusion) noexcept;

    inline void processSample (float& left, float& right) noexcept
    {
        for (int k = 0; k < sectionCount; ++k)
        {
            left = leftSections[(std::size_t) k].processSample (left);
            right = rightSections[(std::size_t) k].processSample (right);
        }
    }

    /** The same as processSample over a whole block, section by section. */
    void processBlock (float* left, float* right, int numSamples) noexcept;

    const AllPassFilter& getSection (int channel, int k) const
    {
        return channel == 0 ? leftSections[(std::size_t) k] : rightSections[(std::size_t) k];
    }

private:
    void applySize() noexcept;
    void applyDiffusion() noexcept;

    std::array<AllPassFilter, sectionCount> leftSections, rightSections;
    double ratio = 1.0;
    float lastDiffusion = 0.0f;
    float lastSizeFactor = 1.0f;
};
