// Random players at the processor: scripts of what a DAW sends (keys, pedals, wheels, switches and
// the transport) drawn from a fixed table of seeds, each checked as a player who let go would
// (PlayerScriptRunner). A failing seed prints the script that reproduces it; tools/ryx.sh fuzz
// runs the same body on libFuzzer's inputs ("player").
#include "PlayerScriptRunner.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace
{
/** The seeds 1 .. groups x seedsPerGroup, in groups that CTest runs side by side. */
constexpr int numGroups = 8, seedsPerGroup = 8;

/** The seeds a group plays: its share of the table, or of RYX_PLAYER_SEEDS ("first-last"), which
    sweeps a range of one's choice through the same groups. */
std::vector<juce::int64> seedsOfGroup (int group)
{
    std::vector<juce::int64> seeds;
    const auto range = juce::SystemStats::getEnvironmentVariable ("RYX_PLAYER_SEEDS", {});
    if (range.containsChar ('-'))
    {
        const auto first = range.upToFirstOccurrenceOf ("-", false, false).getLargeIntValue();
        const auto last = range.fromFirstOccurrenceOf ("-", false, false).getLargeIntValue();
        for (auto seed = first + group; seed <= last; seed += numGroups)
            seeds.push_back (seed);
        return seeds;
    }
    for (int i = 1; i <= seedsPerGroup; ++i)
        seeds.push_back (group * seedsPerGroup + i);
    return seeds;
}

class PlayerScripts : public ::testing::TestWithParam<int>
{
};
} // namespace

TEST (PlayerScript, SendsWhatADawSends)
{
    // Over the seed table: every note-off answers an earlier note-on of its key, events lie inside
    // their blocks, blocks inside what the host prepared; and the table plays every shape of what
    // a DAW sends at least once.
    std::map<std::string, int> seen;
    for (juce::int64 seed = 1; seed <= numGroups * seedsPerGroup; ++seed)
    {
        const auto script = PlayerScript::fromSeed (seed);
        ASSERT_FALSE (script.blocks.empty()) << seed;
        EXPECT_LE ((int) script.blocks.size(), PlayerScript::maxBlocks) << seed;
        EXPECT_EQ (script.describe ({}, {}), PlayerScript::fromSeed (seed).describe ({}, {})) << seed;
        ++seen[juce::String (script.sampleRate).toStdString() + " Hz"];

        std::array<std::array<bool, 128>, PlayerScript::numChannels> down{};
        std::array<std::array<int, 128>, PlayerScript::numChannels> open{};
        for (const auto& block : script.blocks)
        {
            ASSERT_TRUE (juce::isPositiveAndNotGreaterThan (block.length, script.maxBlock)) << seed;
            if (block.action != PlayerScript::Action::none)
                ++seen["action " + juce::String ((int) block.action).toStdString()];
            const PlayerScript::Event* previous = nullptr;
            for (const auto& e : block.events)
            {
                const auto& m = e.message;
                ASSERT_TRUE (juce::isPositiveAndNotGreaterThan (m.getChannel(), PlayerScript::numChannels));
                ASSERT_TRUE (juce::isPositiveAndNotGreaterThan (e.sample, juce::jmax (0, block.length - 1)));
                if (m.getChannel() > PlayerScript::busyChannels)
                    ++seen["a channel above the busy ones"];
                if (m.isController())
                    ++seen["cc" + juce::String (m.getControllerNumber()).toStdString()];
                if (m.isProgramChange())
                    ++seen["program change"];
                if (!m.isNoteOnOrOff())
                {
                    previous = nullptr;
                    continue;
                }
                const auto note = (size_t) m.getNoteNumber();
                auto& keyDown = down[(size_t) m.getChannel() - 1][note];
                auto& keyOpen = open[(size_t) m.getChannel() - 1][note];
                if (note <= 1 || note >= 126)
                    ++seen["a note at the range's edge"];
                if (previous != nullptr && previous->sample == e.sample &&
                    previous->message.isNoteOnOrOff() &&
                    previous->message.getNoteNumber() == m.getNoteNumber() &&
                    previous->message.getChannel() == m.getChannel())
                    ++seen[m.isNoteOn() ? "off, on at one sample" : "on, off at one sample"];
                if (m.isNoteOn())
                {
                    if (keyDown)
                        ++seen["struck again while down"];
                    keyDown = true;
                    ++keyOpen;
                }
                else
                {
                    ASSERT_GT (keyOpen, 0)
                        << seed << ": a note-off without a note-on, " << PlayerScript::describe (m);
                    if (!keyDown)
                        ++seen["the late note-off of an overlapping note"];
                    if (m.isNoteOn (true))
                        ++seen["a velocity-0 note-on"];
                    keyDown = false;
                    --keyOpen;
                }
                previous = &e;
            }
        }
        for (size_t c = 0; c < down.size(); ++c)
            for (size_t n = 0; n < 128; ++n)
                if (!down[c][n] && open[c][n] > 0)
                    ++seen["a note-off never sent"];
    }

    std::vector<std::string> shapes{"44100 Hz",
                                    "48000 Hz",
                                    "96000 Hz",
                                    "a channel above the busy ones",
                                    "a note at the range's edge",
                                    "off, on at one sample",
                                    "on, off at one sample",
                                    "struck again while down",
                                    "the late note-off of an overlapping note",
                                    "a velocity-0 note-on",
                                    "a note-off never sent",
                                    "program change",
                                    "cc64",
                                    "cc66",
                                    "cc1",
                                    "cc120",
                                    "cc121",
                                    "cc123",
                                    "cc124",
                                    "cc125",
                                    "cc126",
                                    "cc127"};
    for (int action = 1; action <= (int) PlayerScript::Action::locate; ++action)
        shapes.push_back ("action " + std::to_string (action));
    for (const auto& shape : shapes)
        EXPECT_GT (seen[shape], 0) << shape;
}

TEST_P (PlayerScripts, KeepWhatAPlayerExpects)
{
    TempDataRoots roots;
    ASSERT_TRUE (PlayerScriptRunner::writeFactoryContent());
    RyxAudioProcessor processor;
    PlayerScriptRunner runner (processor);

    for (const auto seed : seedsOfGroup (GetParam()))
    {
        const auto script = PlayerScript::fromSeed (seed);
        const auto fault = runner.run (script);
        EXPECT_TRUE (fault.isEmpty()) << "seed " << seed << ": " << fault << "\nscript:\n"
                                      << runner.describe (script);
    }
}

INSTANTIATE_TEST_SUITE_P (Seeds, PlayerScripts, ::testing::Range (0, numGroups));
