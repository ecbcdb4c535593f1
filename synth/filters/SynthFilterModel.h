#pragma once

#include "synth/filters/SynthFilter.h"

/** The process() that every model shares: the block procedure of SynthFilter around the model's
    own inline step, Derived::processSample (float) → float. A model that needs to act after each
    coefficient refresh defines afterRefresh(), hiding the empty one here. Audio thread. */
template <typename Derived>
class SynthFilterModel : public SynthFilter
{
public:
    using SynthFilter::SynthFilter;

    void process (float* io, const float* cutoffBlock, const float* resonanceBlock, int numSamples) override
    {
        auto& model = static_cast<Derived&> (*this);
        runBlock (
            io, cutoffBlock, resonanceBlock, numSamples,
            [&model] (float x) { return model.processSample (x); }, [&model] { model.afterRefresh(); });
    }

    void afterRefresh() noexcept {}
};
