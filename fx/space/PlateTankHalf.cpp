/*
 * Prepares, clears and resizes one half of the plate tank. prepare gives each delay line a 0.2 s
 * buffer, each lossy all-pass 0.1 s and each nested structure 1 s, and it scales the 44.1 kHz
 * lengths of the Layout by the rate. setSize later sets the size-dependent nested delays and
 * switches the nested structures on; until then nested2 and nested3 put out 0.
 */
#include "fx/space/PlateTankHalf.h"

#include <cmath>

namespace
{
constexpr double referenceRate = 44100.0;
constexpr double delaySeconds = 0.2, allPassSeconds = 0.1, nestedSeconds = 1.0;

// The lossy all-passes: delay at 44.1 kHz, coefficient, gain of the delayed sample.
constexpr int allPass1Length = 239, allPass2Length = 392;
constexpr float allPass1Coefficient = 0.375f, allPass1Gain = 0.844f;
constexpr float allPass2Coefficient = 0.312f, allPass2Gain = 0.906f;
constexpr float nested3InnerCoefficient = 0.25f, nested3MiddleCoefficient = 0.25f;

// At 48 kHz and size 1, the left nested2 inner length 1944 gives nearbyint (2115.9) = 2116.
int nearest (float sizeTimesLength, double rateRatio)
{
    return (int) std::nearbyint ((double) sizeTimesLength * rateRatio); // ties to even
}
} // namespace

// clang-format off
const PlateTankHalf::Layout PlateTankHalf::left{{2, 1055, 344, 1572}, 1944, 612, 0.34f, 0.406f, 750, 816, 1264, 241, 0.41f};
const PlateTankHalf::Layout PlateTankHalf::right{{1, 1460, 500, 16}, 2032, 368, 0.25f, 0.406f, 1452, 521, 1164, 300, 0.406f};
// clang-format on

void PlateTankHalf::prepare (double sampleRate)
{
    const double r = sampleRate / referenceRate;
    ReverbDelayLine* delays[] = {&delay1, &delay2, &delay3, &delay4};
    for (int k = 0; k < 4; ++k)
    {
        delays[k]->prepare ((int) (delaySeconds * sampleRate));
        // Truncated, not rounded: the left delay1 length 2 stays 2 at 48 kHz (2.18).
        delays[k]->setDelay ((float) (int) (layout.delays[k] * r)); // at least 1
    }

    allPass1.prepare ((int) (allPassSeconds * sampleRate));
    allPass1.setDelay ((int) (allPass1Length * r));
    allPass1.coefficient = allPass1Coefficient;
    allPass1.gain = allPass1Gain;
    allPass2.prepare ((int) (allPassSeconds * sampleRate));
    allPass2.setDelay ((int) (allPass2Length * r));
    allPass2.coefficient = allPass2Coefficient;
    allPass2.gain = allPass2Gain;

    highShelf.reset();
    lowShelf.reset();

    // The nested delays are not set here; the nested prepare calls only re-clamp whatever values
    // those delays held to the new length.
    const int nestedLength = (int) (nestedSeconds * sampleRate);
    nested2.prepare (nestedLength, layout.nested2InnerCoefficient, layout.nested2OuterCoefficient);
    nested3.prepare (nestedLength, nested3InnerCoefficient, nested3MiddleCoefficient,
                     layout.nested3OuterCoefficient);
}

void PlateTankHalf::clear() noexcept
{
    lowShelf.reset();
    highShelf.reset();
    allPass1.clear();
    allPass2.clear();
    for (auto* line : {&delay1, &delay2, &delay3, &delay4})
        line->clear();
    nested2.clear();
    nested3.clear();
}

void PlateTankHalf::setSize (float size, double rateRatio) noexcept
{
    // Only the inner nested2 delay follows size and rate; the outer one and the nested3 depth pass
    // through unscaled.
    nested2.setDelays (nearest (size * (float) layout.nested2Inner, rateRatio), layout.nested2Outer);
    nested3.setDelays (nearest (size * (float) layout.nested3Inner, rateRatio),
                       nearest (size * (float) layout.nested3Middle, rateRatio),
                       nearest (size * (float) layout.nested3Outer, rateRatio), layout.nested3Depth);
    nested2.isEnabled = true;
    nested3.isEnabled = true;
}
