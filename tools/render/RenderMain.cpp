// Renders a phrase (built in, or a standard MIDI file) through a VST3 bundle into a WAV file and
// prints the time spent as a ratio to real time.
//
//   ryx_render --plugin "RYX 2.vst3" --out phrase.wav [--midi song.mid] [--rate 48000]
//              [--block 256] [--bpm 120] [--state blob.bin] [--repeat N]

#include "../host/HostedPlugin.h"

#include <iostream>

namespace
{
juce::String argValue (const juce::StringArray& args, const juce::String& name, const juce::String& fallback)
{
    const int i = args.indexOf (name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

int fail (const juce::String& message)
{
    std::cerr << "ryx_render: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const juce::File bundle =
        juce::File::getCurrentWorkingDirectory().getChildFile (argValue (args, "--plugin", {}));
    const juce::File out =
        juce::File::getCurrentWorkingDirectory().getChildFile (argValue (args, "--out", "phrase.wav"));
    const double rate = argValue (args, "--rate", "48000").getDoubleValue();
    const int block = argValue (args, "--block", "256").getIntValue();
    const double bpm = argValue (args, "--bpm", "120").getDoubleValue();
    const int repeat = juce::jmax (1, argValue (args, "--repeat", "1").getIntValue());
    const auto midiPath = argValue (args, "--midi", {});
    const auto statePath = argValue (args, "--state", {});

    if (!bundle.exists())
        return fail ("plug-in bundle not found: " + bundle.getFullPathName());
    if (rate < 8000.0 || block < 1)
        return fail ("invalid sample rate or block size");

    juce::String error;
    auto plugin = HostedPlugin::load (bundle, rate, block, error);
    if (plugin == nullptr)
        return fail (error);

    // A new instance loads its first sound in the background; a project would not start at once.
    HostedPlugin::waitUntilReady (*plugin);

    if (statePath.isNotEmpty())
    {
        juce::MemoryBlock state;
        if (!juce::File (statePath).loadFileAsData (state))
            return fail ("cannot read state " + statePath);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
    }

    juce::MidiBuffer events;
    int length = 0;
    if (midiPath.isNotEmpty())
    {
        if (!HostedPlugin::readMidiFile (juce::File::getCurrentWorkingDirectory().getChildFile (midiPath),
                                         rate, events, length))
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
    std::cout << "render time " << juce::String (seconds, 3) << " s for " << juce::String (audioSeconds, 2)
              << " s of audio: " << juce::String (seconds / audioSeconds, 4) << " x real time" << std::endl;
    return 0;
}
