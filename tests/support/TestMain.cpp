#include "core/PluginProcessorGlobalSettings.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstring>

namespace
{
/** The child of the settings tests, standing for another process of the plug-in:
    "--settings-writer <file> <key> <count>" stores count values under key, saving each. */
int runSettingsWriter (char** argv)
{
    SafePropertiesFile settings (juce::File (argv[2]), PluginProcessor::GlobalSettings::getOptions());
    const int count = juce::String (argv[4]).getIntValue();
    for (int i = 1; i <= count; ++i)
    {
        settings.setValue (argv[3], i);
        if (!settings.save())
            return 1;
    }
    return 0;
}
} // namespace

// JUCE needs its message manager for timers, async updates and the message-thread checks.
int main (int argc, char** argv)
{
    if (argc == 5 && std::strcmp (argv[1], "--settings-writer") == 0)
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        return runSettingsWriter (argv);
    }
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
