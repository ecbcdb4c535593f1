// Random players at the processor: scripts of keys, pedals, wheels and switches drawn from a fixed
// table of seeds, each checked as a player who let go would (PlayerScriptRunner). A failing seed
// prints the script that reproduces it; tools/ryx.sh fuzz runs the same body on libFuzzer's
// inputs ("player").
#include "PlayerScriptRunner.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>

namespace
{
/** The seeds 1 .. groups x seedsPerGroup, in groups that CTest runs side by side. */
constexpr int numGroups = 4, seedsPerGroup = 8;

class PlayerScripts : public ::testing::TestWithParam<int>
{
};
} // namespace

TEST (PlayerScript, AKeyGoesDownOnlyWhenUpAndTheSameBytesGiveTheSameScript)
{
    for (juce::int64 seed = 1; seed <= numGroups * seedsPerGroup; ++seed)
    {
        const auto script = PlayerScript::fromSeed (seed);
        ASSERT_FALSE (script.blocks.empty()) << seed;
        EXPECT_LE ((int) script.blocks.size(), PlayerScript::maxBlocks) << seed;
        EXPECT_EQ (script.describe ({}, {}), PlayerScript::fromSeed (seed).describe ({}, {})) << seed;

        std::array<std::bitset<128>, PlayerScript::numChannels> down;
        for (const auto& block : script.blocks)
            for (const auto& e : block.events)
            {
                const auto& m = e.message;
                ASSERT_TRUE (juce::isPositiveAndNotGreaterThan (m.getChannel(), PlayerScript::numChannels));
                ASSERT_TRUE (juce::isPositiveAndNotGreaterThan (e.sample, juce::jmax (0, block.length - 1)));
                if (!m.isNoteOnOrOff())
                    continue;
                auto& keys = down[(size_t) m.getChannel() - 1];
                EXPECT_NE (keys.test ((size_t) m.getNoteNumber()), m.isNoteOn())
                    << seed << ": " << PlayerScript::describe (m);
                keys.set ((size_t) m.getNoteNumber(), m.isNoteOn());
            }
    }
}

TEST_P (PlayerScripts, KeepWhatAPlayerExpects)
{
    TempDataRoots roots;
    ASSERT_TRUE (PlayerScriptRunner::writeFactoryContent());
    RyxAudioProcessor processor;
    processor.prepareToPlay (PlayerScriptRunner::sampleRate, PlayerScriptRunner::preparedBlock);
    PlayerScriptRunner runner (processor);

    for (int i = 1; i <= seedsPerGroup; ++i)
    {
        const juce::int64 seed = GetParam() * seedsPerGroup + i;
        const auto script = PlayerScript::fromSeed (seed);
        const auto fault = runner.run (script);
        EXPECT_TRUE (fault.isEmpty()) << "seed " << seed << ": " << fault << "\nscript:\n"
                                      << runner.describe (script);
    }
}

INSTANTIATE_TEST_SUITE_P (Seeds, PlayerScripts, ::testing::Range (0, numGroups));
