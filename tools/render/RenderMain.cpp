// Renders a phrase (built in, or a standard MIDI file) through a VST3 bundle into a WAV file and
// prints how much faster (or slower) than real time it rendered.
//
//   ryx_render --plugin "RYX 2.vst3" --out phrase.wav [--midi song.mid] [--rate 48000]
//              [--block 256] [--bpm 120] [--state state.xml] [--repeat N]

#include "../host/HostedPlugin.h"
#include "core/OutsideFile.h"
#include "core/XmlReader.h"

#include <cmath>
#include <iostream>

namespace
{
const char* const usage =
    "usage: ryx_render --plugin <bundle.vst3> [--out phrase.wav] [--midi song.mid] [--rate 48000]\n"
    "                  [--block 256] [--bpm 120] [--state <file>] [--repeat N]\n"
    "\n"
    "Loads the VST3 bundle as a DAW does, renders a built-in phrase (or the MIDI file) and writes\n"
    "it to a WAV file.\n"
    "  --state   a state to render with: the plug-in's own state document (as XML text or in its\n"
    "            binary form) or a host's saved state of the plug-in; anything else is refused\n"
    "  --repeat  renders the phrase N times, for a steadier speed reading\n";

const juce::StringArray optionsWithValues{"--plugin", "--out",   "--midi", "--rate",
                                          "--block",  "--state", "--bpm",  "--repeat"};

int fail (const juce::String& message)
{
    std::cerr << "ryx_render: " << message << std::endl;
    return 1;
}

// JUCE's VST3 hosting keeps the component's state, base64-coded, in this child of its document.
constexpr const char* hostComponentTag = "IComponent";

// The largest state file read: the largest document the plug-in reads, in the framework's binary
// form (its magic number and length before the text, a zero byte after it).
constexpr size_t binaryHeaderBytes = 9;
constexpr size_t maxStateBytes = XmlReader::maxDocumentBytes + binaryHeaderBytes;

/** A document from the XML text or the framework's binary form; null for anything else. Read as
    the plug-in reads outside text: damaged bytes are decoded safely, and text the framework's
    reader would never return from is refused unread. */
std::unique_ptr<juce::XmlElement> readDocument (const juce::MemoryBlock& data)
{
    if (auto binary = XmlReader::parseFromBinary (data.getData(),
                                                  (int) juce::jmin (data.getSize(), (size_t) 0x7fffffff)))
        return binary;
    return XmlReader::parse (data.getData(), data.getSize());
}

/** Applies a state file in any form the plug-in or a host writes it; false, with the reason,
    when the file is none of them. */
bool applyState (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error)
{
    if (!file.exists() || file.isDirectory())
    {
        error = "cannot read state " + file.getFullPathName();
        return false;
    }

    const auto current = HostedPlugin::getProcessorState (plugin);
    if (current == nullptr)
    {
        error = "the plug-in gives no state of its own to compare " + file.getFileName() + " with";
        return false;
    }
    const auto isOwn = [&current] (const juce::XmlElement* document) {
        return document != nullptr && document->hasTagName (current->getTagName());
    };
    const auto notAState = [&] (const juce::String& why) {
        error = file.getFullPathName() + " is not a state of this plug-in (" + why +
                "); it takes the plug-in's own state document, as XML or in its binary form, or a "
                "host's saved state of it";
        return false;
    };

    // Read once, and only a regular file up to the bound: a pipe would never answer, a device
    // never end, and a file too large for any state would only cost memory.
    juce::MemoryBlock data;
    if (!OutsideFile::isRegularFile (file))
        return notAState ("not a regular file");
    if (!OutsideFile::read (file, maxStateBytes, data))
        return notAState ("larger than any state, or unreadable");

    auto document = readDocument (data);
    if (document == nullptr)
        return notAState ("not an XML document");

    if (isOwn (document.get()))
        return HostedPlugin::setProcessorState (plugin, *document) || notAState ("the host took no state");

    // A host's saved state: the plug-in's own document inside, which is checked the same way.
    juce::MemoryBlock component;
    if (document->getChildByName (hostComponentTag) == nullptr ||
        !component.fromBase64Encoding (document->getChildElementAllSubText (hostComponentTag, {})))
        return notAState ("its document is <" + document->getTagName() + ">, expected <" +
                          current->getTagName() + ">");
    if (!isOwn (readDocument (component).get()))
        return notAState ("the host's state holds no state of this plug-in");

    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*document, blob);
    plugin.setStateInformation (blob.getData(), (int) blob.getSize());
    return true;
}

