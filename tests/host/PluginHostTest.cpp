#include "HostFixture.h"
#include "support/ParameterTable.h"

TEST_F (HostFixture, Identity)
{
    const auto desc = plugin->getPluginDescription();
    EXPECT_EQ (desc.name, "RYX 2");
    EXPECT_EQ (desc.manufacturerName, "Virelo Works");
    EXPECT_EQ (desc.version, "2.0.99");
    EXPECT_EQ (desc.pluginFormatName, "VST3");
    EXPECT_TRUE (desc.isInstrument);
    EXPECT_EQ (desc.category, "Instrument|Synth");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 2);
}

TEST_F (HostFixture, TheHostSeesTheWholeParameterListInOrder)
{
    const auto expected = readGoldenParameterTable();
    const auto own = ownParameters (*plugin);
    ASSERT_EQ (own.size(), (int) expected.size());

    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.id.toStdString());
        auto* p = own[e.index];
        EXPECT_EQ (p->getName (128), e.name);
        EXPECT_NEAR (p->getDefaultValue(), e.defaultNormalised, 1e-5);
        EXPECT_EQ (p->isAutomatable(), e.automatable);
        for (const auto& [x, text] : e.texts)
            EXPECT_EQ (p->getText (x, 128), text) << "at " << x;
    }

    EXPECT_EQ (plugin->getNumPrograms(), 4096);
    EXPECT_EQ (plugin->getTailLengthSeconds(), 100.0);
}

TEST_F (HostFixture, TheFirstFactorySoundSetsTheDefaults)
{
    const auto sound = home.getChildFile (".local/share/Virelo Works/RYX 2/Presets/Sound Presets/Factory/"
                                          "RYX 2 Factory/Leads/A Beautiful Dread Lead.SndPr");
    sound.getParentDirectory().createDirectory();
    ASSERT_TRUE (juce::File (RYX_TEST_DATA_DIR).getChildFile ("presets/first-factory-sound.SndPr").copyFileTo (sound));

    auto withSound = loadPlugin();
    ASSERT_NE (withSound, nullptr) << error;
    const auto own = ownParameters (*withSound);
    auto byName = [&] (const juce::String& name) -> juce::AudioProcessorParameter& {
        for (auto* p : own)
            if (p->getName (128) == name)
                return *p;
        throw std::runtime_error ("no parameter " + name.toStdString());
    };

    // The stored values, as the host shows the defaults (an out-of-range one is limited).
    struct Case
    {
        const char* name;
        const char* defaultText;
    };
    for (const auto& c : { Case { "Filter 1 Freq", "1000.00 Hz" }, Case { "Osc 1 Morph", "25.00 %" },
                           Case { "Filter 1 Type", "Mogy - HP" }, Case { "Output Gain", "-6.00 dB" },
                           Case { "Arp BPM", "240.00 " }, Case { "Macro 1", "40.00 " }, Case { "LFO 1 Loop", "0" },
                           Case { "Osc 2 Morph", "0.00 %" } })
    {
        auto& p = byName (c.name);
        EXPECT_EQ (p.getText (p.getDefaultValue(), 128), c.defaultText) << c.name;
        EXPECT_NEAR (p.getValue(), p.getDefaultValue(), 1e-6) << c.name;
    }
}

TEST_F (HostFixture, WithoutContentTheDefaultSoundIsSilent)
{
    // No wavetable, no sample and no first sound to name one: no oscillator has anything to play.
    int length = 0;
    const auto events = HostedPlugin::makeDemoPhrase (sampleRate, 120.0, length);
    const auto audio = HostedPlugin::render (*plugin, events, (int) sampleRate, blockSize);
    EXPECT_EQ (audio.getNumChannels(), 2);
    EXPECT_EQ (audio.getMagnitude (0, audio.getNumSamples()), 0.0f);
}

TEST_F (HostFixture, ANoteSoundsWithTheFactoryContent)
{
    // The factory content, and a first sound naming its default wavetable, below the temporary
    // home before the plug-in is created.
    juce::ChildProcess content;
    ASSERT_TRUE (content.start (RYX_CONTENT_TOOL, 0));
    ASSERT_TRUE (content.waitForProcessToFinish (120000));
    ASSERT_EQ (content.getExitCode(), 0u);

    const auto root = home.getChildFile (".local/share/Virelo Works/RYX 2");
    ASSERT_TRUE (root.getChildFile ("Waves/Factory/Main Osc/Analog/- Saw -.wav").existsAsFile());
    const auto sound =
        root.getChildFile ("Presets/Sound Presets/Factory/RYX 2 Factory/Leads/A Beautiful Dread Lead.SndPr");
    ASSERT_TRUE (sound.getParentDirectory().createDirectory());
    ASSERT_TRUE (sound.replaceWithText (
        "<RYX2><pluginParameters mainOscsFiles=\"Waves/Factory/Main Osc/Analog/- Saw -.wav;;\" "
        "oscGainOsc0=\"-6.0\"/></RYX2>"));

    auto withSound = loadPlugin();
    ASSERT_NE (withSound, nullptr) << error;
    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 57, 0.8f), 0);
    note.addEvent (juce::MidiMessage::noteOff (1, 57), 24000);
    const auto audio = HostedPlugin::render (*withSound, note, (int) sampleRate, blockSize);

    const auto heard = audio.getMagnitude (0, 24000);
    EXPECT_GT (heard, 0.1f);
    EXPECT_LT (heard, 2.0f);
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (ch, i)));
    // The release (20 ms) and the effect chain's tails aside, the note has ended a second later.
    EXPECT_LT (audio.getRMSLevel (0, 44000, 4000), 0.5f * audio.getRMSLevel (0, 12000, 4000));
}

TEST_F (HostFixture, StateRoundTrip)
{
    auto own = ownParameters (*plugin);
    for (int i = 0; i < own.size(); ++i)
        own[i]->setValueNotifyingHost (std::fmod (0.37f * (float) (i + 1), 1.0f));

    // Stepped parameters keep only their steps; read back what the processor really holds.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 9u);
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    juce::Array<float> values;
    for (auto* p : own)
        values.add (p->getValue());
    EXPECT_NEAR (values[2], 0.11f, 1e-4); // a continuous one survives unchanged

    auto other = loadPlugin();
    ASSERT_NE (other, nullptr);
    other->setStateInformation (state.getData(), (int) state.getSize());
    auto restored = ownParameters (*other);
    ASSERT_EQ (restored.size(), own.size());
    for (int i = 0; i < own.size(); ++i)
        EXPECT_NEAR (restored[i]->getValue(), values[i], 1e-4) << own[i]->getName (100);
}
