#include "FactoryChordPresets.h"

#include "chords/CMDProcessor.h"
#include "plugin/RyxAudioProcessor.h"

#include <vector>

namespace
{
struct ChordPreset
{
    const char* name;
    bool multi;
    /** Input note and its chord; single-mode presets hold one chord, played from the root. */
    std::vector<std::pair<int, juce::Array<int>>> chords;
};

const std::vector<ChordPreset>& presets()
{
    // clang-format off
    static const std::vector<ChordPreset> list{
        {"Major Seventh", false, {{60, {60, 64, 67, 71}}}},
        {"Minor Ninth", false, {{60, {60, 63, 67, 70, 74}}}},
        {"Open Fifths", false, {{60, {48, 55, 60, 67}}}},
        // The white keys of the octave below middle C play the sevenths of C major above it.
        {"C Major Sevenths", true, {{48, {60, 64, 67, 71}}, {50, {62, 65, 69, 72}}, {52, {64, 67, 71, 74}},
                                    {53, {65, 69, 72, 76}}, {55, {67, 71, 74, 77}}, {57, {69, 72, 76, 79}},
                                    {59, {71, 74, 77, 81}}}},
        // Close voicings of a minor progression that move little from chord to chord.
        {"A Minor Progression", true, {{45, {57, 60, 64, 67, 71}}, {41, {53, 57, 60, 64}}, {43, {55, 59, 62, 67}},
                                       {40, {52, 56, 59, 62}}, {38, {50, 53, 57, 60}}, {48, {48, 55, 62, 64}}}},
    };
    // clang-format on
    return list;
}
} // namespace

bool FactoryChordPresets::write (juce::Array<FactoryFile>& written)
{
    RyxAudioProcessor processor;
    auto& cmd = *processor.cmd;
    const auto folder = cmd.presetsFolder.getChildFile ("Factory");

    for (const auto& preset : presets())
    {
        // An empty state clears every chord and sets the mode.
        juce::XmlElement empty ("Preset");
        empty.setAttribute ("MultiOn", preset.multi ? 1 : 0);
        cmd.readState (empty, true);

        for (const auto& [inputNote, chord] : preset.chords)
        {
            cmd.selectInputNote (inputNote);
            cmd.setChordOfCurrentInputNote (chord);
        }

        const auto file = folder.getChildFile (juce::String (preset.name) + ".xml");
        if (!cmd.savePresetFile (file))
            return false;

        FactoryFile entry;
        entry.file = file;
        entry.kind = FactoryFile::Kind::chordPreset;
        written.add (entry);
    }
    return true;
}
