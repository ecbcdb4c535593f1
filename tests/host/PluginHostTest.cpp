#include "HostFixture.h"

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

TEST_F (HostFixture, ProcessorParametersAreVisible)
{
    const auto own = ownParameters (*plugin);
    ASSERT_GT (own.size(), 0);
    EXPECT_EQ (own[0]->getName (100), "Osc 1 Solo");

    juce::StringArray names;
    for (auto* p : own)
        names.add (p->getName (100));
    for (const char* expected : { "Osc 1 Volume", "Sampler 6 Retrig", "Macro 4" })
        EXPECT_TRUE (names.contains (expected)) << expected;
}

TEST_F (HostFixture, RendersSilenceWithNotes)
{
    int length = 0;
    const auto events = HostedPlugin::makeDemoPhrase (sampleRate, 120.0, length);
    const auto audio = HostedPlugin::render (*plugin, events, (int) sampleRate, blockSize);
    EXPECT_EQ (audio.getNumChannels(), 2);
    EXPECT_EQ (audio.getMagnitude (0, audio.getNumSamples()), 0.0f);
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
