/*
 * Loads a VST3 bundle through JUCE's VST3 format, sets it up as a synth host would, and drives it
 * offline. State goes through the host's own blob: getStateInformation yields binary XML whose
 * IComponent child holds the plug-in's processor state in base64. getProcessorState unwraps that
 * child, setProcessorStateBytes swaps new bytes into it before calling setStateInformation, and
 * waitUntilReady polls the unwrapped state. Diagnostic exports are reached with dlopen and dlsym
 * on the bundle's shared object, which must already be loaded. The other helpers build or read
 * MIDI, render it block by block and write a 24-bit WAV.
 */
#include "HostedPlugin.h"

#include "core/OutsideFile.h"
#include "core/XmlReader.h"

#include <dlfcn.h>

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::load (const juce::File& bundle, double sampleRate,
                                                               int blockSize, juce::String& error,
                                                               bool prepare)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }

    // Only the first class the bundle lists is made; createInstanceFromDescription fills error
    // itself when it returns null.
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    if (instance == nullptr)
        return nullptr;

    // A synth host gives the instrument no input and a stereo output.
    auto layout = instance->getBusesLayout();
    // setBusesLayout's result is not checked, so a plug-in that refuses this layout keeps its own.
    for (auto& in : layout.inputBuses)
        in = juce::AudioChannelSet::disabled();
    if (!layout.outputBuses.isEmpty())
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    instance->setBusesLayout (layout);

    // Called even when prepare is false, so an unprepared instance still reports the rate and
    // block size a restored project would give it.
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    if (prepare)
        instance->prepareToPlay (sampleRate, blockSize);
    return instance;
}

namespace
{
constexpr const char* componentTag = "IComponent";

std::unique_ptr<juce::XmlElement> hostedState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock blob;
    plugin.getStateInformation (blob);
    // Null when the host's blob is not in the framework's binary XML form.
    return XmlReader::parseFromBinary (blob.getData(), (int) blob.getSize());
}
} // namespace

bool HostedPlugin::waitUntilReady (juce::AudioPluginInstance& plugin, int timeoutMs)
{
    // The deadline is in the millisecond counter, and the loop below polls the state every 10 ms.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        // The sound is applied when the state names it.
        const auto state = getProcessorState (plugin);
        // A state that cannot be read and an empty PresetFile attribute both count as not applied
        // yet.
        if (state != nullptr && state->getStringAttribute ("PresetFile").isNotEmpty())
            break;
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (10);
    }
    // The tables may still be arriving after the sound is named, so the whole wait can run up to
    // tableLoadingMs past timeoutMs.
    juce::Thread::sleep (tableLoadingMs);
    return true;
}

std::unique_ptr<juce::XmlElement> HostedPlugin::getProcessorState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock component;
    const auto wrapper = hostedState (plugin);
    // Null both when the wrapper is missing and when the IComponent text does not decode as
    // base64.
    if (wrapper == nullptr ||
        !component.fromBase64Encoding (wrapper->getChildElementAllSubText (componentTag, {})))
        return nullptr;
    return XmlReader::parseFromBinary (component.getData(), (int) component.getSize());
}

bool HostedPlugin::setProcessorState (juce::AudioPluginInstance& plugin, const juce::XmlElement& document)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (document, blob);
    return setProcessorStateBytes (plugin, blob);
}

bool HostedPlugin::setProcessorStateBytes (juce::AudioPluginInstance& plugin,
                                           const juce::MemoryBlock& processorState)
{
    auto wrapper = hostedState (plugin);
    auto* component = wrapper != nullptr ? wrapper->getChildByName (componentTag) : nullptr;
    if (component == nullptr)
        return false;

    // Only the text of IComponent is replaced, so the wrapper's other children go back to the
    // plug-in as they came.
    component->deleteAllTextElements();
    component->addTextElement (processorState.toBase64Encoding());

    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*wrapper, blob);
    // setStateInformation reports nothing, so true only means a wrapper was there to carry the
    // bytes.
    plugin.setStateInformation (blob.getData(), (int) blob.getSize());
    return true;
}

