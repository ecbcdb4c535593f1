#include "FuzzTargets.h"

#include "PlayerScriptRunner.h"
#include "arp/ArpPresetFiles.h"
#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "core/DataFolders.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "core/XmlReader.h"
#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "fx/space/ConvolutionAudioProcessor.h"
#include "platform/AppSupportRoots.h"
#include "presets/OnePreset.h"
#include "synth/RyxVoice.h"
#include "synth/RyxWavetable.h"
#include "synth/SharedWavetables.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
constexpr int maxBlock = 512;
constexpr double sampleRate = 48000.0;
// The longest impulse a file gives at that rate: two seconds, resampled.
constexpr int longestImpulse = (int) (2 * sampleRate) + 1;

/** The readers of files take a file: the input goes to one in the data root first. */
juce::File inputFile (const void* data, size_t size, const juce::String& extension)
{
    const auto file = AppSupportRoots::getUserRoot().getChildFile ("fuzz-input" + extension);
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);
    return file;
}

/** The extension of an audio file in the format its first bytes name (WAV otherwise). */
juce::String audioExtension (const void* data, size_t size)
{
    const juce::String head (static_cast<const char*> (data), juce::jmin ((size_t) 4, size));
    return head == "FORM" ? ".aif" : head == "fLaC" ? ".flac" : head == "OggS" ? ".ogg" : ".wav";
}

/** The documents the plug-in reads from files, read as it reads a file. */
std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size)
{
    return XmlReader::parse (data, size);
}

/** What the host reads back: every parameter finite and normalised. */
juce::String checkParameters (RyxAudioProcessor& p)
{
    for (auto* parameter : p.getParameters())
    {
        const auto value = parameter->getValue();
        if (!std::isfinite (value) || value < 0.0f || value > 1.0f)
            return "parameter " + parameter->getName (64) + " reads " + juce::String (value);
    }
    return {};
}

juce::String chordAndParameters (RyxAudioProcessor& p)
{
    const auto played = FuzzTargets::playChord (p);
    return played.isNotEmpty() ? played : checkParameters (p);
}

juce::String state (RyxAudioProcessor& p, const void* data, size_t size)
{
    p.setStateInformation (data, (int) size);
    return chordAndParameters (p);
}

juce::String soundPreset (RyxAudioProcessor& p, const void* data, size_t size)
{
    if (const auto document = parse (data, size))
        p.loadParametersFromXml (*document);
    return chordAndParameters (p);
}

juce::String midiMap (RyxAudioProcessor& p, const void* data, size_t size)
{
    if (const auto document = parse (data, size))
        p.getMidiLearn().readFromXml (*document);

    // Every controller at its extremes moves whatever the map bound.
    juce::MidiBuffer controllers;
    for (int cc = 0; cc < RyxMidiLearn::numControllers; ++cc)
        controllers.addEvent (juce::MidiMessage::controllerEvent (1, cc, cc % 2 == 0 ? 0 : 127), 0);
    p.getMidiLearn().processControllers (controllers);
    return chordAndParameters (p);
}

juce::String gEnvCurve (RyxAudioProcessor& p, const void* data, size_t size)
{
    auto& env = *p.gEnvs.getFirst();
    env.loadPresetFile (inputFile (data, size, RyxGEnv::presetExtension));
    {
        const juce::ScopedLock sl (env.nodeLock);
        const auto& nodes = env.getNodes();
        if (nodes.size() > GEnvCurve::maxNodes)
            return juce::String (nodes.size()) + " nodes";
        for (const auto* n : nodes)
            if (!(n->x >= 0.0f && n->x <= 1.0f && n->y >= 0.0f && n->y <= 1.0f && n->c >= -1.0f &&
                  n->c <= 1.0f))
                return "node " + juce::String (n->x) + ", " + juce::String (n->y) + ", " +
                       juce::String (n->c);
    }
    return chordAndParameters (p);
}

juce::String arpPreset (RyxAudioProcessor& p, const void* data, size_t size)
{
    p.arpOnOff->setValueNotifyingHost (1.0f);
    ArpPresetFiles::load (*p.arp, inputFile (data, size, ".xml"));
    return chordAndParameters (p);
}

juce::String chordPreset (RyxAudioProcessor& p, const void* data, size_t size)
{
    p.cmdActive->setValueNotifyingHost (1.0f);
    p.cmd->loadPresetFile (inputFile (data, size, ".xml"));
    return chordAndParameters (p);
}

