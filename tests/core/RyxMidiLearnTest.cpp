#include "core/RyxMidiLearn.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "core/XmlReader.h"
#include "platform/AppSupportRoots.h"
#include "support/AllocationCounter.h"
#include "support/HangGuard.h"
#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"
#include "tests/core/MidiLearnerChild.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace
{
class MidiLearnTest : public ::testing::Test
{
protected:
    TempDataRoots roots;
    TestProcessor processor;
    RyxMidiLearn learn{processor};

    juce::String stored()
    {
        juce::XmlElement e (RyxMidiLearn::elementName);
        learn.writeToXml (e);
        return e.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    void sendCC (int cc, int value)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, cc, value), 0);
        learn.processControllers (midi);
    }
};
} // namespace

TEST_F (MidiLearnTest, SeveralParametersOnOneControllerAndMoving)
{
    learn.addMapping ("gain", 7);
    learn.addMapping ("cutoff", 7);
    EXPECT_EQ (stored(), "<RyxMidiMap cc7=\"gain;cutoff\"/>");

    sendCC (7, 64);
    EXPECT_NEAR (processor.gain->getValue(), 64.0f / 127.0f, 1e-6);
    EXPECT_NEAR (processor.cutoff->getValue(), 64.0f / 127.0f, 1e-6);

    learn.addMapping ("gain", 8); // learning again moves it
    learn.addMapping ("cutoff", 8);
    EXPECT_EQ (stored(), "<RyxMidiMap cc8=\"gain;cutoff\"/>");
}

TEST_F (MidiLearnTest, AParameterFollowsOnlyTheControllerLearnedLast)
{
    // Learned again after a stored map was read: the stored binding goes.
    learn.readFromXml (*juce::parseXML ("<RyxMidiMap cc7=\"gain;cutoff\"/>"));
    learn.addMapping ("gain", 8);
    EXPECT_EQ (stored(), "<RyxMidiMap cc7=\"cutoff\" cc8=\"gain\"/>");
    processor.gain->setValue (0.5f);
    sendCC (7, 127);
    EXPECT_FLOAT_EQ (processor.cutoff->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.5f);

    // A map naming a parameter on two controllers keeps the last; what it names moves there from
    // the map already held.
    learn.readFromXml (*juce::parseXML ("<RyxMidiMap cc1=\"unit;steps\" cc9=\"gain\" cc2=\"unit\"/>"));
    EXPECT_EQ (learn.getControllerFor ("unit"), 2);
    EXPECT_EQ (learn.getControllerFor ("steps"), 1);
    EXPECT_EQ (learn.getControllerFor ("gain"), 9);
    EXPECT_EQ (learn.getMapping (8), juce::Array<int>());

    // Unlearning leaves the parameter on no controller.
    learn.addMapping ("steps", 2);
    learn.removeMapping ("steps");
    EXPECT_EQ (learn.getControllerFor ("steps"), -1);
    EXPECT_EQ (learn.getMapping (2), juce::Array<int> ({4}));
}

TEST_F (MidiLearnTest, LearnTargetTakesTheNextController)
{
    learn.setLearnTarget ("steps");
    {
        // The audio thread only hands the pair over: no allocation, no lock.
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 127, 100), 0);
        AllocationCounter::reset();
        const AllocationCounter::Scope counting;
        learn.processControllers (midi);
    }
    EXPECT_EQ (AllocationCounter::count(), 0);
    EXPECT_EQ (learn.getLearnTarget(), "");
    EXPECT_EQ (processor.steps->getValue(), 0.5f); // the learning message drives nothing
    EXPECT_TRUE (runMessageLoopUntil ([&] { return learn.getControllerFor ("steps") == 127; }));
    EXPECT_EQ (stored(), "<RyxMidiMap cc127=\"steps\"/>");
}

