#include "HostFixture.h"
#include "support/MessageLoop.h"

namespace
{
constexpr const char* bank = ".local/share/Virelo Works/RYX 2/Presets/Sound Presets/Factory/RYX 2 Factory/";
// Instances created together in each round, and rounds: a first sound loading late is caught in
// about one load in three, so fifty loads find it.
constexpr int instancesPerRound = 10;
constexpr int rounds = 5;
constexpr int settleMs = 2000;

/** The first factory sound and a second preset, so that a new instance has a first sound to load
    while the host restores its project. */
class FirstSoundHost : public HostFixture
{
protected:
    void prepareHome() override
    {
        const auto source = juce::File (RYX_TEST_DATA_DIR).getChildFile ("presets/first-factory-sound.SndPr");
        const auto first = home.getChildFile (bank).getChildFile ("Leads/A Beautiful Dread Lead.SndPr");
        first.getParentDirectory().createDirectory();
        ASSERT_TRUE (source.copyFileTo (first));

        auto other = juce::parseXML (source);
        ASSERT_NE (other, nullptr);
        other->getChildByName ("pluginParameters")->setAttribute ("outGain", -21.0);
        const auto pad = home.getChildFile (bank).getChildFile ("Pads/Zeta Pad.SndPr");
        pad.getParentDirectory().createDirectory();
        ASSERT_TRUE (other->writeTo (pad));
    }

    /** A project's own sound: the first sound's values moved, and a preset name of its own. */
    std::unique_ptr<juce::XmlElement> projectState()
    {
        auto state = stateOf (*plugin);
        auto* values = state->getChildByName ("pluginParameters");
        values->setAttribute ("outGain", -17.25);
        values->setAttribute ("morphOsc0", 61.5);
        values->setAttribute ("freqFilter0", 4321.0);
        state->setAttribute ("PresetFile", "User/Project Sound.SndPr");
        state->setAttribute ("HasBeenModified", 1);
        return state;
    }

    /** Creates instances, gives each the project state at once, lets them settle and checks
        that each still holds exactly what the settled reference holds. */
    void expectProjectSurvives (bool prepared)
    {
        ASSERT_TRUE (HostedPlugin::waitUntilReady (*plugin, HostFixture::readyTimeoutMs));
        const auto project = projectState();
        setState (*plugin, *project);
        const auto expected = stateOf (*plugin);
        ASSERT_NEAR (expected->getChildByName ("pluginParameters")->getDoubleAttribute ("outGain"), -17.25,
                     1e-3);

        for (int round = 0; round < rounds; ++round)
        {
            std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
            for (int i = 0; i < instancesPerRound; ++i)
            {
                instances.push_back (loadPlugin (prepared));
                ASSERT_NE (instances.back(), nullptr) << error;
                setState (*instances.back(), *project);
            }
            runMessageLoopFor (settleMs);
            for (auto& instance : instances)
            {
                if (!prepared)
                    instance->prepareToPlay (sampleRate, blockSize);
                const auto state = stateOf (*instance);
                EXPECT_TRUE (state->isEquivalentTo (expected.get(), false))
                    << "round " << round << ": outGain "
                    << state->getChildByName ("pluginParameters")->getStringAttribute ("outGain")
                    << ", PresetFile " << state->getStringAttribute ("PresetFile");
            }
        }
    }
};
} // namespace

TEST_F (FirstSoundHost, TheProjectStateWinsOverTheFirstSound)
{
    expectProjectSurvives (true);
}

TEST_F (FirstSoundHost, TheProjectStateSetBeforePreparingWins)
{
    expectProjectSurvives (false);
}

TEST_F (FirstSoundHost, AProgramChosenAtOnceWinsOverTheFirstSound)
{
    for (int round = 0; round < rounds; ++round)
    {
        std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
        for (int i = 0; i < instancesPerRound; ++i)
        {
            instances.push_back (loadPlugin());
            ASSERT_NE (instances.back(), nullptr) << error;
            auto& instance = *instances.back();
            int pad = -1;
            for (int p = 0; p < instance.getNumPrograms() && pad < 0; ++p)
                if (instance.getProgramName (p) == "Zeta Pad")
                    pad = p;
            ASSERT_GE (pad, 0);
            instance.setCurrentProgram (pad);
        }
        // The program loads on each instance's loader thread: once all hold it, a first sound
        // loading late has the settling time to show.
        const auto holdThePad = [&] {
            for (auto& instance : instances)
            {
                const auto state = stateOf (*instance);
                if (state == nullptr ||
                    !state->getStringAttribute ("PresetFile").endsWith ("/Zeta Pad.SndPr"))
                    return false;
            }
            return true;
        };
        EXPECT_TRUE (runMessageLoopUntil (holdThePad)) << "round " << round;
        runMessageLoopFor (settleMs);
        for (auto& instance : instances)
        {
            const auto state = stateOf (*instance);
            EXPECT_EQ (state->getStringAttribute ("PresetFile"), "Factory/RYX 2 Factory/Pads/Zeta Pad.SndPr");
            EXPECT_NEAR (state->getChildByName ("pluginParameters")->getDoubleAttribute ("outGain"), -21.0,
                         1e-3);
        }
    }
}
