#include "core/SafePropertiesFile.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "support/HangGuard.h"
#include "support/WriteFailures.h"
#include "tests/core/MidiLearnerChild.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace
{
using State = SafePropertiesFile::FileState;

struct SettingsFolder
{
    juce::TemporaryFile temp;
    juce::File folder = temp.getFile();
    juce::File file = folder.getChildFile ("RYX 2.settings");
    SettingsFolder() { folder.createDirectory(); }
    ~SettingsFolder() { folder.deleteRecursively(); }

    /** One process's settings: the options every processor uses. */
    std::unique_ptr<SafePropertiesFile> open() const
    {
        return std::make_unique<SafePropertiesFile> (file, PluginProcessor::GlobalSettings::getOptions());
    }

    juce::StringPairArray onDisk() const
    {
        juce::StringPairArray values;
        EXPECT_EQ (SafePropertiesFile::read (file, values), State::readable);
        return values;
    }

    bool write (const std::string& text) const { return file.replaceWithData (text.data(), text.size()); }
};

/** A settings document of the framework's layout: count values named k0, k1, ... each holding
    value, or, with count 0, a document of the given text only. */
std::string settingsWithValues (int count, const std::string& value = "1")
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
    for (int i = 0; i < count; ++i)
        text += "  <VALUE name=\"k" + std::to_string (i) + "\" val=\"" + value + "\"/>\n";
    return text + "</PROPERTIES>\n";
}
constexpr const char* childArgument = "--settings-writer";
} // namespace

/** The children of the engine tests, each standing for another process of the plug-in:
    "--settings-writer <file> <key> <count>" stores count values under key, saving each; the MIDI
    learn tests have one of their own. */
