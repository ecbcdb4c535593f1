/*
 * Writes the factory arpeggiator presets into temporary data roots and checks that the processor's
 * arpeggiator lists them as one folder of four. It then loads each preset in turn and plays a held
 * C major chord through it. Each preset must be tagged as an arpeggiator preset, fill the note
 * store when loaded and give at least four note-ons.
 */
#include "tools/content/FactoryArpPresets.h"
#include "arp/ArpPresetFiles.h"
#include "arp/ArpSequencer.h"
#include "plugin/RyxAudioProcessor.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

TEST (FactoryArpPresets, EachPresetLoadsAndPlaysAChord)
{
    TempDataRoots roots;
    juce::Array<FactoryFile> written;
    ASSERT_TRUE (FactoryArpPresets::write (written));
    ASSERT_EQ (written.size(), 4);

    RyxAudioProcessor p;
    const auto listing = ArpPresetFiles::list (p.arp->presetsFolder);
    ASSERT_EQ (listing.size(), 1u);
    EXPECT_EQ (listing[0].name, FactoryArpPresets::folderName);
    EXPECT_EQ (listing[0].children.size(), 4u);

    for (const auto& entry : written)
    {
        SCOPED_TRACE (entry.file.getFileName());
        EXPECT_EQ (entry.kind, FactoryFile::Kind::arpPreset);
        ASSERT_TRUE (ArpPresetFiles::load (*p.arp, entry.file));
        EXPECT_GT (p.arp->noteStore.noteEntries.getNumChildren(), 0);

        // A C major chord held for a bar at 120 BPM on the arpeggiator's own clock.
        auto& arp = *p.arp;
        // Host sync is switched off so the arpeggiator steps on its own clock, since the third
        // argument to processBlock is nullptr.
        arp.hostSyncParameter->setValueNotifyingHost (0.0f);
        arp.prepareToPlay (48000.0);
        arp.enabled = true;
        juce::MidiBuffer midi;
        for (int note : {60, 64, 67})
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        int noteOns = 0;
        // 200 blocks of 480 samples at 48 kHz make two seconds. The chord goes in only before the
        // first block, and the buffer is cleared after each count so that no note-on is counted
        // twice.
        for (int block = 0; block < 200; ++block)
        {
            arp.processBlock (midi, 480, nullptr);
            for (const auto metadata : midi)
                noteOns += metadata.getMessage().isNoteOn() ? 1 : 0;
            midi.clear();
        }
        EXPECT_GE (noteOns, 4);
        arp.enabled = false;
    }
}
