#include "FuzzSeeds.h"

#include "ContentAudioFile.h"
#include "FactoryArpPresets.h"
#include "FactoryChordPresets.h"
#include "FactoryGEnvPresets.h"
#include "FactorySoundBank.h"
#include "PlayerScript.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "core/XmlReader.h"
#include "plugin/RyxAudioProcessor.h"

#include <functional>
#include <string>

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

/** An opening tag's attributes: count distinct names "<prefix>0", "<prefix>1", ... */
std::string manyAttributes (const char* prefix, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += " " + std::string (prefix) + std::to_string (i) + "=\"" + std::to_string (i % 7) + "\"";
    return text;
}

void writeText (SeedFolder& folder, const juce::String& extension, const std::string& text)
{
    folder.next (extension).replaceWithData (text.data(), text.size());
}

/** Lists as long and names as many as the reader takes (just under its bounds on elements and
    distinct names): each reader must walk a list once and keep only what it holds, so that a
    reader turned quadratic shows as a slow input. Each document's own names leave room under
    the name bound. */
constexpr int longList = XmlReader::maxElements - 10000;
constexpr int namesPerElement = 1900;
constexpr int numNamedElements = (XmlReader::maxNames - 1000) / namesPerElement;

/** The state of a new processor with every list it reads grown, in its binary form; and one
    whose elements carry thousands of names no reader knows. Also as sound presets. */
int writeLongStates (const juce::File& root)
{
    SeedFolder states (root, "state"), presets (root, "preset");
    states.count = presets.count = 200;
    const auto write = [&] (const juce::XmlElement& document) {
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (document, blob);
        states.next (".bin").replaceWithData (blob.getData(), blob.getSize());
        document.writeTo (presets.next (".SndPr"));
    };

    RyxAudioProcessor processor;
    juce::MemoryBlock own;
    processor.getStateInformation (own);
    const auto fresh = juce::AudioProcessor::getXmlFromBinary (own.getData(), (int) own.getSize());
    if (fresh == nullptr)
        return 0;

    // Prepended from the last: appending walks the list each time.
    const auto grow = [] (juce::XmlElement* list, int count,
                          const std::function<juce::XmlElement*(int)>& child) {
        if (list != nullptr)
            for (int i = count; --i >= 0;)
                list->prependChildElement (child (i));
    };
    {
        juce::XmlElement document (*fresh);
        grow (document.getChildByName ("NoteEntries"), longList / 3, [] (int i) {
            auto* e = new juce::XmlElement ("note");
            e->setAttribute ("step", i % 64);
            e->setAttribute ("pitch", i % 6);
            e->setAttribute ("octave", i % 3 - 1);
            e->setAttribute ("length", 1 + i % 4);
            return e;
        });
        grow (document.getChildByName ("ModMatrix"), longList / 6, [] (int i) {
            auto* e = new juce::XmlElement ("connection");
            e->setAttribute ("source", "LFO 1");
            e->setAttribute ("dest", "Volume All");
            e->setAttribute ("depth", (i % 200) / 100.0 - 1.0);
            e->setAttribute ("hidden", i % 2);
            return e;
        });
        grow (document.getChildByName ("GEnv0"), longList / 6, [] (int i) {
            auto* e = new juce::XmlElement ("node");
            e->setAttribute ("x", (i * 7919 % 1000) / 999.0);
            e->setAttribute ("y", (i % 5) / 4.0);
            return e;
        });
        grow (document.getChildByName ("cmd"), longList / 6, [] (int i) {
            auto* e = new juce::XmlElement ("InputNote");
            e->setAttribute ("Value", i % 300);
            if (i % 2 == 0)
                e->createNewChildElement ("OutputNote")->setAttribute ("Value", i % 140);
            return e;
        });
        write (document);
    }
    {
        juce::XmlElement document (*fresh);
        // Elements with few names of their own, each kept under the bound on one element's.
        const char* named[] = {"NoteEntries", "Parameters", "ModMatrix", "cmd"};
        for (int n = 0; n < numNamedElements; ++n)
            if (auto* element = document.getChildByName (named[n % 4]))
                for (int i = 0; i < namesPerElement; ++i)
                    element->setAttribute ("n" + juce::String (n) + "_" + juce::String (i), i % 7);
        write (document);
    }
    return 4;
}

/** Arpeggiator presets: a note list as long as the reader takes, lane rows past the three there
    are, and elements with thousands of names. */
int writeLongArpPresets (const juce::File& root)
{
    SeedFolder arps (root, "arp");
    arps.count = 200;
    std::string text ("<DIZi2Ziz><NoteEntries>");
    for (int i = 0; i < longList - 5000; ++i)
        text += "<note step=\"" + std::to_string (i % 64) + "\" pitch=\"" + std::to_string (i % 6) +
                "\" octave=\"" + std::to_string (i % 3 - 1) + "\" length=\"" + std::to_string (1 + i % 9) +
                "\"/>";
    text += "</NoteEntries><modulationDataTree>";
    for (int r = 0; r < 5000; ++r)
        text += "<modData0 step" + std::to_string (r % 64) + "=\"0.5\"/>";
    text += "</modulationDataTree></DIZi2Ziz>";
    writeText (arps, ".xml", text);

    text = "<DIZi2Ziz><Parameters" + manyAttributes ("p", namesPerElement) + "/><modulationDataTree>";
    const char* prefixes[] = {"step", "s", "v"};
    for (int r = 0; r < juce::jmin (3, numNamedElements - 1); ++r)
        text += "<modData0" + manyAttributes (prefixes[r], namesPerElement) + "/>";
    text += "</modulationDataTree></DIZi2Ziz>";
    writeText (arps, ".xml", text);
    return 2;
}

