#include "CMDTestSupport.h"
#include "core/XmlReader.h"
#include "support/HangGuard.h"

#include <gtest/gtest.h>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace CMDProcessorStateTests
{

using namespace cmdtest;

namespace
{
void map (CMDProcessor& cmd, int inputNote, const juce::Array<int>& chord)
{
    cmd.selectInputNote (inputNote);
    cmd.setChordOfCurrentInputNote (chord);
}

/** The device's state as one line of text; without its preset file when asked. */
juce::String stateText (const CMDProcessor& cmd, bool withPresetFile = true)
{
    juce::XmlElement state ("cmd");
    cmd.writeState (state);
    if (!withPresetFile)
        state.deleteAllChildElementsWithTagName ("CMDPreset");
    return state.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& xml)
{
    return juce::parseXML (xml);
}
} // namespace

TEST (CMDProcessorState, WritesEveryChordAndTheMode)
{
    Device d;
    map (d.cmd, 48, {60, 64, 67});
    EXPECT_EQ (stateText (d.cmd), "<cmd MultiOn=\"1\"><InputNote Value=\"48\"><OutputNote Value=\"60\"/>"
                                  "<OutputNote Value=\"64\"/><OutputNote Value=\"67\"/></InputNote>"
                                  "<SingleMode Value=\"60\"/></cmd>");

    // The chord preset in use comes first, relative to the preset folder, when it exists.
    const auto preset = d.cmd.presetsFolder.getChildFile ("Bass/Walk.xml");
    d.cmd.setPresetFile (preset);
    EXPECT_FALSE (stateText (d.cmd).contains ("CMDPreset"));
    ASSERT_TRUE (preset.create().wasOk());
    juce::XmlElement state ("cmd");
    d.cmd.writeState (state);
    ASSERT_NE (state.getFirstChildElement(), nullptr);
    EXPECT_EQ (state.getFirstChildElement()->getTagName(), "CMDPreset");
    EXPECT_EQ (state.getFirstChildElement()->getStringAttribute ("PresetFile"), "Bass/Walk.xml");
}

TEST (CMDProcessorState, EntriesAreWrittenInTheMapsOrder)
{
    // Slots by the note modulo 101, the latest entry of a slot first; a key set again keeps its
    // place.
    Device d;
    for (const int note : {5, 0, 101})
        map (d.cmd, note, {note});
    map (d.cmd, 0, {1});
    const auto state = parse (stateText (d.cmd));
    juce::StringArray order;
    for (const auto* e : state->getChildWithTagNameIterator ("InputNote"))
        order.add (e->getStringAttribute ("Value"));
    EXPECT_EQ (order.joinIntoString (","), "101,0,5");
}

TEST (CMDProcessorState, ReadsWhatItCanAndBoundsTheRest)
{
    Device d;
    d.cmd.multiModeParam->setValueNotifyingHost (0.0f);
    const auto state = parse (R"(<cmd>
        <InputNote Value="50"><OutputNote Value="62"/><OutputNote Value="62"/><OutputNote Value="65"/></InputNote>
        <InputNote Value="52"><OutputNote Value="1"/></InputNote>
        <InputNote Value="52"><OutputNote Value="-7"/><OutputNote Value="12x"/><OutputNote/></InputNote>
        <InputNote Value="abc"><OutputNote Value="99999999999999999999"/></InputNote>
        <Unknown Value="3"/>
        <SingleMode Value="61"><OutputNote Value="64"/><OutputNote Value="60"/></SingleMode>
        <SingleMode><OutputNote Value="1"/></SingleMode>
      </cmd>)");
    d.cmd.readState (*state, false);

    EXPECT_TRUE (d.cmd.isMultiMode()); // "MultiOn" missing
    EXPECT_EQ (d.cmd.getChordOfInputNote (50), juce::Array<int> ({62, 65}));
    EXPECT_EQ (d.cmd.getChordOfInputNote (52), juce::Array<int> ({-7, 12, 0})); // the later one
    EXPECT_EQ (d.cmd.getChordOfInputNote (0), juce::Array<int> ({1 << 16})); // saturated
    EXPECT_EQ (d.cmd.getSingleChord(), juce::Array<int> ({64, 60})); // the first; its root stays
    EXPECT_EQ (d.cmd.singleRoot, 60);

    // Counts are bounded: entries and notes beyond what a device holds are left out.
    juce::XmlElement big ("cmd");
    for (int k = 0; k < ChordMap::maxEntries + 50; ++k)
    {
        auto* input = big.createNewChildElement ("InputNote");
        input->setAttribute ("Value", 1000 + k);
        for (int n = 0; n < (k == 0 ? ChordMap::maxNotes + 20 : 1); ++n)
            input->createNewChildElement ("OutputNote")->setAttribute ("Value", n);
    }
    big.setAttribute ("MultiOn", 0);
    d.cmd.readState (big, false);
    EXPECT_FALSE (d.cmd.isMultiMode());
    EXPECT_EQ (d.cmd.getChordOfInputNote (1000).size(), ChordMap::maxNotes);
    EXPECT_EQ (parse (stateText (d.cmd))->getNumChildElements(), ChordMap::maxEntries + 1);
    EXPECT_TRUE (d.cmd.getSingleChord().isEmpty()); // no "SingleMode": emptied
}

TEST (CMDProcessorState, RoundTripsThroughStateAndPresetFiles)
{
    Device a;
    map (a.cmd, 48, {60, 64, 67});
    map (a.cmd, 50, {62, 65, 69, 72});
    map (a.cmd, 101, {70});
    a.cmd.transposeChords (60); // notes beyond the MIDI range are kept
    a.cmd.multiModeParam->setValueNotifyingHost (0.0f);
    a.cmd.setChordOfCurrentInputNote ({60, 63, 67});
    a.cmd.multiModeParam->setValueNotifyingHost (1.0f);
    const auto written = stateText (a.cmd);

    Device b;
    b.cmd.readState (*parse (written), false);
    EXPECT_EQ (stateText (b.cmd), written);

    const auto file = a.cmd.presetsFolder.getChildFile ("Mine/Chords.xml");
    ASSERT_TRUE (a.cmd.savePresetFile (file));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Preset"));

    struct Told : CMDProcessor::Listener
    {
        void cmdPresetChanged (const juce::String& path) override { paths.add (path); }
        juce::StringArray paths;
    } told;
    Device c;
    c.cmd.addListener (&told);
    ASSERT_TRUE (c.cmd.loadPresetFile (file));
    EXPECT_EQ (stateText (c.cmd, false), written);
    EXPECT_EQ (c.cmd.getPresetFile(), file);
    EXPECT_EQ (told.paths, juce::StringArray (file.getFullPathName()));

    // What is no chord preset changes nothing.
    const auto notXml = file.getSiblingFile ("Notes.txt");
    ASSERT_TRUE (notXml.replaceWithText ("not a preset"));
    for (const auto& bad : {notXml, file.getParentDirectory(), file.getSiblingFile ("Missing.xml")})
    {
        EXPECT_FALSE (c.cmd.loadPresetFile (bad)) << bad.getFileName();
        EXPECT_EQ (c.cmd.getPresetFile(), file);
    }
    EXPECT_EQ (told.paths.size(), 1);
    c.cmd.removeListener (&told);
}

TEST (CMDProcessorState, ThePresetLockKeepsChordsAndModeFromStates)
{
    Device d;
    map (d.cmd, 48, {60, 64, 67});
    const auto before = stateText (d.cmd);
    d.cmd.presetLocked = true;

    juce::XmlElement other ("cmd");
    other.setAttribute ("MultiOn", 0);
    d.cmd.readState (other, false);
    EXPECT_EQ (stateText (d.cmd), before);
    EXPECT_EQ (d.play(), std::vector<std::string>{}); // nothing was armed

    // A chord preset chosen on the page applies all the same.
    d.cmd.readState (other, true);
    EXPECT_FALSE (d.cmd.isMultiMode());
    EXPECT_TRUE (d.cmd.getChordOfInputNote (48).isEmpty());
}

TEST (CMDProcessorState, AChordPresetOfTensOfThousandsOfChordsKeepsWhatTheDeviceHolds)
{
    Device d;
    const auto presetOf = [&] (int numChords, const char* name) {
        std::string text ("<Preset MultiOn=\"1\">");
        for (int k = 0; k < numChords; ++k)
            text += "<InputNote Value=\"" + std::to_string (k % 1000) + "\"><OutputNote Value=\"" +
                    std::to_string (k % 128) + "\"/></InputNote>";
        text += "<SingleMode Value=\"60\"/></Preset>";
        const auto file = d.cmd.presetsFolder.getChildFile (name);
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithData (text.data(), text.size()));
        return file;
    };

    {
        const HangGuard guard ("a chord preset of 45,000 chords", std::chrono::seconds (120));
        ASSERT_TRUE (d.cmd.loadPresetFile (presetOf (45000, "Many.xml")));
    }
    // The first input notes up to a full map, each with the chord of its last entry.
    const auto written = parse (stateText (d.cmd, false));
    EXPECT_EQ (written->getNumChildElements(), ChordMap::maxEntries + 1); // and "SingleMode"
    EXPECT_EQ (d.cmd.getChordOfInputNote (5), juce::Array<int> ({44005 % 128}));
    const auto kept = stateText (d.cmd);

    // Past the reader's bound the file is refused as a damaged one is: the chords stay.
    EXPECT_FALSE (d.cmd.loadPresetFile (presetOf (XmlReader::maxElements / 2, "Too Many.xml")));
    EXPECT_EQ (stateText (d.cmd), kept);
}
} // namespace CMDProcessorStateTests
