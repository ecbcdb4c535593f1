#pragma once

#include "fx/space/AllPassFilter.h"

/** An all-pass section whose owner moves its read position: modulationDepth is the offset in
    samples that a modulation value of 1 adds to the delay. The hall reverb reads its late sections
    this way; the plate uses these sections unmodulated. */
class ModulatedAllPassFilter : public AllPassFilter
{
public:
    int modulationDepth = 0;
};
