#include "core/PluginProcessorGlobalSettings.h"
#include "core/XmlReader.h"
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

TEST (GlobalSettings, AValueTheFrameworkCannotParseAgainIsNeverStoredSoSavingNeverCrashes)
{
    // The framework parses every value again when it saves; these crash or stall that parser.
    TempDataRoots roots;
    TestProcessor processor;
    auto& settings = processor.getSettingsFile();
    // clang-format off
    const juce::String hostile[] = {
        R"(<!DOCTYPE r [<!ENTITY a "&xa;">]><RYX2>&a;</RYX2>)",
        juce::String::repeatedString ("<a>", 100000),
        "<a><?p?>text</a>",
        "<a n=\"" + juce::String::repeatedString ("&#233;", 60000) + "\"/>",
    };
    // clang-format on
    for (const auto& value : hostile)
    {
        settings.setValue ("skip", value);
        EXPECT_FALSE (settings.containsKey ("skip")) << value.substring (0, 40);
    }
    settings.setValue ("skip", "2.1.0");
    settings.setValue ("midiMap", "<RyxMidiMap cc7=\"gain\"/>");
    EXPECT_TRUE (settings.save());

    const auto saved = XmlReader::parse (settings.getFile());
    ASSERT_NE (saved, nullptr);
    EXPECT_NE (saved->toString().indexOf ("2.1.0"), -1);
    EXPECT_NE (saved->getChildByAttribute ("name", "midiMap"), nullptr);
}
