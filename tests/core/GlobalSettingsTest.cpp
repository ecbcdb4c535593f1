#include "core/OutsideFile.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "core/XmlReader.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"
#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

namespace
{
/** A settings document of the framework's layout holding count values of distinct names. */
std::string settingsWithValues (int count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
    for (int i = 0; i < count; ++i)
        text += "  <VALUE name=\"k" + std::to_string (i) + "\" val=\"1\"/>\n";
    return text + "</PROPERTIES>\n";
}
} // namespace

TEST (GlobalSettings, WhatIsNoSettingsFileOfOursIsSetAsideAndAFreshFileSaved)
{
    // Each held the first processor's creation: a link to /dev/zero sizes 0, passed the size
    // check and was read until the process died; a pipe blocked in open() for good; a sparse
    // file was read whole before it was refused; 22,308 names under 1 MB took the framework a
    // minute or more to look up one by one.
    const auto manyNames = settingsWithValues (22308);
    ASSERT_LT (manyNames.size(), (size_t) PluginProcessor::GlobalSettings::maxFileBytes);
    // clang-format off
    const struct { const char* what; std::function<bool (const juce::File&)> make; } cases[] = {
        {"a link to /dev/zero", HostileFiles::linkToDevZero},
        {"a pipe",              HostileFiles::fifo},
        {"a sparse 4 GB file",  [] (const juce::File& f) { return HostileFiles::sparse (f, (juce::int64) 4 << 30); }},
        {"22,308 names",        [&] (const juce::File& f) { return f.getParentDirectory().createDirectory().wasOk()
                                                                   && f.replaceWithData (manyNames.data(), manyNames.size()); }},
        {"a folder",            [] (const juce::File& f) { return f.createDirectory().wasOk(); }},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempDataRoots roots;
        const auto file = PluginProcessor::GlobalSettings::getSettingsFileLocation();
        ASSERT_TRUE (c.make (file));
        {
            const HangGuard guard (std::string ("a new processor with a settings file that is ") + c.what,
                                   std::chrono::seconds (30));
            TestProcessor processor;
            auto& settings = processor.getSettingsFile();
            EXPECT_EQ (settings.getAllProperties().size(), 0); // the defaults serve
            settings.setValue ("theme", "Night");
        } // the last processor saves

        // Kept for the musician as it was, and a regular file of ours in its place.
        const auto kept = file.getSiblingFile ("RYX 2.settings.damaged");
        EXPECT_TRUE (kept.exists());
        EXPECT_TRUE (OutsideFile::isRegularFile (file));
        const auto saved = XmlReader::parse (file);
        ASSERT_NE (saved, nullptr);
        EXPECT_TRUE (saved->toString().contains ("Night"));
    }
}

TEST (GlobalSettings, TheCountOfValuesIsBounded)
{
    using Settings = PluginProcessor::GlobalSettings;
    for (const int count : {Settings::maxValues, Settings::maxValues + 1})
    {
        SCOPED_TRACE (count);
        TempDataRoots roots;
        const auto file = Settings::getSettingsFileLocation();
        const auto text = settingsWithValues (count);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));

        TestProcessor processor;
        const bool taken = count <= Settings::maxValues;
        EXPECT_EQ (processor.getSettingsFile().getAllProperties().size(), taken ? count : 0);
        EXPECT_EQ (processor.getSettingsFile().getValue ("k0"), taken ? "1" : "");
        EXPECT_EQ (file.getSiblingFile ("RYX 2.settings.damaged").existsAsFile(), !taken);
    }
}
