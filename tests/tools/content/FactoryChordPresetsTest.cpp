/*
 * Writes the factory chord presets and loads each into a chord device set up on a test host. Each
 * file must sit in the device's presets folder as a Preset XML document and must turn one input
 * note into at least three output events. Across the whole set, both single and multi mode must
 * appear.
 */
#include "tools/content/FactoryChordPresets.h"
#include "chords/CMDProcessor.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

TEST (FactoryChordPresets, EachLoadsIntoTheDeviceAndPlaysChords)
{
    TempDataRoots roots;
    juce::Array<FactoryFile> written;
    ASSERT_TRUE (FactoryChordPresets::write (written));
    ASSERT_GE (written.size(), 4);

    TestProcessor host;
    juce::MidiKeyboardState keyboard;
    CMDProcessor cmd (keyboard);
    cmd.createParameters (host);
    cmd.on = true;
    bool singleSeen = false, multiSeen = false;
    for (const auto& entry : written)
    {
        SCOPED_TRACE (entry.file.getFileName());
        EXPECT_EQ (entry.kind, FactoryFile::Kind::chordPreset);
        EXPECT_TRUE (entry.file.isAChildOf (cmd.presetsFolder));
        EXPECT_EQ (juce::parseXML (entry.file)->getTagName(), "Preset");
        ASSERT_TRUE (cmd.loadPresetFile (entry.file));

        // Every preset turns some input note into a chord of at least three notes.
        const auto mapped = cmd.getMappedInputNotes();
        (cmd.isMultiMode() ? multiSeen : singleSeen) = true;
        // Multi mode responds only to mapped input notes, so the first mapped note is played. In
        // single mode any key serves, and 62 is used.
        const int input = cmd.isMultiMode() ? mapped.getFirst() : 62;
        juce::MidiBuffer midi;
        cmd.processNextMidiBuffer (midi, 64); // the load's all-notes-off
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, input, (juce::uint8) 100), 0);
        cmd.processNextMidiBuffer (midi, 64);
        EXPECT_GE (midi.getNumEvents(), 3);
    }
    EXPECT_TRUE (singleSeen && multiSeen);
}
