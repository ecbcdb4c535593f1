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
    ASSERT_TRUE (
        juce::File (RYX_TEST_DATA_DIR).getChildFile ("presets/first-factory-sound.SndPr").copyFileTo (sound));

    auto withSound = loadPlugin();
    ASSERT_NE (withSound, nullptr) << error;
    ASSERT_TRUE (HostedPlugin::waitUntilReady (*withSound, HostFixture::readyTimeoutMs));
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
    for (const auto& c :
         {Case{"Filter 1 Freq", "1000.00 Hz"}, Case{"Osc 1 Morph", "25.00 %"},
          Case{"Filter 1 Type", "Mogy - HP"}, Case{"Output Gain", "-6.00 dB"}, Case{"Arp BPM", "240.00 "},
          Case{"Macro 1", "40.00 "}, Case{"LFO 1 Loop", "0"}, Case{"Osc 2 Morph", "0.00 %"}})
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

TEST_F (HostFixture, TheDefaultSoundPlaysWithTheFactoryContent)
{
    // The factory content, written below the temporary home before the plug-in is created: a new
    // instance starts with its first factory sound.
    ASSERT_NO_FATAL_FAILURE (installFactoryContent());

    auto withContent = loadPlugin();
    ASSERT_NE (withContent, nullptr) << error;
    ASSERT_TRUE (HostedPlugin::waitUntilReady (*withContent, HostFixture::readyTimeoutMs));
    EXPECT_EQ (stateOf (*withContent)->getStringAttribute ("PresetFile"),
               "Factory/RYX 2 Factory/Leads/A Beautiful Dread Lead.SndPr");

    int length = 0;
    const auto phrase = HostedPlugin::makeDemoPhrase (sampleRate, 120.0, length);
    const auto audio = HostedPlugin::render (*withContent, phrase, length, blockSize);
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (ch, i)));
    const auto heard = audio.getMagnitude (0, length);
    EXPECT_GT (heard, 0.1f);
    EXPECT_LT (heard, 1.0f);
    EXPECT_GT (audio.getRMSLevel (0, 0, (int) sampleRate), 0.03f);
    // The phrase ends with two beats of tail: the notes have ended by its last samples.
    EXPECT_LT (audio.getRMSLevel (0, length - 4800, 4800), 0.1f * audio.getRMSLevel (0, 0, (int) sampleRate));
    // The output guard silenced nothing, and a test host can tell: it sees the guard's silence
    // and nothing else.
    EXPECT_EQ (HostedPlugin::nonFiniteBlockCount (juce::File (RYX_VST3_BUNDLE)), 0);
}

