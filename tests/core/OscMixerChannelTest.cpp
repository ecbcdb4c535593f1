/*
 * Tests OscMixerChannel::create, which adds a block of parameters to a processor and appends the
 * same parameters, in the same order, to the given array. From the four prefixes it checks the
 * ids, names and modulation names, and it checks the volume mapping and text. It also checks step
 * counts, which parameters the host may automate, and which are always modulated.
 */
#include "core/OscMixerChannel.h"
#include "core/FloatParameterMod.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

namespace
{
// One create call per case: the four prefixes passed in, then the expected first and last ids and
// names and the pan's modulation name.
struct ChannelCase
{
    juce::String namePrefix, idSuffix, modPrefix, modDisplayPrefix;
    const char* firstId;
    const char* lastId;
    const char* firstName;
    const char* lastName;
    const char* panModulationName;
};
} // namespace

TEST (OscMixerChannel, IdsNamesAndOrder)
{
    TempDataRoots roots;
    // The cases show that ids use idSuffix and names use namePrefix. The pan's modulation name
    // uses modPrefix, which is why Sampler 6 has a pan named Sampler 3 Pan.
    const ChannelCase cases[] = {
        {"Osc 3 ", "Osc2", "Osc 3 ", "Osc 3 ", "soloOsc2", "retrigOsc2", "Osc 3 Solo", "Osc 3 Retrig",
         "Osc 3 Pan"},
        {"Sampler 6 ", "SamplerOsc2", "Sampler 3 ", "Sampler 6 ", "soloSamplerOsc2", "retrigSamplerOsc2",
         "Sampler 6 Solo", "Sampler 6 Retrig", "Sampler 3 Pan"},
    };

    for (const auto& c : cases)
    {
        TestProcessor processor;
        const int before = processor.getParameters().size();
        juce::Array<PluginParameter*> block;
        OscMixerChannel::create (processor, block, c.namePrefix, c.idSuffix, c.modPrefix, c.modDisplayPrefix);

        ASSERT_EQ (block.size(), OscMixerChannel::numParameters);
        // Fifteen parameters are added, the same number the array holds, as numParameters.
        ASSERT_EQ (processor.getParameters().size(), before + 15);
        // Each array slot is the very parameter the processor lists at the same position.
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ (processor.getParameters()[before + i], block[i]); // block order = host order

        EXPECT_EQ (block[0]->paramID, c.firstId);
        EXPECT_EQ (block[14]->paramID, c.lastId);
        EXPECT_EQ (block[0]->getName (100), c.firstName);
        EXPECT_EQ (block[14]->getName (100), c.lastName);
        auto* pan = dynamic_cast<FloatParameterMod*> (block[OscMixerChannel::pan]);
        ASSERT_NE (pan, nullptr);
        EXPECT_EQ (pan->RyxModulationDestination::name, c.panModulationName);
        EXPECT_FALSE (pan->isGlobal);
    }
}

TEST (OscMixerChannel, VolumeFlagsAndSteps)
{
    TempDataRoots roots;
    TestProcessor processor;
    juce::Array<PluginParameter*> block;
    OscMixerChannel::create (processor, block, "Osc 1 ", "Osc0", "Osc 1 ", "Osc 1 ");

    auto* volume = block[OscMixerChannel::oscGain];
    // The volume maps normalised 0.5 to -10 dB, and its default reads -10.00 dB. The bottom of the
    // range reads -inf.
    EXPECT_NEAR (volume->convertFrom0to1 (0.5f), -10.0f, 1e-3);
    EXPECT_EQ (volume->getText (0.0f, 100), "-inf");
    EXPECT_EQ (volume->getText (volume->getDefaultValue(), 100), "-10.00 dB");
    // The modulation name says Gain while the display name says Volume.
    EXPECT_EQ (dynamic_cast<FloatParameterMod*> (volume)->RyxModulationDestination::name, "Osc 1 Gain");
    EXPECT_EQ (dynamic_cast<FloatParameterMod*> (volume)->displayName, "Osc 1 Volume");

    // These counts match integer ranges of 15, 199 and 7 values, counted as IntParameter counts
    // -7..7 and -99..99.
    EXPECT_EQ (block[OscMixerChannel::semi]->getNumSteps(), 15);
    EXPECT_EQ (block[OscMixerChannel::fine]->getNumSteps(), 199);
    EXPECT_EQ (block[OscMixerChannel::octave]->getNumSteps(), 7);

    for (int i = 0; i < 15; ++i)
    {
        // Only these three parameters are expected to be hidden from host automation.
        const bool hidden = i == OscMixerChannel::oscGainEnv || i == OscMixerChannel::pitchCoarse ||
                            i == OscMixerChannel::pitchFine;
        EXPECT_EQ (block[i]->isAutomatable(), !hidden) << block[i]->paramID;
    }
    EXPECT_TRUE (dynamic_cast<FloatParameterMod*> (block[OscMixerChannel::pitchCoarse])->alwaysModulated);
    auto* velocity = dynamic_cast<FloatParameterMod*> (block[OscMixerChannel::velocity]);
    // The velocity modulation name is built from idSuffix rather than from a prefix.
    EXPECT_EQ (velocity->RyxModulationDestination::name, "velocityOsc0");
    EXPECT_EQ (velocity->displayName, "Osc 1 Velocity");
}
