// One block of the whole processor at 48 kHz in 256-sample blocks while the host plays, with
// LFO 1 synced to the host's tempo at its fastest rate on the cutoff and a synced delay, four
// notes held: at 120 BPM, at the fastest tempo hosts offer, and at tempos no host sends. As a
// ratio to real time ("realtime": seconds of audio per second of work); the absurd tempos cost
// what the fastest real one costs.
#include "fx/RyxFxProcessor.h"
#include "platform/AppSupportRoots.h"
#include "plugin/RyxAudioProcessor.h"
#include "support/HostTempoPlayHead.h"
#include "synth/modulation/TempoSync.h"
#include "tools/content/AdditiveCycle.h"
#include "tools/content/ContentAudioFile.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <thread>

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;
constexpr int frameLength = 2048;
constexpr double tempos[] = {120.0, 1000.0, 1.0e12, 1.0e25, std::numeric_limits<double>::max()};

/** Data roots in a temporary folder for the benchmark's lifetime, with a saw table in it. */
struct BenchRoots
{
    BenchRoots()
    {
        folder.createDirectory();
        AppSupportRoots::setRoots (folder.getChildFile ("user"), folder.getChildFile ("system"));
        juce::AudioBuffer<float> audio (1, frameLength);
        AdditiveCycle::render (audio.getWritePointer (0), frameLength, frameLength, AdditiveCycle::saw());
        ContentAudioFile::write (table, audio, 44100.0);
    }

    ~BenchRoots()
    {
        AppSupportRoots::resetToDefaults();
        folder.deleteRecursively();
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("ryx-bench-transport-", "", false);
    juce::File table = folder.getChildFile ("Saw.wav");
};

void setPlain (PluginParameter* p, float plain)
{
    p->setValue (p->convertTo0to1 (plain));
}

void hostTempo (benchmark::State& state)
{
    const double bpm = tempos[state.range (0)];
    BenchRoots roots;
    RyxAudioProcessor processor;
    auto& synth = processor.synth;
    synth.loadWavetable (0, roots.table.getFullPathName());
    for (int i = 0; i < 200 && synth.wavetableOscData[0].getMainTable() == nullptr; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    auto& lfo = processor.lfoParameters[0];
    lfo.sync->setValue (1.0f);
    setPlain (lfo.syncRate, (float) (TempoSync::numRates - 1));
    setPlain (lfo.depth, 50.0f);
    setPlain (processor.filterParameters[0].type, 2.0f);
    synth.modMatrixTree->setConnection (
        0, "LFO 1", processor.filterParameters[0].freq->ModulationDescription::name, 0.5f);
    auto& delay = *processor.fx->inserts[3];
    delay.parameters.active->setValue (1.0f);
    delay.parameters.ctrl[2]->setValue (1.0f); // synced

    HostTempoPlayHead host;
    host.bpm = bpm;
    host.playing = true;
    processor.setPlayHead (&host);
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer notes, none;
    for (const int note : {48, 55, 60, 64})
        notes.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
    processor.processBlock (buffer, notes);

    for (auto _ : state)
    {
        processor.processBlock (buffer, none);
        // The position moves on as at the tempo the block reads.
        host.ppq += blockSize * (HostPosition::usableBpm (bpm) / 60.0) / sampleRate;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    processor.setPlayHead (nullptr);

    state.SetLabel (juce::String (bpm).toStdString() + " BPM");
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["realtime"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                     benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (hostTempo)->ArgName ("tempo")->DenseRange (0, std::size (tempos) - 1)->UseRealTime();

BENCHMARK_MAIN();