namespace
{
/** Calls one of the bundle's diagnostic exports with the argument; -1 when it has none. */
template <typename... Args>
int callBundleExport (const juce::File& bundle, const char* name, Args... args)
{
    // The bundle's shared object is loaded already: this only asks for a handle to it.
    for (const auto& object :
         bundle.getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so"))
    {
        // With RTLD_NOLOAD, dlopen gives a handle only for an object already resident, and dlclose
        // then drops just the reference this call added.
        auto* handle = dlopen (object.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle == nullptr)
            continue;
        using Function = int (*) (Args...);
        const auto function = reinterpret_cast<Function> (dlsym (handle, name));
        // Only the first resident object is asked; -1 comes back both when it lacks the symbol and
        // when no object is loaded.
        const int result = function != nullptr ? function (args...) : -1;
        dlclose (handle);
        return result;
    }
    return -1;
}
} // namespace

int HostedPlugin::nonFiniteBlockCount (const juce::File& bundle)
{
    return callBundleExport (bundle, "ryxNonFiniteBlockCount");
}

int HostedPlugin::holdSoundLoads (const juce::File& bundle, int hold)
{
    return callBundleExport (bundle, "ryxHoldSoundLoads", hold);
}

juce::AudioBuffer<float> HostedPlugin::render (juce::AudioPluginInstance& plugin,
                                               const juce::MidiBuffer& events, int numSamples, int blockSize)
{
    // processBlock uses one buffer for input and output, so it needs the larger channel count;
    // since load disables the inputs, that is normally the output count.
    const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> out (plugin.getTotalNumOutputChannels(), numSamples);
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer blockMidi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = juce::jmin (blockSize, numSamples - start);
        // The last block may be shorter: 1000 samples in blocks of 256 run as 256, 256, 256 and
        // 232, and shrinking this way avoids reallocating.
        block.setSize (channels, n, false, false, true);
        block.clear();
        blockMidi.clear();
        // Takes the events in [start, start + n) and shifts them by -start, so an event at sample
        // 600 lands at 88 in the block that starts at 512.
        blockMidi.addEvents (events, start, n, -start);

        plugin.processBlock (block, blockMidi);

        // Only the output channels are kept.
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.copyFrom (ch, start, block, ch, 0, n);
    }
    return out;
}

juce::MidiBuffer HostedPlugin::makeDemoPhrase (double sampleRate, double bpm, int& lengthInSamples)
{
    juce::MidiBuffer events;
    // At 48 kHz and 120 bpm a beat is 24000 samples.
    const double samplesPerBeat = sampleRate * 60.0 / bpm;
    auto at = [&] (double beat) { return (int) std::lround (beat * samplesPerBeat); };
    auto note = [&] (int pitch, double beat, double beats, int velocity) {
        events.addEvent (juce::MidiMessage::noteOn (1, pitch, (juce::uint8) velocity), at (beat));
        // The note-off falls one sample before the note's end: a chord note at beat 0 held 1.9
        // beats ends at sample 45600 - 1 = 45599.
        events.addEvent (juce::MidiMessage::noteOff (1, pitch), at (beat + beats) - 1);
    };

    // Am - F - C - G, two beats each, with a melody on top.
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    for (int c = 0; c < 4; ++c)
        for (int p : chords[c])
            note (p, c * 2.0, 1.9, 80);

    const int melody[] = {76, 72, 69, 72, 77, 76, 72, 69, 79, 76, 72, 76, 74, 71, 67, 74};
    for (int i = 0; i < 16; ++i)
        note (melody[i], i * 0.5, 0.45, 100);

    // Eight beats of music (four two-beat chords, sixteen half-beat melody notes) plus two of
    // tail: 240000 samples at 48 kHz and 120 bpm.
    lengthInSamples = at (8.0 + 2.0); // two beats of tail
    return events;
}

bool HostedPlugin::readMidiFile (const juce::File& file, double sampleRate, juce::MidiBuffer& events,
                                 int& lengthInSamples)
{
    // Read whole and bounded first: the framework's reader would read a device to its end and
    // wait on a pipe for good.
    juce::MemoryBlock data;
    if (!OutsideFile::read (file, maxMidiFileBytes, data))
        return false;
    juce::MemoryInputStream in (data, false);
    juce::MidiFile midi;
    if (!midi.readFrom (in))
        return false;

    // From here each message's timestamp is in seconds.
    midi.convertTimestampTicksToSeconds();
    double lastSeconds = 0.0;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (const auto* holder : *midi.getTrack (t))
        {
            // A file without a time division gives no finite times; the song's length is bounded
            // before any audio is made for it.
            const auto& m = holder->message;
            const auto seconds = m.getTimeStamp();
            // Written as a negated range so that a NaN time fails too.
            if (!(seconds >= 0.0 && seconds <= maxSongSeconds))
                return false;
            // Every event counts toward the length, including ones the filter below drops, such as
            // meta events.
            lastSeconds = juce::jmax (lastSeconds, seconds);
            if (m.isNoteOnOrOff() || m.isController() || m.isPitchWheel() || m.isAftertouch() ||
                m.isChannelPressure() || m.isProgramChange())
                events.addEvent (m, (int) std::lround (seconds * sampleRate));
        }

    // One second of tail after the last event: an event at 10 s gives 528000 samples at 48 kHz.
    lengthInSamples = (int) std::lround ((lastSeconds + 1.0) * sampleRate);
    return true;
}

bool HostedPlugin::writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // JUCE's output stream appends to an existing file, so the old file goes first.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 24, {}, 0));
    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