/** Chord presets: more chords than the device holds, a chord of more notes than it holds, and
    elements with thousands of names. */
int writeLongChordPresets (const juce::File& root)
{
    SeedFolder chords (root, "chords");
    chords.count = 200;
    std::string text ("<Preset MultiOn=\"1\"><InputNote Value=\"60\">");
    for (int n = 0; n < 5000; ++n)
        text += "<OutputNote Value=\"" + std::to_string (n % 200) + "\"/>";
    text += "</InputNote>";
    for (int k = 0; k < (longList - 5000) / 2; ++k)
        text += "<InputNote Value=\"" + std::to_string (k % 400 - 100) + "\"><OutputNote Value=\"" +
                std::to_string (k % 128) + "\"/></InputNote>";
    text += "<SingleMode Value=\"60\"><OutputNote Value=\"64\"/></SingleMode></Preset>";
    writeText (chords, ".xml", text);

    text = "<Preset" + manyAttributes ("m", namesPerElement) + ">";
    for (int n = 1; n < numNamedElements; ++n)
        text += "<InputNote Value=\"" + std::to_string (n) + "\"" +
                manyAttributes (("i" + std::to_string (n) + "_").c_str(), namesPerElement) + "/>";
    text += "</Preset>";
    writeText (chords, ".xml", text);
    return 2;
}

/** Curve presets: far more nodes than a curve keeps, in no order, and nodes with thousands of
    names. */
int writeLongCurvePresets (const juce::File& root)
{
    SeedFolder curves (root, "genv");
    curves.count = 200;
    std::string text ("<GEnvPreset>");
    for (int i = 0; i < longList; ++i)
        text += "<node x=\"" + std::to_string ((i * 7919 % 10007) / 10006.0) + "\" y=\"" +
                std::to_string ((i % 11) / 10.0) + "\" c=\"" + std::to_string ((i % 5) / 2.0 - 1.0) +
                "\" s=\"0\"/>";
    text += "</GEnvPreset>";
    writeText (curves, ".GnvPr", text);

    text = "<GEnvPreset>";
    for (int n = 0; n < numNamedElements; ++n)
        text += "<node x=\"" + std::to_string (n / (numNamedElements - 1.0)) + "\" y=\"0.5\"" +
                manyAttributes (("a" + std::to_string (n) + "_").c_str(), namesPerElement) + "/>";
    text += "</GEnvPreset>";
    writeText (curves, ".GnvPr", text);
    return 2;
}

/** MIDI maps: every controller named again and again under names of its own ("cc5x17" reads
    as controller 5), each time with long lists; and a map with a long list of children, which
    no reader takes. */
int writeLongMidiMaps (const juce::File& root)
{
    SeedFolder maps (root, "midimap");
    maps.count = 200;
    const char* ids[] = {"morphOsc0", "outGain",  "freqFilter0", "resFilter0",
                         "macro1",    "rateLFO0", "unknown"};
    std::string text ("<RyxMidiMap");
    for (int k = 0; k < XmlReader::maxAttributesPerElement - 1; ++k)
    {
        text += " cc" + std::to_string (k % 128) + "x" + std::to_string (k / 128) + "=\"";
        for (int i = 0; i < 60; ++i)
            text += std::string (i > 0 ? ";" : "") + ids[(k + i) % 7];
        text += "\"";
    }
    text += "/>";
    writeText (maps, ".xml", text);

    text = "<RyxMidiMap cc1=\"outGain\">";
    for (int i = 0; i < longList; ++i)
        text += "<cc" + std::to_string (i % 128) + "/>";
    text += "</RyxMidiMap>";
    writeText (maps, ".xml", text);
    return 2;
}

/** A settings file of tens of thousands of values, each of its own name, under the file's size
    bound: the framework's properties look each name up along a list. */
int writeManySettings (const juce::File& root)
{
    SeedFolder settings (root, "settings");
    settings.count = 200;
    std::string text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>");
    for (int i = 0; i < 30000; ++i)
        text += "<VALUE name=\"k" + std::to_string (i) + "\" val=\"" + std::to_string (i % 10) + "\"/>";
    text += "</PROPERTIES>\n";
    writeText (settings, ".settings", text);
    return 1;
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

namespace
{
/** A few of the player scripts the suite plays from its seeds. */
int writePlayerScripts (const juce::File& root)
{
    SeedFolder scripts (root, "player");
    for (const juce::int64 seed : {1, 2, 3})
    {
        const auto bytes = PlayerScript::seedBytes (seed);
        scripts.next (".bin").replaceWithData (bytes.getData(), bytes.getSize());
    }
    return scripts.count;
}
} // namespace

int FuzzSeeds::write (const juce::File& root)
{
    return writeSounds (root) + writeMidiMaps (root) + writeFactoryPresets (root) + writeSettings (root) +
           writeWavetables (root) + writeImpulses (root) + writeSamples (root) + writeLyingAudio (root) +
           writeHostileDocuments (root) + writeLongStates (root) + writeLongArpPresets (root) +
           writeLongChordPresets (root) + writeLongCurvePresets (root) + writeLongMidiMaps (root) +
           writeManySettings (root) + writePlayerScripts (root);
}
