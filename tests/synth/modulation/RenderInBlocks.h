#pragma once

#include "core/RyxModulationSource.h"

#include <algorithm>
#include <vector>

/** The next numSamples values of a source, rendered in blocks as the matrix would ask for them. */
inline std::vector<float> renderInBlocks (RyxModulationSource& source, int numSamples, int blockSize = 512)
{
    std::vector<float> out ((size_t) numSamples);
    for (int done = 0; done < numSamples; done += blockSize)
        source.renderBlock (out.data(), done, std::min (blockSize, numSamples - done));
    return out;
}
