#pragma once

#include "core/SimdFloat4.h"
#include "core/SimdFloat8.h"
#include "synth/filters/SynthFilter.h"

#include <array>

/** The lanes of the filters' two-channel loops in a register of V: voice v's left and right
    models and samples in lanes 2v and 2v + 1, for numVoices voices (one or two in a register of
    four, four in one of eight). Idle lanes start from 0 and take the first voice's coefficients;
    nothing of theirs is stored. Every function is always inlined, so in a loop built for AVX2
    the registers of eight never pass through code built for the baseline. */
template <typename Model, int numVoices, typename V = SimdFloat4>
class FilterLanes
{
public:
    using Vector = V;
    static constexpr int width = V::width;
    static constexpr int used = 2 * numVoices;
    static_assert (used <= width);

    /** voices[0 .. numVoices - 1], each with its models (of type Model), samples and controls. */
    RYX_ALWAYS_INLINE explicit FilterLanes (const SynthFilter::SecondPair* slots) noexcept : voices (slots)
    {
        for (int l = 0; l < width; ++l)
        {
            const auto& voice = slots[l < used ? l / 2 : 0];
            const auto isRight = l < used && l % 2 == 1;
            models[(size_t) l] = &static_cast<Model&> (isRight ? voice.right : voice.left);
            samples[(size_t) l] = l < used ? (isRight ? voice.rightSamples : voice.leftSamples) : nullptr;
        }
    }

    /** The voices, for SynthFilter's block procedure. */
    const SynthFilter::SecondPair* getVoices() const noexcept { return voices; }

    /** A state variable of each lane's model. */
    RYX_ALWAYS_INLINE V state (float Model::*member) const noexcept
    {
        alignas (32) float lanes[(size_t) width];
        for (int l = 0; l < width; ++l)
            lanes[l] = l < used ? models[(size_t) l]->*member : 0.0f;
        return V::load (lanes);
    }

    /** A coefficient: each voice's left model computes it for both of its channels. */
    RYX_ALWAYS_INLINE V coefficient (float Model::*member) const noexcept
    {
        alignas (32) float lanes[(size_t) width];
        for (int l = 0; l < width; ++l)
            lanes[l] = models[(size_t) (l & ~1)]->*member;
        return V::load (lanes);
    }

    RYX_ALWAYS_INLINE void store (const V& value, float Model::*member) const noexcept
    {
        alignas (32) float lanes[(size_t) width];
        value.store (lanes);
        for (int l = 0; l < used; ++l)
            models[(size_t) l]->*member = lanes[l];
    }

    RYX_ALWAYS_INLINE V input (int i) const noexcept
    {
        if constexpr (width == 4)
            return V::set (samples[0][i], samples[1][i], used > 2 ? samples[2][i] : 0.0f,
                           used > 2 ? samples[3][i] : 0.0f);
        else
        {
            static_assert (used == width, "every lane of a register of eight takes a channel");
            return V::gather (samples.data(), i);
        }
    }

    RYX_ALWAYS_INLINE void output (int i, const V& value) const noexcept
    {
        if constexpr (width == 4)
        {
            alignas (16) float lanes[4];
            value.store (lanes);
            for (int l = 0; l < used; ++l)
                samples[(size_t) l][i] = lanes[l];
        }
        else
            value.scatter (samples.data(), i, used);
    }

private:
    const SynthFilter::SecondPair* voices;
    std::array<Model*, (size_t) width> models{};
    std::array<float*, (size_t) width> samples{};
};

/** Calls body (lanes) with the lanes for one voice's pair, or for a second voice's too: the
    choice is made once here so each model's loop is compiled for both. */
template <typename Model, typename Body>
void withFilterLanes (Model& left, SynthFilter& right, float* leftSamples, float* rightSamples,
                      const float* cutoff, const float* resonance, const SynthFilter::SecondPair* second,
                      Body&& body)
{
    const SynthFilter::SecondPair first{left, right, leftSamples, rightSamples, cutoff, resonance};
    const SynthFilter::SecondPair voices[2] = {first, second != nullptr ? *second : first};
    if (second != nullptr)
        body (FilterLanes<Model, 2> (voices));
    else
        body (FilterLanes<Model, 1> (voices));
}
