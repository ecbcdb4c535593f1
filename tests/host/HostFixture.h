#pragma once

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cstdlib>

/** Loads the built VST3 bundle through JUCE's VST3 hosting, with HOME pointed at a temporary
    folder so that the plug-in's data folders and settings never touch the real home. */
class HostFixture : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    void SetUp() override
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("ryx-host-" + juce::Uuid().toString());
        home.createDirectory();
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        prepareHome();
        plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr) << error;
    }

    /** What a test's home holds before the plug-in is loaded. */
    virtual void prepareHome() {}

    void TearDown() override
    {
        plugin.reset();
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    std::unique_ptr<juce::AudioPluginInstance> loadPlugin (bool prepare = true)
    {
        return HostedPlugin::load (juce::File (RYX_VST3_BUNDLE), sampleRate, blockSize, error, prepare);
    }

    /** The parameters the processor declares, without the ones the VST3 wrapper adds: its
        bypass (the processor has a "Bypass" of its own), the program changer over the program
        list and the MIDI CC emulation. */
    static juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& p)
    {
        // The VST3 wrapper's fixed ID of its program parameter ('prst').
        const juce::String programParameterId (0x70727374u);

        juce::Array<juce::AudioProcessorParameter*> own;
        for (auto* param : p.getParameters())
        {
            auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (param);
            const bool isProgram = withId != nullptr && withId->getParameterID() == programParameterId;
            if (param == p.getBypassParameter() || isProgram || param->getName (100).startsWith ("MIDI CC "))
                continue;
            own.add (param);
        }
        return own;
    }

    static std::unique_ptr<juce::XmlElement> stateOf (juce::AudioPluginInstance& p)
    {
        return HostedPlugin::getProcessorState (p);
    }

    static void setState (juce::AudioPluginInstance& p, const juce::XmlElement& document)
    {
        ASSERT_TRUE (HostedPlugin::setProcessorState (p, document));
    }

    juce::File home;
    juce::String previousHome, error;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
