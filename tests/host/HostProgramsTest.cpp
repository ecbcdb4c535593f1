#include "HostFixture.h"
#include "support/MessageLoop.h"

namespace
{
constexpr const char* placeholder = "- INIT -";

/** The bank's names as the host lists them: the first program and every one with its own name. */
juce::StringArray listedPrograms (juce::AudioPluginInstance& plugin)
{
    juce::StringArray names;
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        if (i == 0 || plugin.getProgramName (i) != placeholder)
            names.add (plugin.getProgramName (i));
    return names;
}

/** One held note through the current program: a second of it. */
juce::AudioBuffer<float> playNote (juce::AudioPluginInstance& plugin, int blockSize)
{
    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 48, 0.8f), 0);
    note.addEvent (juce::MidiMessage::noteOff (1, 48), 36000);
    return HostedPlugin::render (plugin, note, 48000, blockSize);
}

/** Crossings of zero per second on the left channel: a coarse measure of brightness and pitch. */
double crossingsPerSecond (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    int crossings = 0;
    for (int i = 1; i < audio.getNumSamples(); ++i)
        crossings += (audio.getSample (0, i - 1) < 0.0f) != (audio.getSample (0, i) < 0.0f) ? 1 : 0;
    return crossings * sampleRate / audio.getNumSamples();
}
} // namespace

TEST_F (HostFixture, TheHostListsTheFactoryBankAndSwitchesPrograms)
{
    ASSERT_NO_FATAL_FAILURE (installFactoryContent());

    auto synth = loadPlugin();
    ASSERT_NE (synth, nullptr) << error;
    ASSERT_TRUE (HostedPlugin::waitUntilReady (*synth, HostFixture::readyTimeoutMs));

    // A new instance waits for its first scan: the host reads the bank's names when it creates it.
    ASSERT_NE (synth->getProgramName (1), placeholder);
    EXPECT_EQ (synth->getNumPrograms(), 4096);
    const auto names = listedPrograms (*synth);
    EXPECT_GE (names.size(), 31);
    for (const auto* sound :
         {"- INIT -", "A Beautiful Dread Lead", "Round Sub", "Warm Strings", "Bright Pluck"})
        EXPECT_TRUE (names.contains (sound)) << sound;
    for (int i = 1; i < names.size(); ++i)
        EXPECT_LT (names[i - 1].compareNatural (names[i], false), 0) << "in name order";
    // Switching programs loads the sound: the state names it, and a note sounds different.
    struct Heard
    {
        juce::String presetFile;
        float peak;
        double crossings;
    };
    auto choose = [&] (const char* sound, const juce::String& expectedFile) {
        synth->setCurrentProgram (names.indexOf (sound));
        // The plug-in loads it on its loader thread, through the message loop; its tables follow
        // on their own threads.
        EXPECT_TRUE (runMessageLoopUntil (
            [&] { return stateOf (*synth)->getStringAttribute ("PresetFile") == expectedFile; }, 20000))
            << sound;
        runMessageLoopFor (1000);
        const auto audio = playNote (*synth, blockSize);
        return Heard{stateOf (*synth)->getStringAttribute ("PresetFile"), audio.getMagnitude (0, 0, 48000),
                     crossingsPerSecond (audio, sampleRate)};
    };
    const auto sub = choose ("Round Sub", "Factory/RYX 2 Factory/Basses/Round Sub.SndPr");
    const auto pluck = choose ("Bright Pluck", "Factory/RYX 2 Factory/Plucks/Bright Pluck.SndPr");
    EXPECT_EQ (synth->getCurrentProgram(), names.indexOf ("Bright Pluck"));
    for (const auto& heard : {sub, pluck})
    {
        EXPECT_GT (heard.peak, 0.02f) << heard.presetFile;
        EXPECT_LT (heard.peak, 1.0f) << heard.presetFile;
    }
    // A sine sub against a bright saw pluck.
    EXPECT_GT (pluck.crossings, 2.0 * sub.crossings);
}

TEST_F (HostFixture, AStateSavedWhileAProgramLoadsHoldsOneSoundOrTheOther)
{
    // The host saves its project on its own thread while the loader's thread applies a program:
    // every state it reads is one whole sound, never the new values under the old sound's name.
    ASSERT_NO_FATAL_FAILURE (installFactoryContent());
    auto synth = loadPlugin();
    ASSERT_NE (synth, nullptr) << error;
    ASSERT_TRUE (HostedPlugin::waitUntilReady (*synth, HostFixture::readyTimeoutMs));

    const auto names = listedPrograms (*synth);
    const juce::String files[] = {"Factory/RYX 2 Factory/Basses/Round Sub.SndPr",
                                  "Factory/RYX 2 Factory/Plucks/Bright Pluck.SndPr"};
    const int programs[] = {names.indexOf ("Round Sub"), names.indexOf ("Bright Pluck")};
    std::unique_ptr<juce::XmlElement> settled[2];
    for (int k = 0; k < 2; ++k)
    {
        synth->setCurrentProgram (programs[k]);
        ASSERT_TRUE (runMessageLoopUntil (
            [&] { return stateOf (*synth)->getStringAttribute ("PresetFile") == files[k]; }, 20000));
        runMessageLoopFor (1000);
        settled[k] = stateOf (*synth);
    }

    // The parameter values by which the two sounds differ (the file lists and the "cpu" estimate
    // follow the tables, which arrive on threads of their own after the sound).
    const auto valuesOf = [] (const juce::XmlElement& state) {
        return state.getChildByName ("pluginParameters");
    };
    juce::StringArray differing;
    for (int i = 0; i < valuesOf (*settled[0])->getNumAttributes(); ++i)
    {
        const auto name = valuesOf (*settled[0])->getAttributeName (i);
        if (!juce::StringArray{"cpu", "mainOscsFiles", "samplerOscsFiles", "subOscsFiles"}.contains (name) &&
            valuesOf (*settled[0])->getStringAttribute (name) !=
                valuesOf (*settled[1])->getStringAttribute (name))
            differing.add (name);
    }
    ASSERT_GT (differing.size(), 10);

    int reads = 0, mixed = 0;
    for (int round = 0; round < 6; ++round)
    {
        const int target = round % 2;
        synth->setCurrentProgram (programs[target]);
        EXPECT_TRUE (runMessageLoopUntil (
            [&] {
                const auto state = stateOf (*synth);
                const auto file = state->getStringAttribute ("PresetFile");
                const int named = file == files[0] ? 0 : 1;
                ++reads;
                for (const auto& name : differing)
                    if (valuesOf (*state)->getStringAttribute (name) !=
                        valuesOf (*settled[named])->getStringAttribute (name))
                    {
                        ++mixed;
                        break;
                    }
                return file == files[target];
            },
            20000));
    }
    EXPECT_EQ (mixed, 0) << "of " << reads << " reads";
}