TEST_F (HostFixture, TheWholeStateSurvivesTheHost)
{
    // Every parameter away from its default; stepped ones keep only their steps, so what the
    // processor really holds is read back from the first instance.
    auto own = ownParameters (*plugin);
    for (int i = 0; i < own.size(); ++i)
        own[i]->setValueNotifyingHost (std::fmod (0.37f * (float) (i + 1), 1.0f));
    setState (*plugin, *stateOf (*plugin));
    juce::Array<float> values0;
    for (auto* p : own)
        values0.add (p->getValue());
    EXPECT_NEAR (values0[2], 0.11f, 1e-4); // a continuous one keeps its value

    // And everything that is not a parameter.
    auto document = stateOf (*plugin);
    ASSERT_NE (document, nullptr);
    auto* values = document->getChildByName ("pluginParameters");
    ASSERT_NE (values, nullptr);
    values->setAttribute ("mainOscsFiles",
                          "Waves/Factory/Main Osc/Analog/- Saw -.wav;;Waves/User/Main Osc/Mine.wav");
    values->setAttribute ("samplerOscsFiles", ";Waves/Factory/Sampler Osc/Pluck_C3.wav;");
    values->setAttribute ("customMacroName2", "Grit");
    values->setAttribute ("inserts", "25;0;3;4;1");
    values->setAttribute ("insertsOrder", "4;3;2;1;0");
    values->setAttribute ("sends", "25;0");
    document->setAttribute ("layout", "Night");
    document->replaceChildElement (document->getChildByName ("GEnv1"),
                                   juce::parseXML ("<GEnv1><node x=\"0.0\" y=\"0.0\" c=\"0.0\" s=\"0\"/>"
                                                   "<node x=\"0.25\" y=\"1.0\" c=\"0.5\" s=\"0\"/>"
                                                   "<node x=\"1.0\" y=\"0.0\" c=\"0.0\" s=\"0\"/></GEnv1>")
                                       .release());
    for (const auto* matrix : {"ModMatrix", "MacroMatrix"})
    {
        auto* row = document->getChildByName (matrix)->getChildElement (3);
        row->setAttribute ("source", "Mod Wheel");
        row->setAttribute ("dest", "Macro 2");
        row->setAttribute ("depth", 0.625);
    }

    auto second = loadPlugin();
    ASSERT_NE (second, nullptr);
    setState (*second, *document);
    const auto written = stateOf (*second);
    auto* writtenValues = written->getChildByName ("pluginParameters");
    for (const auto* key :
         {"mainOscsFiles", "samplerOscsFiles", "customMacroName2", "inserts", "insertsOrder", "sends"})
        EXPECT_EQ (writtenValues->getStringAttribute (key), values->getStringAttribute (key)) << key;
    EXPECT_EQ (written->getStringAttribute ("layout"), "Night");
    EXPECT_TRUE (
        written->getChildByName ("GEnv1")->isEquivalentTo (document->getChildByName ("GEnv1"), false));
    for (const auto* matrix : {"ModMatrix", "MacroMatrix"})
        EXPECT_TRUE (
            written->getChildByName (matrix)->isEquivalentTo (document->getChildByName (matrix), false))
            << matrix;

    const auto restored = ownParameters (*second);
    ASSERT_EQ (restored.size(), own.size());
    for (int i = 0; i < own.size(); ++i)
        EXPECT_NEAR (restored[i]->getValue(), values0[i], 1e-4) << own[i]->getName (100);

    // A third instance restores the second's state as it was written.
    auto third = loadPlugin();
    ASSERT_NE (third, nullptr);
    setState (*third, *written);
    auto again = stateOf (*third);
    again->setAttribute ("PresetFile", written->getStringAttribute ("PresetFile"));
    EXPECT_TRUE (again->isEquivalentTo (written.get(), false));
}

TEST_F (HostFixture, AnOlderStateLoadsWithTheDefaults)
{
    const auto fixture =
        juce::parseXML (juce::File (RYX_TEST_DATA_DIR).getChildFile ("states/old-layout-state.xml"));
    ASSERT_NE (fixture, nullptr);
    auto own = ownParameters (*plugin);
    for (auto* p : own)
        p->setValueNotifyingHost (0.75f);
    setState (*plugin, *fixture);

    const auto written = stateOf (*plugin);
    const auto* values = written->getChildByName ("pluginParameters");
    EXPECT_EQ (values->getStringAttribute ("inserts"), "1;2;11;6;2");
    EXPECT_EQ (values->getStringAttribute ("insertsOrder"), "0;1;2;3;4");
    EXPECT_EQ (values->getStringAttribute ("customMacroName1"), "");
    EXPECT_EQ (written->getStringAttribute ("layout"), "");
    EXPECT_DOUBLE_EQ (values->getDoubleAttribute ("morphOsc0"), 40.0);
    EXPECT_DOUBLE_EQ (values->getDoubleAttribute ("outGain"), -6.0);
    for (auto* p : own)
        if (p->getName (100) == "Osc 2 Morph" || p->getName (100) == "Macro 3")
        {
            EXPECT_EQ (p->getValue(), p->getDefaultValue()) << p->getName (100);
        }
}

TEST_F (HostFixture, ReadingAStateEndsTheNotesThatSounded)
{
    ASSERT_NO_FATAL_FAILURE (installFactoryContent());
    auto withContent = loadPlugin();
    ASSERT_NE (withContent, nullptr) << error;
    ASSERT_TRUE (HostedPlugin::waitUntilReady (*withContent, HostFixture::readyTimeoutMs));

    juce::MidiBuffer held;
    held.addEvent (juce::MidiMessage::noteOn (1, 60, 0.9f), 0);
    EXPECT_GT (HostedPlugin::render (*withContent, held, 24000, blockSize).getMagnitude (0, 24000), 0.05f);

    // The same sound again, while the key is still down: no voice sounds on from before.
    setState (*withContent, *stateOf (*withContent));
    const auto after = HostedPlugin::render (*withContent, {}, 24000, blockSize);
    EXPECT_EQ (after.getMagnitude (0, 24000), 0.0f);
}

