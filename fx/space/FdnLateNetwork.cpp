#include "fx/space/FdnLateNetwork.h"

#include "fx/FxUnitHelpers.h"

#include <algorithm>

namespace
{
// Loop time T and section time A of each line, in seconds at late size 1.
// clang-format off
constexpr float loopTimes[FdnLateNetwork::numLines] = {0.192303f, 0.210389f, 0.127837f, 0.256891f, 0.184713f, 0.201531f, 0.134134f, 0.265124f};
constexpr float allPassTimes[FdnLateNetwork::numLines] = {0.020346f, 0.024421f, 0.031604f, 0.027333f, 0.022904f, 0.029291f, 0.023458f, 0.019123f};
constexpr double lfoHz[4] = {1.54, 0.88, 1.0, 1.43};
// clang-format on

constexpr double lineSeconds = 0.2, sectionSeconds = 0.035;
constexpr float sectionCoefficient = 0.6f;
constexpr int sectionDepth = 30; // samples of read movement at a modulation of 1
constexpr float matrixScale = 0.35355338f; // 1 / sqrt 8 makes the Hadamard matrix orthonormal
constexpr float shortestReverb = 0.1f;

// The shelves lose 6 dB at their far end, 3 dB at the corner.
constexpr double shelfQ = 0.5, shelfGain = 0.5;
} // namespace

FdnLateNetwork::FdnLateNetwork()
{
    gains.fill (1.0f);
}

void FdnLateNetwork::prepare (double sampleRate)
{
    rate = (float) sampleRate;
    for (int i = 0; i < numLines; ++i)
    {
        lines[(size_t) i].prepare ((int) std::floor (lineSeconds * rate));
        auto& section = sections[(size_t) i];
        section.prepare ((int) std::floor (sectionSeconds * rate));
        section.coefficient = sectionCoefficient;
    }
    for (int k = 0; k < 4; ++k)
        lfos[(size_t) k].setFrequency (lfoHz[k], (double) rate);
}

void FdnLateNetwork::clear() noexcept
{
    for (int i = 0; i < numLines; ++i)
    {
        lines[(size_t) i].clear();
        sections[(size_t) i].clear();
        lowShelves[(size_t) i].reset();
        highShelves[(size_t) i].reset();
    }
    outputs.fill (0.0f);
}

void FdnLateNetwork::update (float reverbSeconds, float lateSize) noexcept
{
    const float rt = std::max (reverbSeconds, shortestReverb);
    for (int i = 0; i < numLines; ++i)
    {
        // The nominal loop s T loses 60 dB in rt seconds.
        gains[(size_t) i] = std::pow (10.0f, (lateSize * loopTimes[i] * -3.0f) / rt) * matrixScale;
        lines[(size_t) i].setDelay ((loopTimes[i] - allPassTimes[i]) * rate * lateSize);
        auto& section = sections[(size_t) i];
        section.setDelay ((int) (rate * allPassTimes[i] * lateSize));
        section.coefficient = sectionCoefficient;
        section.modulationDepth = sectionDepth;
    }
}

void FdnLateNetwork::setLowShelf (float hz) noexcept
{
    // One design for all eight lines; each keeps its own state.
    lowShelves[0].setup (SvfShelf::Kind::low, hz, shelfQ, shelfGain, (double) rate);
    for (auto& s : lowShelves)
        s.takeCoefficients (lowShelves[0]);
}

void FdnLateNetwork::setHighShelf (float hz) noexcept
{
    highShelves[0].setup (SvfShelf::Kind::high, hz, shelfQ, shelfGain, (double) rate);
    for (auto& s : highShelves)
        s.takeCoefficients (highShelves[0]);
}

void FdnLateNetwork::processSample (float& left, float& right, float depth) noexcept
{
    const float d = FxUnitHelpers::clampSafe (depth, 0.0f, 1.0f);
    float m[4];
    for (int k = 0; k < 4; ++k)
        m[k] = d * lfos[(size_t) k].getNextValue();

    // Inputs and read factors of the eight sections; o the line outputs of the last sample.
    const auto& o = outputs;
    float a[numLines];
    a[0] = sections[0].processModulated (left + o[0], 1.0f - m[0]);
    a[1] = sections[1].processModulated (left + o[1], 1.0f + m[0]);
    a[2] = sections[2].processModulated (o[2] - left, 1.0f - m[1]);
    a[3] = sections[3].processModulated (o[3] - left, 1.0f + m[1]);
    a[4] = sections[4].processModulated (right + o[4], 1.0f + m[2]);
    a[5] = sections[5].processModulated (o[5] - right, 1.0f - m[2]);
    a[6] = sections[6].processModulated (right + o[6], 1.0f + m[3]);
    a[7] = sections[7].processModulated (o[7] - right, 1.0f - m[3]);

    // The unscaled Hadamard matrix as three butterfly stages (the 1 / sqrt 8 is in the gains).
    for (int span = 1; span < numLines; span *= 2)
        for (int start = 0; start < numLines; start += 2 * span)
            for (int i = start; i < start + span; ++i)
            {
                const float sum = a[i] + a[i + span], difference = a[i] - a[i + span];
                a[i] = sum;
                a[i + span] = difference;
            }

    for (int i = 0; i < numLines; ++i)
    {
        a[i] = highShelves[(size_t) i].processSample (lowShelves[(size_t) i].processSample (a[i]));
        outputs[(size_t) i] = lines[(size_t) i].process (a[i] * gains[(size_t) i]);
    }

    // Taken after the shelves, before the decay gains.
    left = ((a[0] - a[1]) + a[2]) - a[3];
    right = ((a[4] + a[5]) - a[6]) - a[7];
}