/** "42×" or "1.5×": whole times from ten up. */
juce::String times (double ratio)
{
    return (ratio >= 10.0 ? juce::String (juce::roundToInt (ratio)) : juce::String (ratio, 1)) +
           juce::String (juce::CharPointer_UTF8 ("\xc3\x97"));
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::StringPairArray options;
    for (int i = 1; i < argc; ++i)
    {
        const auto arg = juce::String::fromUTF8 (argv[i]);
        if (arg == "--help" || arg == "-h")
        {
            std::cout << usage;
            return 0;
        }
        if (!optionsWithValues.contains (arg))
        {
            std::cerr << "ryx_render: unknown option " << arg << "\n" << usage;
            return 2;
        }
        if (i + 1 >= argc)
        {
            std::cerr << "ryx_render: " << arg << " needs a value\n" << usage;
            return 2;
        }
        options.set (arg, juce::String::fromUTF8 (argv[++i]));
    }
    const auto option = [&options] (const char* name, const char* fallback) {
        return options.containsKey (name) ? options[name] : juce::String (fallback);
    };
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    if (!options.containsKey ("--plugin"))
    {
        std::cerr << "ryx_render: no plug-in given (--plugin)\n" << usage;
        return 2;
    }
    const juce::File bundle = cwd.getChildFile (option ("--plugin", ""));
    const juce::File out = cwd.getChildFile (option ("--out", "phrase.wav"));
    const double rate = option ("--rate", "48000").getDoubleValue();
    const int block = option ("--block", "256").getIntValue();
    const double bpm = option ("--bpm", "120").getDoubleValue();
    const int repeat = option ("--repeat", "1").getIntValue();
    const auto midiPath = option ("--midi", "");
    const auto statePath = option ("--state", "");

    if (!bundle.exists())
        return fail ("plug-in bundle not found: " + bundle.getFullPathName());
    if (!(rate >= 8000.0 && rate <= 768000.0) || block < 1 || block > 65536)
        return fail ("invalid sample rate or block size (8000 to 768000 Hz, 1 to 65536 samples)");
    if (!(bpm >= 10.0 && bpm <= 999.0) || repeat < 1 || repeat > 1000)
        return fail ("invalid tempo or repeat count (10 to 999 bpm, 1 to 1000 times)");

    juce::String error;
    auto plugin = HostedPlugin::load (bundle, rate, block, error);
    if (plugin == nullptr)
        return fail (error);

    // A new instance loads its first sound in the background; a project would not start at once.
    HostedPlugin::waitUntilReady (*plugin);

    if (statePath.isNotEmpty())
    {
        if (!applyState (*plugin, cwd.getChildFile (statePath), error))
            return fail (error);
        // The tables the state names load on their own threads.
        juce::Thread::sleep (HostedPlugin::tableLoadingMs);
    }

    juce::MidiBuffer events;
    int length = 0;
    if (midiPath.isNotEmpty())
    {
        if (!HostedPlugin::readMidiFile (cwd.getChildFile (midiPath), rate, events, length))
            return fail ("cannot read MIDI file " + midiPath);
    }
    else
    {
        events = HostedPlugin::makeDemoPhrase (rate, bpm, length);
    }

    juce::AudioBuffer<float> audio;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (int r = 0; r < repeat; ++r)
        audio = HostedPlugin::render (*plugin, events, length, block);
    const double seconds = (juce::Time::getMillisecondCounterHiRes() - started) * 0.001;
    plugin->releaseResources();

    if (!HostedPlugin::writeWav (out, audio, rate))
        return fail ("cannot write " + out.getFullPathName());

    const double audioSeconds = repeat * length / rate;
    std::cout << "wrote " << out.getFullPathName() << " (" << juce::String (length / rate, 2) << " s, peak "
              << juce::String (audio.getMagnitude (0, audio.getNumSamples()), 3) << ")" << std::endl;
    std::cout << "rendered " << juce::String (audioSeconds, 2) << " s in " << juce::String (seconds, 2)
              << " s";
    if (audioSeconds > 0.0 && seconds > 0.0)
    {
        const double ratio = audioSeconds / seconds;
        std::cout << " (" << (ratio >= 1.0 ? times (ratio) + " faster" : times (1.0 / ratio) + " slower")
                  << " than real time)";
    }
    std::cout << std::endl;
    return 0;
}
