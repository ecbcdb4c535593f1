/*
 * Checks that rendering four voices' filters together with renderFour gives exactly the same mix
 * as rendering each voice's filters alone with render. Eight filter sets are made from the
 * fixture's synthesiser. Sets v and v + 4 get the same note, velocity, noise input and filter
 * envelope, so any difference comes from the grouped path. Six blocks run in a row, so state
 * carried from block to block is compared too.
 */
#include "synth/VoiceFilters.h"
#include "synth/VoiceBuffers.h"
#include "tests/synth/SynthTestSupport.h"

#include <random>

using namespace SynthTest;

TEST (VoiceFiltersTest, FourVoicesRenderedTogetherGiveWhatEachGivesAlone)
{
    // Both slots in serial routing with models that run voices side by side, and drive: each
    // voice has its own note (key tracking), velocity, filter envelope and input.
    SynthHarness h;
    auto& slots = h.parameters().filters;
    for (auto [k, type] : {std::pair (0, 2.0f), std::pair (1, 12.0f)})
    {
        auto& slot = slots[(size_t) k];
        setPlain (slot.type, type);
        setPlain (slot.freq, 800.0f);
        setPlain (slot.res, 6.0f);
        setPlain (slot.env, 40.0f);
        setPlain (slot.keyTrack, 100.0f);
        setPlain (slot.velocity, 50.0f);
        setPlain (slot.drive, 30.0f);
    }
    constexpr int n = 96;
    // One render lets the block controls take the new settings before any filter reads them.
    h.render (n); // the block controls take the settings

    // Voice v renders together with three others; voice v + 4 is the same voice alone.
    constexpr float rate = 48000.0f;
    std::vector<std::unique_ptr<VoiceFilters>> filters;
    std::array<VoiceBuffers, 8> buffers;
    for (int v = 0; v < 8; ++v)
    {
        filters.push_back (std::make_unique<VoiceFilters> (h.fixture->synth));
        // v % 4 picks notes 36, 45, 54 and 63 and velocities 0.2, 0.45, 0.7 and 0.95, so v and v +
        // 4 match.
        filters.back()->startNote (36 + 9 * (v % 4), rate);
        filters.back()->setVelocity (0.2f + 0.25f * (float) (v % 4));
        buffers[(size_t) v].ensureSize (n);
    }

    for (int b = 0; b < 6; ++b)
    {
        for (size_t v = 0; v < 8; ++v)
        {
            // The seed depends only on the block and on v % 4, so v and v + 4 get identical noise,
            // and each block gets new noise.
            std::mt19937 rng ((unsigned) (100 * b + (int) v % 4));
            std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
            auto& buffer = buffers[v];
            buffer.mix.clear();
            buffer.filter2Input.clear();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.filter1Input.setSample (ch, i, dist (rng));
            // The decay rate grows with v % 4, and b * n carries time across blocks, so the
            // envelope does not restart each block.
            for (int i = 0; i < n; ++i)
                buffer.filterEnv.setSample (0, i,
                                            std::exp (-0.001f * (float) (v % 4 + 1) * (float) (b * n + i)));
        }

        std::array<VoiceFilters*, 4> together{};
        std::array<VoiceBuffers*, 4> togetherBuffers{};
        for (size_t v = 0; v < 4; ++v)
        {
            together[v] = filters[v].get();
            togetherBuffers[v] = &buffers[v];
            // Both sets take this block's controls before either renders.
            filters[v]->takeControls (buffers[v], 0, n);
            filters[v + 4]->takeControls (buffers[v + 4], 0, n);
            filters[v + 4]->render (buffers[v + 4], n);
        }
        VoiceFilters::renderFour (together, togetherBuffers, n);

        // Exact equality: the grouped path must match the lone one to the bit.
        for (size_t v = 0; v < 4; ++v)
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (buffers[v].mix.getSample (ch, i), buffers[v + 4].mix.getSample (ch, i))
                        << "block " << b << " voice " << v << " channel " << ch << " sample " << i;
    }
}
