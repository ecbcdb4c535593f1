// The whole plug-in as a DAW runs it: the built VST3 bundle loaded through JUCE's VST3 hosting at
// 48 kHz in 256-sample blocks, with the factory content in a temporary home folder. The default
// sound plays a held four-note chord, also with its chain's chorus and phaser, and its hall and
// delay, switched on (its sound starts them bypassed); the heavy sound holds 1, 8, 16 or 32 notes
// on three oscillators of nine unison copies and a sub each, through both filters. Rates are per
// second of CPU time of the rendering thread, steadier than wall time on a shared machine:
// "realtime" is seconds of audio, "copies" oscillator copy-samples (unison copies and subs) and
// "notes" note-blocks of 256 samples.
#include "HostedPlugin.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <initializer_list>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

std::unique_ptr<juce::AudioPluginInstance> loadReady (benchmark::State& state)
{
    juce::String error;
    auto plugin = HostedPlugin::load (juce::File (RYX_VST3_BUNDLE), sampleRate, blockSize, error);
    if (plugin == nullptr)
        state.SkipWithError (error.toRawUTF8());
    else if (!HostedPlugin::waitUntilReady (*plugin))
        state.SkipWithError ("the first sound did not arrive");
    return plugin;
}

/** The default sound made heavy: every wavetable oscillator with nine unison copies and a sub,
    both filters running, 32 voices. */
bool makeHeavy (juce::AudioPluginInstance& plugin)
{
    auto document = HostedPlugin::getProcessorState (plugin);
    auto* values = document != nullptr ? document->getChildByName ("pluginParameters") : nullptr;
    if (values == nullptr)
        return false;

    values->setAttribute ("mainOscsFiles", "Waves/Factory/Main Osc/Analog/- Saw -.wav;"
                                           "Waves/Factory/Main Osc/Analog/Square.wav;"
                                           "Waves/Factory/Main Osc/Analog/Triangle.wav");
    for (int osc = 0; osc < 3; ++osc)
    {
        const auto suffix = "Osc" + juce::String (osc);
        values->setAttribute ("numVoices" + suffix, 9);
        values->setAttribute ("oscGain" + suffix, -20.0);
        values->setAttribute ("sub" + suffix, 40.0);
    }
    values->setAttribute ("typeFilter0", 2); // a ladder low-pass
    values->setAttribute ("typeFilter1", 12); // a state-variable band-pass
    values->setAttribute ("envFilter1", 40.0);
    values->setAttribute ("poly", 32);
    values->setAttribute ("mono", 0);
    return HostedPlugin::setProcessorState (plugin, *document);
}

/** Copies of the heavy sound per note: three oscillators of nine unison copies and a sub. */
constexpr int heavyCopiesPerNote = 3 * (9 + 1);

void play (benchmark::State& state, juce::AudioPluginInstance& plugin, int numNotes, int copiesPerNote)
{
    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer notes, none;
    for (int n = 0; n < numNotes; ++n)
        notes.addEvent (juce::MidiMessage::noteOn (1, 40 + (n * 7) % 48, 0.8f), 0);
    buffer.clear();
    plugin.processBlock (buffer, notes);

    float peak = 0.0f;
    for (auto _ : state)
    {
        buffer.clear();
        plugin.processBlock (buffer, none);
        peak = juce::jmax (peak, buffer.getMagnitude (0, 0, blockSize));
    }
    if (peak == 0.0f)
        state.SkipWithError ("nothing sounded");

    const auto blocks = (double) state.iterations();
    state.counters["realtime"] =
        benchmark::Counter (blocks * blockSize / sampleRate, benchmark::Counter::kIsRate);
    state.counters["notes"] = benchmark::Counter (blocks * numNotes, benchmark::Counter::kIsRate);
    if (copiesPerNote > 0)
        state.counters["copies"] =
            benchmark::Counter (blocks * blockSize * numNotes * copiesPerNote, benchmark::Counter::kIsRate);
}

void defaultSound (benchmark::State& state)
{
    if (auto plugin = loadReady (state))
        play (state, *plugin, 4, 0);
}

/** The default sound with some inserts of its chain switched on (its sound starts them all
    bypassed). */
void defaultSoundWithInserts (benchmark::State& state, std::initializer_list<int> slots)
{
    auto plugin = loadReady (state);
    if (plugin == nullptr)
        return;
    auto document = HostedPlugin::getProcessorState (*plugin);
    auto* values = document != nullptr ? document->getChildByName ("pluginParameters") : nullptr;
    if (values == nullptr)
    {
        state.SkipWithError ("the state could not be read");
        return;
    }
    for (int slot : slots)
        values->setAttribute ("InsertFx" + juce::String (slot) + "Active", 1);
    if (!HostedPlugin::setProcessorState (*plugin, *document))
    {
        state.SkipWithError ("the state could not be set");
        return;
    }
    play (state, *plugin, 4, 0);
}

void defaultSoundWithChorusAndPhaser (benchmark::State& state)
{
    defaultSoundWithInserts (state, {1, 2});
}

void defaultSoundWithHallAndDelay (benchmark::State& state)
{
    defaultSoundWithInserts (state, {3, 4});
}

void heavySound (benchmark::State& state)
{
    auto plugin = loadReady (state);
    if (plugin == nullptr)
        return;
    if (!makeHeavy (*plugin))
    {
        state.SkipWithError ("the state could not be set");
        return;
    }
    juce::Thread::sleep (250); // the tables the state names
    play (state, *plugin, (int) state.range (0), heavyCopiesPerNote);
}

/** A home folder of its own, with the factory content written by the content generator. */
struct BenchHome
{
    BenchHome()
    {
        home.createDirectory();
        previous = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        juce::ChildProcess content;
        ready = content.start (RYX_CONTENT_TOOL, 0) && content.waitForProcessToFinish (120000) &&
                content.getExitCode() == 0;
    }

    ~BenchHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    juce::File home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("ryx-bench-plugin-", "", false);
    juce::String previous;
    bool ready = false;
};
} // namespace

BENCHMARK (defaultSound)->Unit (benchmark::kMicrosecond);
BENCHMARK (defaultSoundWithChorusAndPhaser)->Unit (benchmark::kMicrosecond);
BENCHMARK (defaultSoundWithHallAndDelay)->Unit (benchmark::kMicrosecond);
BENCHMARK (heavySound)
    ->ArgName ("notes")
    ->Arg (1)
    ->Arg (8)
    ->Arg (16)
    ->Arg (32)
    ->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const BenchHome home;
    if (!home.ready)
        return 1;

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
