#include "core/PluginProcessorGlobalSettings.h"
#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

TEST (GlobalSettings, SharedByProcessorsSavedAndReleasedByTheLast)
{
    TempDataRoots roots;
    const auto file = roots.userRoot().getChildFile ("Virelo Works/RYX 2/RYX 2.settings");

    auto first = std::make_unique<TestProcessor>();
    auto second = std::make_unique<TestProcessor>();
    EXPECT_EQ (&first->getGlobalSettings(), &second->getGlobalSettings());
    EXPECT_EQ (first->getSettingsFile().getFile(), file);

    first->getSettingsFile().setValue ("theme", "Night");
    EXPECT_EQ (second->getSettingsFile().getValue ("THEME"), "Night"); // keys ignore case

    first.reset();
    second.reset(); // the last one saves and releases
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("Night"));

    // Edited behind our back: a later processor re-reads the file.
    juce::PropertiesFile edit (file, PluginProcessor::GlobalSettings::getOptions());
    edit.setValue ("theme", "Day");
    edit.saveIfNeeded();

    TestProcessor later;
    EXPECT_EQ (later.getSettingsFile().getValue ("theme"), "Day");
}

TEST (GlobalSettings, ChangeMessagesOnlyForRealChanges)
{
    TempDataRoots roots;
    TestProcessor processor;
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    } counter;

    auto& settings = processor.getSettingsFile();
    settings.addChangeListener (&counter);
    settings.setValue ("noteOptim", true);
    runMessageLoopUntil ([&] { return counter.calls > 0; });
    EXPECT_EQ (counter.calls, 1);

    settings.setValue ("noteOptim", true);
    runMessageLoopFor (50);
    EXPECT_EQ (counter.calls, 1);
    settings.removeChangeListener (&counter);

    // Saved about 10 ms after a change.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return settings.getFile().existsAsFile(); }));
}