TEST_F (MidiLearnTest, XmlRoundTripAndReaderRules)
{
    auto map =
        juce::parseXML ("<RyxMidiMap cc1=\";gain;;\" cc2=\"unknown;cutoff;cutoff\" bogus=\"toggle\"/>");
    learn.readFromXml (*map);
    EXPECT_EQ (learn.getMapping (1), juce::Array<int> ({0}));
    EXPECT_EQ (learn.getMapping (2), juce::Array<int> ({-1, 1, 1})); // duplicates kept, unknown as -1
    EXPECT_EQ (learn.getMapping (0), juce::Array<int>()); // a name that is no controller binds nothing

    // The unknown ID is written as an empty item and skipped on reading it back.
    TestProcessor otherProcessor;
    RyxMidiLearn other (otherProcessor);
    juce::XmlElement e (RyxMidiLearn::elementName);
    learn.writeToXml (e);
    EXPECT_EQ (e.getStringAttribute ("cc2"), ";cutoff;cutoff");
    other.readFromXml (e);
    for (int cc : {0, 1})
        EXPECT_EQ (other.getMapping (cc), learn.getMapping (cc));
    EXPECT_EQ (other.getMapping (2), juce::Array<int> ({1, 1}));

    // The unknown index never reaches a parameter.
    sendCC (2, 127);
    EXPECT_FLOAT_EQ (processor.cutoff->getValue(), 1.0f);
}

TEST_F (MidiLearnTest, RemovingUnboundAndSavingToSettings)
{
    learn.addMapping ("gain", 7);
    learn.removeMapping ("gain");
    EXPECT_EQ (stored(), "<RyxMidiMap/>");
    learn.removeMapping ("cutoff"); // bound to nothing: changes nothing

    learn.addMapping ("unit", 20);
    EXPECT_TRUE (runMessageLoopUntil ([&] {
        auto saved = processor.getSettingsFile().getXmlValue (RyxMidiLearn::settingsKey);
        return saved != nullptr && saved->getStringAttribute ("cc20") == "unit";
    }));
    EXPECT_EQ (processor.getSettingsFile().getXmlValue (RyxMidiLearn::settingsKey)->getTagName(),
               "RyxMidiMap");
}

TEST_F (MidiLearnTest, AMapReadFromAFileIsStoredInTheSettings)
{
    learn.readFromXml (*juce::parseXML ("<RyxMidiMap cc74=\"unit;gain\"/>"));
    EXPECT_TRUE (runMessageLoopUntil ([&] {
        auto saved = processor.getSettingsFile().getXmlValue (RyxMidiLearn::settingsKey);
        return saved != nullptr && saved->getStringAttribute ("cc74") == "unit;gain";
    }));
}

TEST_F (MidiLearnTest, OnlyCcAndANumberUpTo127NameAController)
{
    // Names a map written by another tool may carry, and numbers that wrap or lie past the last
    // controller: each used to replace the list of a real controller (20, or 0).
    learn.addMapping ("gain", 20);
    learn.addMapping ("toggle", 0);
    learn.readFromXml (*juce::parseXML (
        R"(<RyxMidiMap cc4294967316="cutoff" cc128="cutoff" cc-1="cutoff" name="unit" version="2")"
        R"( cc="steps" c7="steps" cc7x="steps" CC9="steps" cc1000000000020="steps")"
        R"( cc007="unit" cc127="cutoff" cc9="steps"/>)"));
    EXPECT_EQ (learn.getControllerFor ("gain"), 20);
    EXPECT_EQ (learn.getControllerFor ("toggle"), 0);
    EXPECT_EQ (learn.getControllerFor ("cutoff"), 127);
    EXPECT_EQ (learn.getControllerFor ("unit"), 7);
    EXPECT_EQ (learn.getControllerFor ("steps"), 9);
    EXPECT_EQ (stored(), R"(<RyxMidiMap cc0="toggle" cc7="unit" cc9="steps" cc20="gain" cc127="cutoff"/>)");

    // What the settings hold is read by the same rule at every start.
    processor.getSettingsFile().setValue (RyxMidiLearn::settingsKey,
                                          R"(<RyxMidiMap name="steps" cc4294967316="steps" cc20="gain"/>)");
    TestProcessor next;
    RyxMidiLearn restored (next);
    restored.readFromSettings();
    EXPECT_EQ (restored.getControllerFor ("gain"), 20);
    EXPECT_EQ (restored.getControllerFor ("steps"), -1);
}

