#pragma once

#include "fx/distortion/Distortion.h"

/** The processing loop every model shares: the coefficient refresh, then per frame the comb read,
    the model's inline step and the comb write with the mix. A model whose channels run apart
    provides

        float processChannel (size_t channel, float x, float delayed)

    and one whose channels share state (a detector, a carrier) provides instead

        Frame processFrame (float left, float right, float delayedLeft, float delayedRight)

    each returning the values the comb lines take. It may hide startCall() (read the per-call
    controls), endCall (numSamples) and wetScale() (a factor between the comb value and the
    output, for models that output something else than they feed back). Audio thread. */
template <typename Derived>
class DistortionModel : public Distortion
{
public:
    struct Frame
    {
        float left, right;
    };

    using Distortion::Distortion;

    void processStereo (float* left, float* right, int numSamples) final
    {
        refreshCoefficientsIfDirty();

        auto& model = static_cast<Derived&> (*this);
        model.startCall();
        const float scale = model.wetScale();
        for (int i = 0; i < numSamples; ++i)
        {
            const int r = nextCombReadIndex();
            const Frame y =
                model.processFrame (left[i], right[i], delayLeft[(size_t) r], delayRight[(size_t) r]);
            writeCombAndMix (left[i], right[i], y.left, y.right, scale);
        }
        model.endCall (juce::jmax (0, numSamples));
    }

    Frame processFrame (float left, float right, float delayedLeft, float delayedRight) noexcept
    {
        auto& model = static_cast<Derived&> (*this);
        return {model.processChannel (0, left, delayedLeft), model.processChannel (1, right, delayedRight)};
    }

    void startCall() noexcept {}
    void endCall (int) noexcept {}
    float wetScale() const noexcept { return 1.0f; }
};
