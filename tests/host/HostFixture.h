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
        home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ryx-host-" + juce::Uuid().toString());
        home.createDirectory();
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr) << error;
    }

    void TearDown() override
    {
        plugin.reset();
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
    {
        return HostedPlugin::load (juce::File (RYX_VST3_BUNDLE), sampleRate, blockSize, error);
    }

    /** The parameters the processor declares, without the ones the VST3 wrapper adds (MIDI CC
        emulation and bypass). */
    static juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& p)
    {
        juce::Array<juce::AudioProcessorParameter*> own;
        for (auto* param : p.getParameters())
        {
            const auto name = param->getName (100);
            if (name.startsWith ("MIDI CC ") || name == "Bypass" || param == p.getBypassParameter())
                continue;
            own.add (param);
        }
        return own;
    }

    juce::File home;
    juce::String previousHome, error;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