TEST_F (MidiLearnTest, AudioThreadReadsWhileTheMapIsReplaced)
{
    learn.addMapping ("gain", 1);
    std::atomic<bool> stop{false};
    std::thread audio ([&] {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 0);
        while (!stop)
            learn.processControllers (midi);
    });
    for (int i = 0; i < 2000; ++i)
    {
        learn.addMapping (i % 2 == 0 ? "cutoff" : "unit", 1);
        learn.removeMapping (i % 2 == 0 ? "cutoff" : "unit");
    }
    stop = true;
    audio.join();
    EXPECT_EQ (learn.getMapping (1), juce::Array<int> ({0}));
}

TEST (RyxMidiLearnCounts, AMapNamingOneControllerOverAndOverLoadsInOnePass)
{
    // Many parameters with short IDs, so that a list may be long and a file holds many items.
    TempDataRoots roots;
    static constexpr int numExtra = 5200;
    struct ManyParameters : TestProcessor
    {
        ManyParameters()
        {
            for (int i = 0; i < numExtra; ++i)
                addParameter (new FloatParameter ("p" + juce::String (i), "P", "", 0.0f, 1.0f, 0.0f));
        }
    } processor;
    RyxMidiLearn learn (processor);

    // Every controller first bound to a parameter of its own, repeated 3,000 times; then
    // controller 5 named again under 1,919 more names ("cc05", "cc005", ...), each time with
    // 400 other parameters: each binding used to search the 127 other long lists. The file
    // is just under what the reader takes.
    constexpr int fillerLength = 3000, numRepeats = 1919, perRepeat = 400;
    constexpr int numOthers = numExtra - RyxMidiLearn::numControllers;
    const auto other = [] (int k, int i) {
        return "p" + std::to_string (RyxMidiLearn::numControllers + (k * perRepeat + i) % numOthers);
    };
    std::string text ("<RyxMidiMap");
    for (int cc = 0; cc < RyxMidiLearn::numControllers; ++cc)
    {
        const auto id = "p" + std::to_string (cc);
        text += " cc" + std::to_string (cc) + "=\"" + id;
        for (int i = 1; i < fillerLength; ++i)
            text += ";" + id;
        text += "\"";
    }
    for (int k = 0; k < numRepeats; ++k)
    {
        text += " cc" + std::string ((size_t) k + 1, '0') + "5=\"" + other (k, 0);
        for (int i = 1; i < perRepeat; ++i)
            text += ";" + other (k, i);
        text += "\"";
    }
    text += "/>";
    const auto file = roots.userRoot().getChildFile ("map.xml");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
    ASSERT_LT (file.getSize(), (juce::int64) XmlReader::maxDocumentBytes);

    {
        const HangGuard guard ("loading a MIDI map that names a controller 2,000 times",
                               std::chrono::seconds (120));
        const auto map = XmlReader::parse (file);
        ASSERT_NE (map, nullptr);
        learn.readFromXml (*map);
    }

    // Controller 5 holds the list named last; what earlier lists named is bound nowhere now;
    // every other controller keeps its own parameter.
    const auto five = learn.getMapping (5);
    ASSERT_EQ (five.size(), perRepeat);
    EXPECT_EQ (learn.getParameterIDs()[five.getFirst()], juce::String (other (numRepeats - 1, 0)));
    EXPECT_EQ (learn.getControllerFor (other (numRepeats - 1, perRepeat - 1)), 5);
    EXPECT_EQ (learn.getControllerFor (other (numRepeats - 2, 0)), -1);
    EXPECT_EQ (learn.getControllerFor ("p5"), -1);
    for (int cc : {0, 4, 6, 127})
    {
        EXPECT_EQ (learn.getMapping (cc).size(), fillerLength) << cc;
        EXPECT_EQ (learn.getControllerFor ("p" + juce::String (cc)), cc);
    }
}