/** The settings file read again by the settings every processor of the process shares, then
    taken up as its readers take it: the processor and the synthesiser on the file's change (HD
    tables, skin rules, theme, note handling), a voice and the MIDI map as a new instance reads
    them. No processor is built per input, so the reader itself gets the inputs. */
juce::String settings (RyxAudioProcessor& p, const void* data, size_t size)
{
    auto& shared = p.getGlobalSettings();
    {
        const juce::ScopedLock sl (shared.properties.getLock());
        shared.properties.getAllProperties().clear();
        const auto file = PluginProcessor::GlobalSettings::getSettingsFileLocation();
        file.getParentDirectory().createDirectory();
        file.replaceWithData (data, size);
        shared.reload();
        // The framework parses every value again as it saves.
        shared.properties.save();
    }
    auto& file = p.getSettingsFile();
    p.changeListenerCallback (&file);
    p.synth.changeListenerCallback (&file);
    {
        const RyxVoice voice (p.synth, file);
    }
    if (const auto map = XmlReader::parse (file.getValue (RyxMidiLearn::settingsKey)))
        p.getMidiLearn().readFromXml (*map);
    return chordAndParameters (p);
}

/** The preset database's record of one file: the header from the opening tag or the whole
    document, the whole sound read on demand, and a tag written into the file and read back. */
juce::String presetRecord (RyxAudioProcessor&, const void* data, size_t size)
{
    const auto root = getPresetsFolder().getChildFile (RyxAudioProcessor::soundPresetsFolder);
    const auto file = root.getChildFile ("User/Fuzz/fuzz-input.SndPr");
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);

    const OnePreset::Ptr record = new OnePreset (file, root);
    if (record->rating < 0 || record->rating > OnePreset::maxRating)
        return "rating " + juce::String (record->rating);
    record->loadFullXml();

    // A file that parses whole keeps parsing after a write, and holds what was written.
    if (XmlReader::parse (file) == nullptr || !record->writeListAttribute ("userTags", {"fuzz", "tag"}))
        return {};
    const OnePreset::Ptr again = new OnePreset (file, root);
    if (again->userTags.joinIntoString (";") != "fuzz;tag")
        return "user tags read back as \"" + again->userTags.joinIntoString (";") + "\"";
    return {};
}

/** An impulse-response file in the user's impulse folder, loaded by a convolution in the first
    insert slot; the host then prepares again, which builds the impulse's engine. */
juce::String impulse (RyxAudioProcessor& p, const void* data, size_t size)
{
    const auto file = getPresetsFolder()
                          .getChildFile ("IR Presets/User")
                          .getChildFile ("fuzz-input" + audioExtension (data, size));
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);

    // A new unit each time: one that already plays the file would not read it again.
    auto& slot = *p.fx->inserts[0];
    slot.setFxType (FxTypes::none);
    slot.setFxType (FxTypes::convolution);
    slot.parameters.active->setValueNotifyingHost (1.0f);
    slot.parameters.dryWet->setValueNotifyingHost (1.0f);
    auto* unit = dynamic_cast<ConvolutionAudioProcessor*> (slot.unit.get());
    if (unit == nullptr)
        return "no convolution in the slot";
    unit->loadImpulseResponse (file);
    p.prepareToPlay (sampleRate, maxBlock);
    if (unit->getCurrentImpulseLength() > longestImpulse)
        return "impulse of " + juce::String (unit->getCurrentImpulseLength()) + " samples";
    return chordAndParameters (p);
}

/** Both cuts (single cycles and 3D frames) of a file in the format its first bytes name. */
juce::String wavetable (RyxAudioProcessor&, const void* data, size_t size)
{
    const auto extension = audioExtension (data, size);
    const auto file = inputFile (data, size, extension);
    for (const bool is3D : {false, true})
    {
        const RyxWavetable::Ptr table = new RyxWavetable (file.getFullPathName(), is3D);
        table->run(); // the loading thread's work, on this thread
        const auto samples = (juce::int64) table->getNumFrames() * table->getFrameLength();
        if (samples > RyxWavetable::maxTableSamples)
            return "table of " + juce::String (table->getNumFrames()) + " frames";
        // Every sample of an uncompressed file takes at least one byte: more is silence read
        // past the end, which costs the memory of a real table.
        if ((extension == ".wav" || extension == ".aif") && samples > (juce::int64) size)
            return "table of " + juce::String (samples) + " samples from " +
                   juce::String ((juce::int64) size) + " bytes";
        const auto& frames = table->getFrames();
        for (int ch = 0; ch < frames.getNumChannels(); ++ch)
            for (int i = 0; i < frames.getNumSamples(); ++i)
                if (!std::isfinite (frames.getSample (ch, i)))
                    return "frame " + juce::String (ch) + " holds " + juce::String (frames.getSample (ch, i));
    }
    return {};
}

