#pragma once

#include "core/SimdFloat4.h"
#include "synth/filters/SynthFilter.h"

#include <array>

/** The four lanes of the filters' two-channel loops: lanes 0 and 1 are one voice's left and right
    models and samples, lanes 2 and 3 a second voice's (twoVoices) or idle. Idle lanes start from
    0 and take the first voice's coefficients; nothing of theirs is stored. */
template <typename Model, bool twoVoices>
class FilterLanes
{
public:
    using V = SimdFloat4;

    FilterLanes (Model& left, SynthFilter& right, float* leftSamples, float* rightSamples,
                 const SynthFilter::SecondPair* second) noexcept
        : models{&left, &static_cast<Model&> (right), &left, &left}, samples{leftSamples, rightSamples}
    {
        if constexpr (twoVoices)
        {
            models[2] = &static_cast<Model&> (second->left);
            models[3] = &static_cast<Model&> (second->right);
            samples[2] = second->leftSamples;
            samples[3] = second->rightSamples;
        }
    }

    /** The first voice's right model. */
    Model& right() const noexcept { return *models[1]; }

    /** A state variable of each lane's model. */
    V state (float Model::*member) const noexcept
    {
        return V::set (models[0]->*member, models[1]->*member, twoVoices ? models[2]->*member : 0.0f,
                       twoVoices ? models[3]->*member : 0.0f);
    }

    /** A coefficient: each voice's left model computes it for both of its channels. */
    V coefficient (float Model::*member) const noexcept
    {
        const auto first = models[0]->*member, second = models[2]->*member;
        return V::set (first, first, second, second);
    }

    void store (V value, float Model::*member) const noexcept
    {
        alignas (16) float lanes[4];
        value.store (lanes);
        for (int l = 0; l < (twoVoices ? 4 : 2); ++l)
            models[(size_t) l]->*member = lanes[l];
    }

    V input (int i) const noexcept
    {
        return V::set (samples[0][i], samples[1][i], twoVoices ? samples[2][i] : 0.0f,
                       twoVoices ? samples[3][i] : 0.0f);
    }

    void output (int i, V value) const noexcept
    {
        alignas (16) float lanes[4];
        value.store (lanes);
        for (int l = 0; l < (twoVoices ? 4 : 2); ++l)
            samples[(size_t) l][i] = lanes[l];
    }

    /** Every channel's samples, for block-wise work after the loop. */
    template <typename Fn>
    void forEachChannel (Fn&& fn) const
    {
        for (int l = 0; l < (twoVoices ? 4 : 2); ++l)
            fn (samples[(size_t) l]);
    }

private:
    std::array<Model*, 4> models;
    std::array<float*, 4> samples{};
};

/** Calls body (lanes) with the lanes for one voice's pair, or for a second voice's too: the
    choice is made once here so each model's loop is compiled for both. */
template <typename Model, typename Body>
void withFilterLanes (Model& left, SynthFilter& right, float* leftSamples, float* rightSamples,
                      const SynthFilter::SecondPair* second, Body&& body)
{
    if (second != nullptr)
        body (FilterLanes<Model, true> (left, right, leftSamples, rightSamples, second));
    else
        body (FilterLanes<Model, false> (left, right, leftSamples, rightSamples, nullptr));
}