namespace
{
/** The controllers' attributes of the map the settings hold, "cc20=gain cc74=cutoff". */
juce::String storedControllers (const SafePropertiesFile& settings)
{
    const auto map = XmlReader::parse (settings.getValue (RyxMidiLearn::settingsKey));
    juce::StringArray items;
    if (map != nullptr)
        for (int i = 0; i < map->getNumAttributes(); ++i)
            items.add (map->getAttributeName (i) + "=" + map->getAttributeValue (i));
    items.sort (true);
    return items.joinIntoString (" ");
}

constexpr const char* learnerArgument = "--midi-learner";
} // namespace

TEST (RyxMidiLearnInstances, TwoInstancesLearningDifferentControllersBothKeepThem)
{
    TempDataRoots roots;
    TestProcessor first, second; // one process: one settings file between them
    RyxMidiLearn a (first), b (second);
    auto& settings = first.getSettingsFile();

    // A loads a map with controller 74, B then learns controller 20.
    a.readFromXml (*juce::parseXML ("<RyxMidiMap cc74=\"cutoff\"/>"));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return storedControllers (settings) == "cc74=cutoff"; }));
    b.addMapping ("gain", 20);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return storedControllers (settings).contains ("cc20"); }));
    EXPECT_EQ (storedControllers (settings), "cc20=gain cc74=cutoff");

    // Each keeps its own map; an unbind removes only its own controller.
    EXPECT_EQ (a.getControllerFor ("gain"), -1);
    EXPECT_EQ (b.getControllerFor ("cutoff"), -1);
    a.addMapping ("unit", 74); // A changes 74 again: written over what it wrote before
    ASSERT_TRUE (runMessageLoopUntil ([&] { return storedControllers (settings).contains ("cutoff;unit"); }));
    b.removeMapping ("gain");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return !storedControllers (settings).contains ("cc20"); }));
    EXPECT_EQ (storedControllers (settings), "cc74=cutoff;unit");

    // The next instance starts with what both stored.
    b.addMapping ("steps", 1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return storedControllers (settings).contains ("cc1"); }));
    TestProcessor third;
    RyxMidiLearn c (third);
    c.readFromSettings();
    EXPECT_EQ (c.getControllerFor ("cutoff"), 74);
    EXPECT_EQ (c.getControllerFor ("unit"), 74);
    EXPECT_EQ (c.getControllerFor ("steps"), 1);
    // What it read counts as stored: it writes nothing of its own until it changes something.
    runMessageLoopFor (50);
    a.removeMapping ("unit");
    ASSERT_TRUE (
        runMessageLoopUntil ([&] { return storedControllers (settings) == "cc1=steps cc74=cutoff"; }));
}

namespace
{
/** Runs the message loop until every message posted so far has been handled. */
void runPostedMessages()
{
    auto handled = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([handled] { handled->store (true); });
    ASSERT_TRUE (runMessageLoopUntil ([&] { return handled->load(); }));
}

/** Two instances in one process (one settings file between them), whose settings bind 74 to the
    cutoff and 20 to the gain, each with its copy read from them. */
struct TwoInstancesOnAStoredMap
{
    TwoInstancesOnAStoredMap()
    {
        settings.setValue (RyxMidiLearn::settingsKey, R"(<RyxMidiMap cc74="cutoff" cc20="gain"/>)");
        a.readFromSettings();
        b.readFromSettings();
    }

    TempDataRoots roots;
    TestProcessor first, second;
    SafePropertiesFile& settings = first.getSettingsFile();
    RyxMidiLearn a{first}, b{second};
};
} // namespace