/** A sample file on the first sampler oscillator, loaded as a state's file is (on its loading
    thread, through the table cache), then a chord through it at full gain. */
juce::String sample (RyxAudioProcessor& p, const void* data, size_t size)
{
    // A new name each time: the cache hands a sample it loaded to any later request for its path.
    static int inputs = 0;
    const auto extension = audioExtension (data, size);
    const auto file = inputFile (data, size, "-" + juce::String (++inputs) + extension);
    const auto path = file.getFullPathName();
    p.synth.loadSamplerSample (0, path);

    // An empty input writes no file: the oscillator is left without a sample at once.
    const auto& slot = p.synth.samplerOscData[0];
    if (!file.existsAsFile())
        return slot.getSample() == nullptr ? chordAndParameters (p) : "a sample for a missing file";

    // A sample is delivered once its thread is done, also when the file gave nothing.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (slot.getSample() == nullptr || slot.getSample()->getPath() != path)
    {
        if (std::chrono::steady_clock::now() > end)
            return "the sample did not arrive within 30 s";
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    file.deleteFile();
    SharedWavetables::User()->timerCallback(); // no message loop runs here: drop the earlier samples

    const auto loaded = slot.getSample();
    if (loaded->getLength() > RyxSamplerTable::maxLength ||
        loaded->getNumChannels() > RyxSamplerTable::maxChannels)
        return "sample of " + juce::String (loaded->getLength()) + " frames in " +
               juce::String (loaded->getNumChannels()) + " channels";
    // Every sample of an uncompressed file takes at least one byte: more is silence read past
    // the end.
    if ((extension == ".wav" || extension == ".aif") && loaded->getLength() > (juce::int64) size)
        return "sample of " + juce::String (loaded->getLength()) + " frames from " +
               juce::String ((juce::int64) size) + " bytes";
    for (const auto* values : {&loaded->getSamples(), &loaded->getSlopes()})
        for (int ch = 0; ch < values->getNumChannels(); ++ch)
            for (int i = 0; i < values->getNumSamples(); ++i)
                if (!std::isfinite (values->getSample (ch, i)))
                    return "sample value " + juce::String (values->getSample (ch, i));

    auto& gain = *p.samplerParameters[0].oscGain;
    gain.setValueNotifyingHost (gain.convertTo0to1 (0.0f));
    return chordAndParameters (p);
}
/** A player's script of keys, pedals, wheels and switches on the factory sounds, then the checks
    of a player who let go (PlayerScriptRunner). */
juce::String player (RyxAudioProcessor& p, const void* data, size_t size)
{
    if (!PlayerScriptRunner::writeFactoryContent())
        return "the factory content could not be written";
    PlayerScriptRunner runner (p);
    const auto script = PlayerScript::fromBytes (data, size);
    if (auto fault = runner.run (script); fault.isNotEmpty())
        return fault + "\nscript:\n" + runner.describe (script);
    return {};
}
} // namespace

namespace FuzzTargets
{
const std::vector<Target>& all()
{
    // clang-format off
    static const std::vector<Target> targets{
        {"state",     state},
        {"preset",    soundPreset},
        {"midimap",   midiMap},
        {"genv",      gEnvCurve},
        {"arp",       arpPreset},
        {"chords",    chordPreset},
        {"settings",  settings},
        {"wavetable", wavetable},
        {"record",    presetRecord},
        {"impulse",   impulse},
        {"sample",    sample},
        {"player",    player}};
    // clang-format on
    return targets;
}

const Target* find (const juce::String& name)
{
    for (const auto& target : all())
        if (name == target.name)
            return &target;
    return nullptr;
}

juce::String playChord (RyxAudioProcessor& p)
{
    juce::AudioBuffer<float> buffer (2, maxBlock);
    const int before = p.nonFiniteBlocks.load();
    for (int b = 0; b < 10; ++b)
    {
        const int n = 1 + (b * 97) % maxBlock;
        buffer.setSize (2, n, false, false, true);
        juce::MidiBuffer midi;
        for (const int note : {48, 55, 64})
        {
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 0);
            if (b == 6)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        }
        p.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                if (!std::isfinite (buffer.getSample (ch, i)))
                    return "output not finite in block " + juce::String (b);
    }
    if (p.nonFiniteBlocks.load() != before)
        return "the output guard silenced a block that was not finite";
    return {};
}
} // namespace FuzzTargets
