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

/** A sound as the preset database finds it: the header on the opening tag, as the save panel
    and the factory writer put it. */
void writeRecord (RyxAudioProcessor& p, const juce::String& author, const juce::File& file)
{
    juce::XmlElement root (p.getPresetTagName());
    root.setAttribute ("genres", "Ambient;Techno");
    root.setAttribute ("userTags", "");
    root.setAttribute ("subCategories", "Soft");
    root.setAttribute ("categories", "Lead");
    root.setAttribute ("author", author);
    root.setAttribute ("rating", 3);
    root.setAttribute ("outerHeaderOnly", 1);
    p.saveParametersToXml (root);
    root.writeTo (file);
}

int writeSounds (const juce::File& root)
{
    SeedFolder states (root, "state"), presets (root, "preset"), records (root, "record");
    auto write = [&] (RyxAudioProcessor& p) {
        juce::MemoryBlock blob;
        p.getStateInformation (blob);
        states.next (".bin").replaceWithData (blob.getData(), blob.getSize());
        if (const auto document =
                juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize()))
        {
            document->writeTo (presets.next (".SndPr"));
            document->writeTo (records.next (".SndPr")); // the older layout: no header
        }
        // Multi-byte characters in the header, and a header long enough that the database's
        // first read ends inside one of them.
        writeRecord (p, juce::CharPointer_UTF8 ("Zo\xc3\xab \xe2\x80\x94 \xf0\x9f\x8e\xb9"),
                     records.next (".SndPr"));
        writeRecord (p, juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe2\x80\x94"), 2800),
                     records.next (".SndPr"));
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
    return states.count + presets.count + records.count;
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
                           {1, 256, 16, ".aif"},
                           {2, 1024, 16, ".flac"}};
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
/** Short impulse responses in each form the convolution reads: stereo and mono, 16, 24 and 32
    bits, 44.1 and 48 kHz, WAV and AIFF. */
int writeImpulses (const juce::File& root)
{
    SeedFolder impulses (root, "impulse");
    struct Impulse
    {
        int channels, bits;
        double rate;
        const char* extension;
    };
    // clang-format off
    const Impulse forms[] = {{2, 24, 48000.0, ".wav"},
                             {1, 16, 44100.0, ".wav"},
                             {2, 32, 44100.0, ".wav"},
                             {2, 16, 48000.0, ".aif"},
                             {2, 24, 44100.0, ".flac"}};
    // clang-format on
    juce::Random random (1);
    for (const auto& form : forms)
    {
        // A burst of noise that decays, as a small room gives.
        juce::AudioBuffer<float> audio (form.channels, 600);
        for (int ch = 0; ch < form.channels; ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * std::exp (-(float) i / 120.0f));
        ContentAudioFile::write (impulses.next (form.extension), audio, form.rate, form.bits);
    }
    return impulses.count;
}

/** Documents that attack a reader rather than our formats: a document type declaration with a
    self-naming entity, nested entities, an external entity, elements nested far deeper than any
    of ours, and long runs of character references; each as every document target reads it. */
int writeHostileDocuments (const juce::File& root)
{
    const auto nested =
        juce::String::repeatedString ("<a>", 2000) + juce::String::repeatedString ("</a>", 2000);
    const auto references = juce::String::repeatedString ("&#233;", 4000);
    const juce::String bodies[] = {
        R"(<!DOCTYPE r [<!ENTITY a "&xa;">]><RYX2>&a;</RYX2>)",
        R"(<!DOCTYPE r [<!ENTITY a "xxxxxxxx"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;">]><RYX2 name="&c;">&c;</RYX2>)",
        R"(<!DOCTYPE r [<!ENTITY e SYSTEM "file:///dev/zero">]><RYX2>&e;</RYX2>)",
        "<RYX2>" + nested + "</RYX2>",
        "<RYX2 name=\"" + references + "\"><pluginParameters/><![CDATA[" + references + "]]></RYX2>",
    };
    const juce::String documentTargets[] = {"preset", "record", "midimap", "genv",
                                            "arp",    "chords", "settings"};

    int count = 0;
    SeedFolder states (root, "state");
    for (const auto& body : bodies)
    {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356); // the framework's binary header, as a host hands the state back
        out.writeInt ((int) body.getNumBytesAsUTF8() + 1);
        out << body;
        out.writeByte (0);
        out.flush();
        states.next (".bin").replaceWithData (blob.getData(), blob.getSize());
        ++count;

        for (const auto& target : documentTargets)
        {
            SeedFolder folder (root, target.toRawUTF8());
            folder.count = 100 + count; // after the target's own seeds
            // The settings file holds the document as a value, which the framework parses again.
            juce::XmlElement settings ("PROPERTIES");
            auto* value = settings.createNewChildElement ("VALUE");
            value->setAttribute ("name", "midiMap");
            value->setAttribute ("val", body);
            folder.next (".xml").replaceWithText (target == "settings" ? settings.toString() : body);
            ++count;
        }
    }
    return count;
}