TEST (RyxMidiLearnInstances, WhatTheUserDidIsStoredThoughAnOlderCopyHeldTheSameList)
{
    TwoInstancesOnAStoredMap instances;
    auto& settings = instances.settings;
    auto &a = instances.a, &b = instances.b;

    // A unbinds 74, as it should; B, whose copy still holds 74, then loads a map binding 74 and
    // 22: the load stores both, and the next start reads both.
    a.removeMapping ("cutoff");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return storedControllers (settings) == "cc20=gain"; }));
    b.readFromXml (*juce::parseXML (R"(<RyxMidiMap cc74="cutoff" cc22="unit"/>)"));
    runPostedMessages();
    EXPECT_EQ (storedControllers (settings), "cc20=gain cc22=unit cc74=cutoff");
    {
        TestProcessor third;
        RyxMidiLearn c (third);
        c.readFromSettings();
        EXPECT_EQ (c.getControllerFor ("cutoff"), 74);
        EXPECT_EQ (c.getControllerFor ("unit"), 22);
    }

    // A learns 74 and unbinds it again; B learns the cutoff on 74, which its copy holds.
    a.addMapping ("cutoff", 74);
    runPostedMessages();
    a.removeMapping ("cutoff");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return !storedControllers (settings).contains ("cc74"); }));
    b.addMapping ("cutoff", 74);
    runPostedMessages();
    EXPECT_EQ (storedControllers (settings), "cc20=gain cc22=unit cc74=cutoff");

    // B learns and unbinds controller 1 while A's learn of it waits to be stored: B's unbind
    // came last, and is what the settings keep, though B's list ends as B last stored it.
    a.addMapping ("steps", 1);
    b.addMapping ("steps", 1);
    b.removeMapping ("steps");
    runPostedMessages();
    EXPECT_EQ (storedControllers (settings), "cc20=gain cc22=unit cc74=cutoff");
    // Each keeps its own map in memory.
    EXPECT_EQ (a.getControllerFor ("steps"), 1);
    EXPECT_EQ (b.getControllerFor ("steps"), -1);
    EXPECT_EQ (a.getControllerFor ("unit"), -1);
}

namespace
{
/** One of two Standalones on one home, whose settings file binds 74 to the cutoff and 20 to the
    gain, with an instance that read them. */
struct StandaloneOnAStoredMap
{
    StandaloneOnAStoredMap()
    {
        settings.setValue (RyxMidiLearn::settingsKey, R"(<RyxMidiMap cc74="cutoff" cc20="gain"/>)");
        EXPECT_TRUE (settings.save());
        learn.readFromSettings();
    }

    TempDataRoots roots;
    TestProcessor processor;
    SafePropertiesFile& settings = processor.getSettingsFile();
    RyxMidiLearn learn{processor};
};

/** The other Standalone changes the map the file holds, and saves. */
void saveInTheOtherStandalone (const std::function<void (juce::XmlElement&)>& change)
{
    SafePropertiesFile other (PluginProcessor::GlobalSettings::getSettingsFileLocation(),
                              PluginProcessor::GlobalSettings::getOptions());
    other.mergeAttributesOf (RyxMidiLearn::settingsKey);
    auto map = XmlReader::parse (other.getValue (RyxMidiLearn::settingsKey));
    ASSERT_NE (map, nullptr);
    change (*map);
    other.setValue (RyxMidiLearn::settingsKey, map.get());
    ASSERT_TRUE (other.save());
}

std::unique_ptr<juce::XmlElement> mapOnDisk()
{
    juce::StringPairArray values;
    EXPECT_EQ (SafePropertiesFile::read (PluginProcessor::GlobalSettings::getSettingsFileLocation(), values),
               SafePropertiesFile::FileState::readable);
    return XmlReader::parse (values[RyxMidiLearn::settingsKey]);
}
} // namespace