TEST_F (HostFixture, AHostileStateIsRefusedAndTheSoundPlaysOn)
{
    // An entity that names itself and nesting far past any of ours: the framework's parser
    // recursed on both until the stack overflowed, taking the host with it.
    // clang-format off
    const juce::String hostile[] = {
        R"(<!DOCTYPE r [<!ENTITY a "&xa;">]><RYX2>&a;</RYX2>)",
        "<RYX2>" + juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000) + "</RYX2>",
        "<RYX2 PresetFile=\"" + juce::String::repeatedString ("&#233;", 160000) + "\"><pluginParameters/>",
    };
    // clang-format on
    const auto before = stateOf (*plugin);
    ASSERT_NE (before, nullptr);
    for (const auto& text : hostile)
    {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356); // the framework's binary header around the text
        out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
        out << text;
        out.writeByte (0);
        out.flush();
        ASSERT_TRUE (HostedPlugin::setProcessorStateBytes (*plugin, blob));
        const auto after = stateOf (*plugin);
        ASSERT_NE (after, nullptr);
        EXPECT_TRUE (after->isEquivalentTo (before.get(), false)) << text.substring (0, 40);
    }

    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    notes.addEvent (juce::MidiMessage::noteOff (1, 60), (int) sampleRate / 2);
    const auto rendered = HostedPlugin::render (*plugin, notes, (int) sampleRate, blockSize);
    for (int ch = 0; ch < rendered.getNumChannels(); ++ch)
        for (int i = 0; i < rendered.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (rendered.getSample (ch, i)));
}

TEST_F (HostFixture, AChordReleasedUnderTheHostsBypassEnds)
{
    // The host's bypass is the wrapper's own parameter (a DAW's bypass button), with the id
    // projects saved its state under; the processor's "bypass" stays one of its own parameters.
    auto* hostBypass = plugin->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);
    auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (hostBypass);
    ASSERT_NE (withId, nullptr);
    EXPECT_EQ (withId->getParameterID(), juce::String (0x62797073u)); // 'byps'
    EXPECT_EQ (plugin->getParameters().indexOf (hostBypass), ownParameters (*plugin).size());
    EXPECT_TRUE (ownParameters (*plugin).contains (parameterNamed ("Bypass")));

    ASSERT_NO_FATAL_FAILURE (installFactoryContent());
    auto withContent = loadPlugin();
    ASSERT_NE (withContent, nullptr) << error;
    ASSERT_TRUE (HostedPlugin::waitUntilReady (*withContent, HostFixture::readyTimeoutMs));
    auto& p = *withContent;
    hostBypass = p.getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);

    const auto chord = {48, 55, 60, 64};
    const auto renderBlock = [&] (bool bypassed, juce::MidiBuffer midi = {}) {
        hostBypass->setValue (bypassed ? 1.0f : 0.0f);
        juce::AudioBuffer<float> block (p.getTotalNumOutputChannels(), blockSize);
        p.processBlock (block, midi);
        return block.getRMSLevel (0, 0, blockSize);
    };
    const auto keysUp = [&] (int offset) {
        juce::MidiBuffer midi;
        for (int note : chord)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), offset);
        return midi;
    };

    // Released in play, released under the bypass, released under a bypass the host switches
    // every block: 7 s on, each chord has ended as the first did.
    enum class Release
    {
        inPlay,
        bypassed,
        bypassEveryBlock
    };
    for (const auto release : {Release::inPlay, Release::bypassed, Release::bypassEveryBlock})
    {
        SCOPED_TRACE ((int) release);
        float held = 0.0f;
        juce::MidiBuffer keysDown;
        for (int note : chord)
            keysDown.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        renderBlock (false, keysDown);
        for (int b = 0; b < 40; ++b)
            held = juce::jmax (held, renderBlock (release == Release::bypassEveryBlock && b % 2 == 1));
        ASSERT_GT (held, 0.01f);

        switch (release)
        {
            case Release::inPlay:
                renderBlock (false, keysUp (100));
                break;
            case Release::bypassed:
                renderBlock (true);
                renderBlock (true, keysUp (100));
                for (int b = 0; b < 20; ++b)
                    renderBlock (true);
                break;
            case Release::bypassEveryBlock:
                renderBlock (true, keysUp (100));
                for (int b = 0; b < 20; ++b)
                    renderBlock (b % 2 == 1);
                break;
        }
        float later = 0.0f;
        for (int b = 0; b < (int) (7.5 * sampleRate) / blockSize; ++b)
            later = renderBlock (false);
        EXPECT_LT (later, 0.01f * held);
    }
}