extern "C" int ryxTestChildMain (int argc, char** argv)
{
    if (const int status = ryxMidiLearnerChildMain (argc, argv); status >= 0)
        return status;
    if (argc != 5 || juce::String (argv[1]) != childArgument)
        return -1;
    const juce::ScopedJuceInitialiser_GUI juceInit;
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

TEST (SafePropertiesFile, TwoProcessesOnOneFileKeepEachOthersChanges)
{
    SettingsFolder s;
    auto started = s.open(); // a host's process, running for a while
    auto standalone = s.open();

    standalone->setValue ("noteOptim", true);
    ASSERT_TRUE (standalone->save());
    standalone->setValue ("midiMap", "<RyxMidiMap cc7=\"gain\"/>");
    ASSERT_TRUE (standalone->save());

    // The earlier process saves its own change: it no longer writes its stale copy.
    started->setValue ("loadPresetsSkinsButton", true);
    ASSERT_TRUE (started->save());
    auto values = s.onDisk();
    EXPECT_EQ (values["noteOptim"], "1");
    EXPECT_EQ (values["loadPresetsSkinsButton"], "1");
    EXPECT_TRUE (values["midiMap"].contains ("cc7"));
    // What the other process saved is seen by this one from its save on.
    EXPECT_TRUE (started->getBoolValue ("noteOptim"));
    EXPECT_TRUE (started->getValue ("midiMap").contains ("cc7"));

    // A removal and a change of the same key travel the same way; the last save of a key wins.
    standalone->removeValue ("midiMap");
    ASSERT_TRUE (standalone->save());
    started->setValue ("noteOptim", false);
    ASSERT_TRUE (started->save());
    values = s.onDisk();
    EXPECT_FALSE (values.containsKey ("midiMap"));
    EXPECT_EQ (values["noteOptim"], "0");
    EXPECT_FALSE (started->containsKey ("midiMap"));

    // Saving through the timer, as a setting changed in the editor is saved.
    standalone->setValue ("theme", "Night");
    EXPECT_TRUE (standalone->needsToBeSaved());
    ASSERT_TRUE (standalone->saveIfNeeded());
    EXPECT_FALSE (standalone->needsToBeSaved());
    EXPECT_EQ (s.onDisk()["noteOptim"], "0") << "a value this process never changed is not written back";
    EXPECT_EQ (s.onDisk()["theme"], "Night");
}

TEST (SafePropertiesFile, AValueMergedByAttributeKeepsWhatAnotherProcessChangedInIt)
{
    // clang-format off
    struct Case { const char* what; const char* onDisk; const char* synced; const char* current; const char* saved; };
    const Case cases[] = {
        {"each adds its own",         "<M a=\"1\"/>",        "",               "<M b=\"2\"/>",        "<M a=\"1\" b=\"2\"/>"},
        {"a change of ours wins",     "<M a=\"1\" b=\"0\"/>", "<M b=\"0\"/>",    "<M b=\"2\"/>",        "<M a=\"1\" b=\"2\"/>"},
        {"a removal of ours only",    "<M a=\"1\" b=\"0\"/>", "<M a=\"1\" b=\"0\"/>", "<M a=\"1\"/>", "<M a=\"1\"/>"},
        {"theirs since stays",        "<M a=\"9\"/>",        "<M a=\"1\" b=\"0\"/>", "<M a=\"1\"/>", "<M a=\"9\"/>"},
        {"not a document: whole",     "text",               "",               "<M b=\"2\"/>",        "<M b=\"2\"/>"},
        {"another element: whole",    "<N a=\"1\"/>",        "",               "<M b=\"2\"/>",        "<M b=\"2\"/>"},
        {"children: whole",           "<M a=\"1\"><c/></M>", "",               "<M b=\"2\"/>",        "<M b=\"2\"/>"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (SafePropertiesFile::mergeAttributes (c.onDisk, c.synced, c.current), c.saved) << c.what;

    // Attributes this process set anew are applied though it held them so before: another
    // process changed or removed them in the file since.
    // clang-format off
    const Case marked[] = {
        {"set again",     "<M a=\"1\"/>",        "<M a=\"1\" b=\"2\"/>", "<M a=\"1\" b=\"2\"/>", "<M a=\"1\" b=\"2\"/>"},
        {"removed again", "<M a=\"1\" b=\"9\"/>", "<M a=\"1\"/>",        "<M a=\"1\"/>",        "<M a=\"1\"/>"},
        {"others stay",   "<M a=\"9\"/>",        "<M a=\"1\" b=\"2\"/>", "<M a=\"1\" b=\"2\"/>", "<M a=\"9\" b=\"2\"/>"},
    };
    // clang-format on
    for (const auto& c : marked)
        EXPECT_EQ (SafePropertiesFile::mergeAttributes (c.onDisk, c.synced, c.current, {"b"}), c.saved)
            << c.what;

    // Past the bound of attributes a value is saved whole: a merge of many costs their square.
    juce::XmlElement many ("M");
    for (int i = 0; i <= SafePropertiesFile::maxMergedAttributes; ++i)
        many.setAttribute ("a" + juce::String (i), i);
    const auto manyText = many.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    EXPECT_EQ (SafePropertiesFile::mergeAttributes (manyText, "", "<M b=\"2\"/>"), "<M b=\"2\"/>");
}

TEST (SafePropertiesFile, ADocumentEditedInPartsKeepsWhatAnotherProcessStoredInTheSameAttribute)
{
    // An edit adding one item to a list attribute, as a learn adds a parameter to a controller.
    const auto addTo = [] (const char* name, const char* item) {
        return [n = juce::String (name), i = juce::String (item)] (juce::XmlElement& e) {
            auto items = juce::StringArray::fromTokens (e.getStringAttribute (n), ";", "");
            items.removeEmptyStrings();
            items.addIfNotAlreadyThere (i);
            e.setAttribute (n, items.joinIntoString (";"));
        };
    };
    // This process read the value before another process changed it, or had none then.
    for (const bool heldBefore : {true, false})
    {
        const auto* what = heldBefore ? "an older value" : "no value";
        SettingsFolder s;
        if (heldBefore)
        {
            auto first = s.open();
            first->setValue ("midiMap", R"(<M a="x"/>)");
            ASSERT_TRUE (first->save());
        }
        auto ours = s.open();
        ours->mergeAttributesOf ("midiMap");
        const auto otherProcessSaves = [&] (const char* map) {
            auto theirs = s.open();
            theirs->mergeAttributesOf ("midiMap");
            theirs->setValue ("midiMap", map);
            ASSERT_TRUE (theirs->save());
        };
        ASSERT_NO_FATAL_FAILURE (otherProcessSaves (R"(<M a="x;y" b="z"/>)"));

        ours->editDocument ("midiMap", "M", addTo ("a", "w"));
        EXPECT_EQ (ours->getValue ("midiMap"), heldBefore ? R"(<M a="x;w"/>)" : R"(<M a="w"/>)") << what;
        ASSERT_TRUE (ours->save());
        EXPECT_EQ (s.onDisk()["midiMap"], R"(<M a="x;y;w" b="z"/>)") << what;
        EXPECT_EQ (ours->getValue ("midiMap"), R"(<M a="x;y;w" b="z"/>)") << what;

        // Saved once, the edit is done: the next save of this process does not make it again.
        ASSERT_NO_FATAL_FAILURE (otherProcessSaves (R"(<M a="x" b="z"/>)"));
        ours->setValue ("theme", "Night");
        ASSERT_TRUE (ours->save());
        EXPECT_EQ (s.onDisk()["midiMap"], R"(<M a="x" b="z"/>)") << what;
    }
}

TEST (SafePropertiesFile, ProcessesSavingAtOnceLoseNothing)
{
    SettingsFolder s;
    constexpr int processes = 6, saves = 12;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::OwnedArray<juce::ChildProcess> children;
    for (int k = 0; k < processes; ++k)
    {
        auto* child = children.add (new juce::ChildProcess());
        juce::StringArray arguments;
        arguments.addArray ({self.getFullPathName(), juce::String (childArgument), s.file.getFullPathName(),
                             "key" + juce::String (k), juce::String (saves)});
        ASSERT_TRUE (child->start (arguments));
    }
    auto here = s.open();
    for (int i = 1; i <= saves; ++i)
    {
        here->setValue ("here", i);
        EXPECT_TRUE (here->save());
    }
    const HangGuard guard ("processes saving one settings file", std::chrono::seconds (120));
    for (auto* child : children)
    {
        EXPECT_TRUE (child->waitForProcessToFinish (110000));
        EXPECT_EQ (child->getExitCode(), 0u);
    }
    const auto values = s.onDisk();
    EXPECT_EQ (values.size(), processes + 1);
    EXPECT_EQ (values["here"], juce::String (saves));
    for (int k = 0; k < processes; ++k)
        EXPECT_EQ (values["key" + juce::String (k)], juce::String (saves)) << k;
    EXPECT_FALSE (s.folder.getChildFile ("RYX 2.settings.damaged").exists());
}

TEST (SafePropertiesFile, WhatIsWrittenIsAlwaysReadBackAtTheBounds)
{
    // Accepted at exactly the bound; the plug-in then added "hdOn", saved 1,025 values and the
    // next instance set the whole file aside.
    SettingsFolder s;
    ASSERT_TRUE (s.write (settingsWithValues (SafePropertiesFile::maxValues)));
    {
        auto settings = s.open();
        ASSERT_EQ (settings->getAllProperties().size(), SafePropertiesFile::maxValues);
        settings->setValue ("hdOn", true);
        settings->setValue ("k1", 2); // a value the file holds still changes
        settings->save();
        EXPECT_TRUE (settings->getBoolValue ("hdOn")) << "kept for this session";
    }
    auto values = s.onDisk();
    EXPECT_EQ (values.size(), SafePropertiesFile::maxValues);
    EXPECT_EQ (values["k1"], "2");
    EXPECT_EQ (s.open()->getValue ("k0"), "1");
    EXPECT_FALSE (s.folder.getChildFile ("RYX 2.settings.damaged").exists());

    // A file a few bytes under the size bound gains a value: the same.
    const std::string longValue (4000, 'v');
    const int count = (int) (SafePropertiesFile::maxFileBytes / (longValue.size() + 40)) - 1;
    auto text = settingsWithValues (count, longValue);
    ASSERT_LT (text.size(), (size_t) SafePropertiesFile::maxFileBytes);
    text.insert (text.size() - std::strlen ("</PROPERTIES>\n"),
                 "  <VALUE name=\"pad\" val=\"" +
                     std::string (SafePropertiesFile::maxFileBytes - text.size() - 40, 'p') + "\"/>\n");
    ASSERT_LE (text.size(), (size_t) SafePropertiesFile::maxFileBytes);
    ASSERT_TRUE (s.write (text));
    {
        auto settings = s.open();
        ASSERT_EQ (settings->getAllProperties().size(), count + 1);
        settings->setValue ("theme", "A Skin Of Its Own Name");
    }
    values = s.onDisk();
    EXPECT_EQ (values.size(), count + 1);
    EXPECT_FALSE (values.containsKey ("theme"));
}

TEST (SafePropertiesFile, AGoodFileThisUserMayNotReadIsLeftAloneAndNeverWrittenOver)
{
    SettingsFolder s;
    const auto text = settingsWithValues (3);
    ASSERT_TRUE (s.write (text));
    ASSERT_EQ (::chmod (s.file.getFullPathName().toRawUTF8(), 0), 0);
    {
        const WriteFailures::UnprivilegedAccess normalUser;
        EXPECT_FALSE (SafePropertiesFile::prepare (s.file).mayWrite);
        auto settings = s.open();
        EXPECT_EQ (settings->getAllProperties().size(), 0); // the defaults serve
        settings->setValue ("theme", "Night");
        EXPECT_FALSE (settings->save());
        EXPECT_EQ (settings->lastSaveResult().failure, UserFileWriter::Failure::noPermission);
    }
    struct stat info = {};
    ASSERT_EQ (::stat (s.file.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0u);
    EXPECT_EQ (s.file.loadFileAsString(), juce::String (text));
    EXPECT_FALSE (s.folder.getChildFile ("RYX 2.settings.damaged").exists());

    // Readable again, the next session takes it up as it was.
    ASSERT_EQ (::chmod (s.file.getFullPathName().toRawUTF8(), 0644), 0);
    EXPECT_EQ (s.open()->getValue ("k2"), "1");
}
