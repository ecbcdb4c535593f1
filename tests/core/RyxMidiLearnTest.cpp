#include "core/RyxMidiLearn.h"
#include "core/XmlReader.h"
#include "support/AllocationCounter.h"
#include "support/HangGuard.h"
#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ (learn.getMapping (0), juce::Array<int> ({2})); // a malformed name reads as 0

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

    // Every controller first bound to a parameter of its own, repeated 5,000 times; then
    // controller 5 named again under 1,919 more names ("cc5x0", "cc5x1", ...), each time with
    // 400 other parameters: each binding used to search the 127 other long lists. The file
    // is just under what the reader takes.
    constexpr int fillerLength = 5000, numRepeats = 1919, perRepeat = 400;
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
        text += " cc5x" + std::to_string (k) + "=\"" + other (k, 0);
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
