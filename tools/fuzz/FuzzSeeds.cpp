#include "FuzzSeeds.h"

#include "ContentAudioFile.h"
#include "FactoryArpPresets.h"
#include "FactoryChordPresets.h"
#include "FactoryGEnvPresets.h"
#include "FactorySoundBank.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "plugin/RyxAudioProcessor.h"

namespace
{
class SeedFolder
{
public:
    SeedFolder (const juce::File& root, const char* target) : folder (root.getChildFile (target))
    {
        folder.createDirectory();
    }

    juce::File next (const juce::String& extension)
    {
        return folder.getChildFile ("seed-" + juce::String (count++) + extension);
    }

    juce::File folder;
    int count = 0;
};

int writeSounds (const juce::File& root)
{
    SeedFolder states (root, "state"), presets (root, "preset");
    auto write = [&] (RyxAudioProcessor& p) {
        juce::MemoryBlock blob;
        p.getStateInformation (blob);
        states.next (".bin").replaceWithData (blob.getData(), blob.getSize());
        if (const auto document =
                juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize()))
            document->writeTo (presets.next (".SndPr"));
    };

    {
        RyxAudioProcessor fresh;
        write (fresh);
    }
    for (const auto& sound : FactorySoundBank::all())
    {
        RyxAudioProcessor p;
        SoundDesigner designer (p);
        FactorySoundBank::baseline (designer);
        sound.design (designer);
        write (p);
    }
    return states.count + presets.count;
}

int writeMidiMaps (const juce::File& root)
{
    SeedFolder maps (root, "midimap");
    for (const auto* map : {"<RyxMidiMap cc1=\"morphOsc0\" cc7=\"outGain\"/>",
                            "<RyxMidiMap cc74=\"freqFilter0;resFilter0\" cc11=\"macro1\"/>",
                            "<RyxMidiMap cc0=\"\" cc127=\"rateLFO0;;unknown\"/>"})
        maps.next (".xml").replaceWithText (map);
    return maps.count;
}

/** The factory's own curve, arpeggiator and chord presets, copied from where their writers put them. */
int writeFactoryPresets (const juce::File& root)
{
    juce::Array<FactoryFile> written;
    FactoryGEnvPresets::write (written);
    FactoryArpPresets::write (written);
    FactoryChordPresets::write (written);

    SeedFolder curves (root, "genv"), arps (root, "arp"), chords (root, "chords");
    for (const auto& f : written)
    {
        auto& folder = f.kind == FactoryFile::Kind::gEnvPreset  ? curves
                       : f.kind == FactoryFile::Kind::arpPreset ? arps
                                                                : chords;
        f.file.copyFileTo (folder.next (f.file.getFileExtension()));
    }
    return curves.count + arps.count + chords.count;
}

/** Settings files as the plug-in writes them: usual values, and values at and past their ends. */
int writeSettings (const juce::File& root)
{
    SeedFolder settings (root, "settings");
    // clang-format off
    const std::vector<std::vector<std::pair<const char*, juce::var>>> cases{
        {{"hdOn", true}, {"theme", "Default"}, {"ADSRhold", 20}, {"noteOptim", false},
         {"oscVoice1pan", 0.25}, {"oscVoice2pan", 0.75}, {"filterKnobCenter", 1000.0},
         {"oscVoiceCPU", 3}, {"filterCPU", 2}, {"filterDriveCPU", 4}, {"eqCPU", 1}},
        {{"hdOn", false}, {"loadPresetsSkinsButton", true}, {"ADSRhold", 100000},
         {"oscVoice1pan", "nan"}, {"oscVoice3pan", -5.0}, {"filterKnobCenter", "inf"},
         {"oscVoiceCPU", 2147483647}, {"filterCPU", -1}, {"noteOptim", true}}};
    // clang-format on
    for (const auto& values : cases)
    {
        juce::PropertiesFile file (settings.next (".settings"),
                                   PluginProcessor::GlobalSettings::getOptions());
        for (const auto& [key, value] : values)
            file.setValue (key, value);
        juce::XmlElement map ("RyxMidiMap");
        map.setAttribute ("cc1", "morphOsc0");
        file.setValue (RyxMidiLearn::settingsKey, &map);
        file.saveIfNeeded();
    }
    return settings.count;
}

/** Small tables in each form the reader opens: single cycles, 3D frames, float samples, AIFF. */
int writeWavetables (const juce::File& root)
{
    SeedFolder tables (root, "wavetable");
    struct Table
    {
        int frames, length, bits;
        const char* extension;
    };
    // clang-format off
    const Table forms[] = {{1, 256, 24, ".wav"},
                           {2, 2048, 16, ".wav"},
                           {1, 512, 32, ".wav"},
                           {1, 256, 16, ".aif"}};
    // clang-format on
    for (const auto& form : forms)
    {
        juce::AudioBuffer<float> audio (1, form.frames * form.length);
        for (int f = 0; f < form.frames; ++f)
            for (int i = 0; i < form.length; ++i)
            {
                // A saw that turns into a sine over the frames.
                const double phase = (double) i / form.length,
                             mix = (double) f / juce::jmax (1, form.frames - 1);
                const double saw = 2.0 * phase - 1.0,
                             sine = std::sin (juce::MathConstants<double>::twoPi * phase);
                audio.setSample (0, f * form.length + i, (float) (0.8 * ((1.0 - mix) * saw + mix * sine)));
            }
        ContentAudioFile::write (tables.next (form.extension), audio, 48000.0, form.bits);
    }
    return tables.count;
}
} // namespace

int FuzzSeeds::write (const juce::File& root)
{
    return writeSounds (root) + writeMidiMaps (root) + writeFactoryPresets (root) + writeSettings (root) +
           writeWavetables (root);
}