TEST (RyxMidiLearnInstances, WhatTheUserDidIsStoredThoughThisProcessHeldTheSameList)
{
    // Two Standalones on one home: the other one unbinds 74 and saves; this one, whose settings
    // still hold 74 as it last read them, then loads or learns 74.
    StandaloneOnAStoredMap standalone;
    auto& learn = standalone.learn;

    const auto unbindInTheOtherProcess = [] {
        saveInTheOtherStandalone ([] (juce::XmlElement& map) {
            ASSERT_TRUE (map.hasAttribute ("cc74"));
            map.removeAttribute ("cc74");
        });
    };
    const auto onDisk = [] {
        const auto map = mapOnDisk();
        return map != nullptr ? map->getStringAttribute ("cc74") : juce::String ("(no map)");
    };

    // clang-format off
    struct Case { const char* what; std::function<void()> act; };
    const Case cases[] = {
        {"a load",  [&] { learn.readFromXml (*juce::parseXML (R"(<RyxMidiMap cc74="cutoff" cc22="unit"/>)")); }},
        {"a learn", [&] { learn.addMapping ("cutoff", 74); }},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        ASSERT_NO_FATAL_FAILURE (unbindInTheOtherProcess());
        ASSERT_EQ (onDisk(), "") << c.what;
        c.act();
        runPostedMessages();
        // The settings save through their timer.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return onDisk() == "cutoff"; })) << c.what;
        EXPECT_EQ (learn.getControllerFor ("cutoff"), 74) << c.what;
    }
}

/** "--midi-learner <data folder> <parameter> <controller> <ready file> <go file>": an instance
    on the settings there says it is ready and, once told to go, learns the controller and saves. */
int ryxMidiLearnerChildMain (int argc, char** argv)
{
    if (argc != 7 || juce::String (argv[1]) != learnerArgument)
        return -1;
    const juce::ScopedJuceInitialiser_GUI juceInit;
    const juce::File folder (argv[2]);
    AppSupportRoots::setRoots (folder.getChildFile ("user"), folder.getChildFile ("system"));
    int status = 1;
    {
        TestProcessor processor;
        RyxMidiLearn learn (processor);
        learn.readFromSettings();
        const juce::File ready (argv[5]), go (argv[6]);
        if (ready.create() && runMessageLoopUntil ([&] { return go.exists(); }, 100000))
        {
            const auto name = "cc" + juce::String (argv[4]);
            learn.addMapping (argv[3], juce::String (argv[4]).getIntValue());
            if (runMessageLoopUntil (
                    [&] { return storedControllers (processor.getSettingsFile()).contains (name); }) &&
                processor.getSettingsFile().save())
                status = 0;
        }
    }
    AppSupportRoots::resetToDefaults();
    return status;
}

TEST (RyxMidiLearnInstances, TwoProcessesLearningDifferentControllersBothKeepThem)
{
    TempDataRoots roots;
    TestProcessor processor;
    RyxMidiLearn learn (processor);
    learn.readFromSettings();
    auto& settings = processor.getSettingsFile();
    ASSERT_TRUE (settings.save());

    // The other process starts on the same settings, then waits while this one stores a map.
    const auto ready = roots.folder().getChildFile ("ready"), go = roots.folder().getChildFile ("go");
    juce::ChildProcess child;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    ASSERT_TRUE (child.start (juce::StringArray{self.getFullPathName(), learnerArgument,
                                                roots.folder().getFullPathName(), "gain", "20",
                                                ready.getFullPathName(), go.getFullPathName()}));
    const HangGuard guard ("two processes learning MIDI controllers", std::chrono::seconds (240));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ready.exists(); }, 100000));

    learn.readFromXml (*juce::parseXML ("<RyxMidiMap cc74=\"cutoff\"/>"));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return storedControllers (settings) == "cc74=cutoff"; }));
    ASSERT_TRUE (settings.save());
    ASSERT_TRUE (go.create());
    ASSERT_TRUE (child.waitForProcessToFinish (100000));
    EXPECT_EQ (child.getExitCode(), 0u);

    // The file holds both; the next start of either process reads both.
    juce::StringPairArray onDisk;
    ASSERT_EQ (SafePropertiesFile::read (PluginProcessor::GlobalSettings::getSettingsFileLocation(), onDisk),
               SafePropertiesFile::FileState::readable);
    const auto map = XmlReader::parse (onDisk[RyxMidiLearn::settingsKey]);
    ASSERT_NE (map, nullptr);
    EXPECT_EQ (map->getStringAttribute ("cc74"), "cutoff");
    EXPECT_EQ (map->getStringAttribute ("cc20"), "gain");
    ASSERT_TRUE (settings.reload());
    TestProcessor next;
    RyxMidiLearn restored (next);
    restored.readFromSettings();
    EXPECT_EQ (restored.getControllerFor ("cutoff"), 74);
    EXPECT_EQ (restored.getControllerFor ("gain"), 20);
}

