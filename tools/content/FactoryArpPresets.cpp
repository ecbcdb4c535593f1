#include "FactoryArpPresets.h"

#include "arp/ArpPresetFiles.h"
#include "arp/ArpSequencer.h"
#include "core/DataFolders.h"
#include "plugin/RyxAudioProcessor.h"

#include <functional>

namespace
{
constexpr int noteWrap = 2;
constexpr int octaveWrap = 3;
constexpr int highLow = 1;
constexpr int eighth = 7, sixteenth = 10; // indices of the beat values

void set (PluginParameter* parameter, float plain)
{
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

void setLane (ArpSequencer& arp, int lane, int step, double value)
{
    arp.modulationDataTree.getChild (lane).setProperty ("step" + juce::String (step), value, nullptr);
}

constexpr int velocityLane = 2;

/** Up through the held chord and the two octaves above it, then back down. */
void designOctaveClimb (ArpSequencer& arp)
{
    set (arp.noteOrderParameter, (float) octaveWrap);
    set (arp.beatValueParameter, (float) sixteenth);
    set (arp.sequenceLengthParameter, 12.0f);
    set (arp.gateLengthParameter, 0.8f);
    for (int s = 0; s < 12; ++s)
    {
        addArpNoteEntry (arp.noteStore, s, s < 6 ? s : 11 - s, 0, 1);
        setLane (arp, velocityLane, s, s % 6 == 0 ? 1.0 : 0.72);
        setLane (arp, 0, s, (s < 6 ? s : 11 - s) / 5.0); // follows the height
    }
}

/** A steady run of sixteenths through the held keys, accented on the beat. */
void designUpSixteenths (ArpSequencer& arp)
{
    set (arp.noteOrderParameter, (float) noteWrap);
    set (arp.beatValueParameter, (float) sixteenth);
    set (arp.sequenceLengthParameter, 16.0f);
    set (arp.gateLengthParameter, 0.5f);
    for (int s = 0; s < 16; ++s)
    {
        addArpNoteEntry (arp.noteStore, s, s % 6, 0, 1);
        setLane (arp, velocityLane, s, s % 4 == 0 ? 1.0 : 0.66);
    }
}

/** The root an octave down on the beat and the whole chord on the offbeats, in eighths. */
void designOffbeatPulse (ArpSequencer& arp)
{
    set (arp.beatValueParameter, (float) eighth);
    set (arp.sequenceLengthParameter, 8.0f);
    set (arp.gateLengthParameter, 0.4f);
    for (int s = 0; s < 8; ++s)
    {
        if (s % 2 == 0)
            addArpNoteEntry (arp.noteStore, s, 0, -1, 1);
        else
            for (int row = 0; row < ArpSequencer::numRows; ++row)
                addArpNoteEntry (arp.noteStore, s, row, 0, 1);
        setLane (arp, 0, s, s % 2 == 0 ? 0.0 : 1.0); // opens on the chords
        setLane (arp, velocityLane, s, s % 2 == 0 ? 0.9 : 0.7);
    }
}

/** A swung line down from the top key, with held notes and ghosted steps. */
void designSwingWalk (ArpSequencer& arp)
{
    set (arp.noteOrderParameter, (float) highLow);
    set (arp.beatValueParameter, (float) sixteenth);
    set (arp.sequenceLengthParameter, 16.0f);
    set (arp.swingParameter, 62.0f);
    set (arp.gateLengthParameter, 0.9f);
    // step, row, octave, length: rows count from the top key down (High-Low)
    // clang-format off
    const int notes[][4] = {
        {0, 5, 0, 2}, {2, 4, 0, 1}, {3, 3, 0, 1}, {4, 5, 1, 1}, {6, 4, 0, 2},
        {8, 5, 0, 1}, {9, 3, 0, 1}, {10, 4, 0, 1}, {11, 2, 0, 1}, {12, 5, -1, 3},
        {15, 4, 0, 1},
    };
    // clang-format on
    for (const auto& n : notes)
        addArpNoteEntry (arp.noteStore, n[0], n[1], n[2], n[3]);
    for (int s = 0; s < 16; ++s)
    {
        setLane (arp, velocityLane, s, s % 4 == 0 ? 0.95 : (s % 2 == 1 ? 0.55 : 0.75));
        setLane (arp, 1, s, s / 15.0); // a ramp over the bar
    }
}

bool writePreset (const juce::File& file, const std::function<void (ArpSequencer&)>& design,
                  juce::Array<FactoryFile>& written)
{
    RyxAudioProcessor processor;
    design (*processor.arp);
    if (!file.getParentDirectory().createDirectory() || !ArpPresetFiles::save (*processor.arp, file))
        return false;

    FactoryFile entry;
    entry.file = file;
    entry.kind = FactoryFile::Kind::arpPreset;
    written.add (entry);
    return true;
}
} // namespace

bool FactoryArpPresets::write (juce::Array<FactoryFile>& written)
{
    struct Design
    {
        const char* fileName;
        void (*design) (ArpSequencer&);
    };
    const Design designs[] = {{"Octave Climb.xml", designOctaveClimb},
                              {"Up Sixteenths.xml", designUpSixteenths},
                              {"Offbeat Pulse.xml", designOffbeatPulse},
                              {"Swing Walk.xml", designSwingWalk}};

    const auto folder =
        getPresetsFolder().getChildFile (ArpPresetFiles::folderName).getChildFile (folderName);
    for (const auto& d : designs)
        if (!writePreset (folder.getChildFile (d.fileName), d.design, written))
            return false;
    return true;
}
