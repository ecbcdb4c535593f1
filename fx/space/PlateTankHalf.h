#pragma once

#include "fx/space/AllPassFilter.h"
#include "fx/space/NestedAllPass2.h"
#include "fx/space/NestedAllPass3.h"
#include "fx/space/ReverbDelayLine.h"
#include "fx/space/SvfShelf.h"

/** One half of the plate reverb's figure-eight tank: damping shelves, two lossy all-passes, four
    delay lines, a two-stage and a three-stage nested all-pass (the latter's innermost read moved
    by the LFO). Lengths are given at 44.1 kHz and scaled by the rate; the nested lengths also
    follow the size. prepare() allocates; the rest runs on the audio thread. */
class PlateTankHalf
{
public:
    /** The constants that tell the two halves apart. */
    struct Layout
    {
        int delays[4]; // delay1 .. delay4 at 44.1 kHz
        int nested2Inner, nested2Outer; // the outer one fixed at every rate and size
        float nested2InnerCoefficient, nested2OuterCoefficient;
        int nested3Inner, nested3Middle, nested3Outer, nested3Depth; // the depth fixed
        float nested3OuterCoefficient;
    };

    static const Layout left, right;

    explicit PlateTankHalf (const Layout& layoutToUse) : layout (layoutToUse) {}

    /** Sizes and clears every line and section for the rate; the filter states are cleared, the
        nested delays keep theirs until setSize. */
    void prepare (double sampleRate);
    /** Zeros every line, section and filter state in place; delays and coefficients stay. Audio
        thread, no allocation. */
    void clear() noexcept;

    /** The nested delays for the size factor s (0.5 .. 2): nearest (s length r). Enables the
        nested structures. */
    void setSize (float size, double rateRatio) noexcept;

    /** One sample through the half; modulation moves the nested read (-1 .. 1). */
    inline float process (float x, float modulation) noexcept
    {
        x = lowShelf.processSample (highShelf.processSample (x));
        x = allPass1.processSample (x);
        x = delay1.process (x);
        x = allPass2.processSample (x);
        x = delay2.process (x);
        x = nested2.process (x);
        x = delay3.process (x);
        x = nested3.process (x, modulation);
        return delay4.process (x);
    }

    SvfShelf lowShelf, highShelf;
    AllPassFilter allPass1, allPass2;
    ReverbDelayLine delay1, delay2, delay3, delay4;
    NestedAllPass2 nested2;
    NestedAllPass3 nested3;

private:
    const Layout& layout;
};