TEST (RyxMidiLearnInstances, AChangeInOneInstanceKeepsWhatAnotherStoredInTheSameListSince)
{
    // Two instances on one home, the settings binding 74 to the cutoff and 20 to the gain. A binds
    // "unit" on 74; then B, whose copy still binds 74 to the cutoff alone, changes the cutoff.
    const auto load = [] (RyxMidiLearn& l, const char* map) { l.readFromXml (*juce::parseXML (map)); };
    // clang-format off
    struct Case { const char* what; std::function<void (RyxMidiLearn&)> actOfA, actOfB; const char* stored; };
    const Case cases[] = {
        {"A loads 74, B loads 22", [&] (auto& a) { load (a, R"(<RyxMidiMap cc74="unit"/>)"); },
         [&] (auto& b) { load (b, R"(<RyxMidiMap cc22="cutoff"/>)"); }, "cc20=gain cc22=cutoff cc74=unit"},
        {"A loads 74, B learns 22", [&] (auto& a) { load (a, R"(<RyxMidiMap cc74="unit"/>)"); },
         [] (auto& b) { b.addMapping ("cutoff", 22); }, "cc20=gain cc22=cutoff cc74=unit"},
        {"A loads 74, B removes the cutoff", [&] (auto& a) { load (a, R"(<RyxMidiMap cc74="unit"/>)"); },
         [] (auto& b) { b.removeMapping ("cutoff"); }, "cc20=gain cc74=unit"},
        {"A learns 74 beside the cutoff, B too", [] (auto& a) { a.addMapping ("unit", 74); },
         [] (auto& b) { b.addMapping ("steps", 74); }, "cc20=gain cc74=cutoff;unit;steps"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        TwoInstancesOnAStoredMap instances;
        auto& settings = instances.settings;
        auto &a = instances.a, &b = instances.b;
        c.actOfA (a);
        runPostedMessages();
        c.actOfB (b);
        runPostedMessages();
        EXPECT_EQ (storedControllers (settings), juce::String (c.stored)) << c.what;

        // What the next start reads: nobody unbound "unit".
        TestProcessor third;
        RyxMidiLearn next (third);
        next.readFromSettings();
        EXPECT_EQ (next.getControllerFor ("unit"), 74) << c.what;
    }
}

TEST (RyxMidiLearnInstances, AChangeInOneProcessKeepsWhatAnotherStoredInTheSameListSince)
{
    // Two Standalones on one home: the other binds 74 to "unit" and saves; this one, whose copy
    // and settings still bind 74 to the cutoff, then moves the cutoff to 22.
    StandaloneOnAStoredMap standalone;
    ASSERT_NO_FATAL_FAILURE (
        saveInTheOtherStandalone ([] (juce::XmlElement& map) { map.setAttribute ("cc74", "unit"); }));

    standalone.learn.readFromXml (*juce::parseXML (R"(<RyxMidiMap cc22="cutoff"/>)"));
    runPostedMessages();
    ASSERT_TRUE (standalone.settings.save());
    const auto map = mapOnDisk();
    ASSERT_NE (map, nullptr);
    EXPECT_EQ (map->getStringAttribute ("cc74"), "unit");
    EXPECT_EQ (map->getStringAttribute ("cc22"), "cutoff");
    EXPECT_EQ (map->getStringAttribute ("cc20"), "gain");
    // This process now holds what the other stored.
    EXPECT_EQ (storedControllers (standalone.settings), "cc20=gain cc22=cutoff cc74=unit");
}