/** Short samples as the sampler reads them: mono and stereo, WAV, AIFF and FLAC. */
int writeSamples (const juce::File& root)
{
    SeedFolder samples (root, "sample");
    struct Sample
    {
        int channels, bits;
        const char* extension;
    };
    const Sample forms[] = {{1, 16, ".wav"}, {2, 24, ".aif"}, {2, 16, ".flac"}};
    for (const auto& form : forms)
    {
        // A plucked tone: a decaying sum of two partials.
        juce::AudioBuffer<float> audio (form.channels, 3000);
        for (int ch = 0; ch < form.channels; ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (
                    ch, i,
                    0.5f * std::exp (-(float) i / 800.0f) *
                        (std::sin (0.05f * (float) i) + 0.3f * std::sin (0.15f * (float) (i + ch))));
        ContentAudioFile::write (samples.next (form.extension), audio, 44100.0, form.bits);
    }
    return samples.count;
}

/** Headers that lie, for every target that reads audio files: an AIFF of -1 bits whose sound
    chunk claims 4 GB (it hung the framework's read loop), and a FLAC of 42 bytes whose stream
    information claims two million frames and that holds none. */
int writeLyingAudio (const juce::File& root)
{
    const auto aiff = FuzzSeeds::aiffWithSampleSize (0xffff, 0xffffffffu);
    const auto flac = FuzzSeeds::emptyFlac (1u << 21);
    int count = 0;
    for (const auto* target : {"wavetable", "impulse", "sample"})
    {
        SeedFolder folder (root, target);
        folder.folder.getChildFile ("lying-sample-size.aif").replaceWithData (aiff.getData(), aiff.getSize());
        folder.folder.getChildFile ("lying-length.flac").replaceWithData (flac.getData(), flac.getSize());
        count += 2;
    }
    return count;
}
} // namespace

juce::MemoryBlock FuzzSeeds::aiffWithSampleSize (juce::uint16 sampleSize, juce::uint32 soundBytes)
{
    juce::MemoryOutputStream out;
    out.write ("FORM", 4);
    out.writeIntBigEndian (4 + 26 + 16 + 16);
    out.write ("AIFFCOMM", 8);
    out.writeIntBigEndian (18);
    out.writeShortBigEndian (1); // channels
    out.writeIntBigEndian (16); // frames
    out.writeShortBigEndian ((short) sampleSize);
    const juce::uint8 rate44100[10] = {0x40, 0x0e, 0xac, 0x44, 0, 0, 0, 0, 0, 0}; // 80-bit extended
    out.write (rate44100, sizeof (rate44100));
    out.write ("SSND", 4);
    out.writeIntBigEndian ((int) soundBytes);
    out.writeIntBigEndian (0); // offset
    out.writeIntBigEndian (0); // block size
    for (int i = 0; i < 16; ++i)
        out.writeByte ((char) (i * 9));
    return out.getMemoryBlock();
}

juce::MemoryBlock FuzzSeeds::emptyFlac (juce::uint32 claimedFrames)
{
    juce::MemoryOutputStream out;
    out.write ("fLaC", 4);
    const juce::uint8 lastStreamInfo[4] = {0x80, 0, 0, 34};
    out.write (lastStreamInfo, sizeof (lastStreamInfo));
    out.writeShortBigEndian (4096); // smallest block
    out.writeShortBigEndian (4096); // largest block
    for (int i = 0; i < 6; ++i)
        out.writeByte (0); // frame sizes unknown
    // rate (20 bits), channels - 1 (3), bits - 1 (5), frames (36)
    const auto packed = ((juce::uint64) 44100 << 44) | ((juce::uint64) 15 << 36) | claimedFrames;
    out.writeInt64BigEndian ((juce::int64) packed);
    for (int i = 0; i < 16; ++i)
        out.writeByte (0); // no MD5
    return out.getMemoryBlock();
}

int FuzzSeeds::write (const juce::File& root)
{
    return writeSounds (root) + writeMidiMaps (root) + writeFactoryPresets (root) + writeSettings (root) +
           writeWavetables (root) + writeImpulses (root) + writeSamples (root) + writeLyingAudio (root) +
           writeHostileDocuments (root);
}
