// Whole voices through the processor's audio block at 48 kHz in 256-sample blocks: all three
// wavetable oscillators with 1, 3 or 9 unison copies and a sub oscillator, both filters, the
// envelopes and matrices; one voice and 32 voices sounding, as a ratio to real time ("realtime":
// seconds of audio per second of work).
#include "platform/AppSupportRoots.h"
#include "plugin/RyxAudioProcessor.h"
#include "tools/content/AdditiveCycle.h"
#include "tools/content/ContentAudioFile.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;
constexpr int frameLength = 2048;

/** Data roots in a temporary folder for the benchmark's lifetime, with three tables in it. */
struct BenchRoots
{
    BenchRoots()
    {
        folder.createDirectory();
        AppSupportRoots::setRoots (folder.getChildFile ("user"), folder.getChildFile ("system"));
        const std::pair<const char*, AdditiveCycle::Spectrum> shapes[] = {
            {"Saw.wav", AdditiveCycle::saw()},
            {"Square.wav", AdditiveCycle::square()},
            {"Triangle.wav", AdditiveCycle::triangle()}};
        juce::AudioBuffer<float> audio (1, frameLength);
        for (const auto& [name, spectrum] : shapes)
        {
            AdditiveCycle::render (audio.getWritePointer (0), frameLength, frameLength, spectrum);
            ContentAudioFile::write (folder.getChildFile (name), audio, 44100.0);
            tables.add (folder.getChildFile (name).getFullPathName());
        }
    }

    ~BenchRoots()
    {
        AppSupportRoots::resetToDefaults();
        folder.deleteRecursively();
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("ryx-bench-voices-", "", false);
    juce::StringArray tables;
};

void setPlain (PluginParameter* p, float plain)
{
    p->setValue (p->convertTo0to1 (plain));
}

void voices (benchmark::State& state)
{
    const auto unison = (int) state.range (0);
    const auto numNotes = (int) state.range (1);

    BenchRoots roots;
    RyxAudioProcessor processor;
    auto& synth = processor.synth;
    for (int i = 0; i < RyxSynth::numOscillators; ++i)
    {
        synth.loadWavetable (i, roots.tables[i]);
        synth.loadSubOscWave (i, roots.tables[(i + 2) % 3]);
        auto& osc = processor.oscParameters[(size_t) i];
        setPlain (osc.numVoices, (float) unison);
        setPlain (osc.sub, 50.0f);
        setPlain (osc.oscGain, -12.0f);
    }
    // A ladder low-pass and a state-variable band-pass, the cutoff moved by the filter envelope.
    for (const auto& [slot, type] : {std::pair{0, 2}, std::pair{1, 12}})
    {
        auto& filter = processor.filterParameters[(size_t) slot];
        setPlain (filter.type, (float) type);
        setPlain (filter.res, 4.0f);
        setPlain (filter.env, 40.0f);
    }
    setPlain (processor.envelopeParameters[RyxAudioProcessor::filterEnvelope].decay, 2.0f);
    for (int i = 0; i < 200 && synth.wavetableOscData[2].getMainTable() == nullptr; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer notes, none;
    for (int n = 0; n < numNotes; ++n)
        notes.addEvent (juce::MidiMessage::noteOn (1, 36 + n, 0.8f), 0);
    processor.processBlock (buffer, notes);

    for (auto _ : state)
    {
        processor.processBlock (buffer, none);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    int sounding = 0;
    for (int v = 0; v < synth.getNumVoices(); ++v)
        sounding += synth.getVoice (v)->isVoiceActive() ? 1 : 0;
    if (sounding != numNotes)
        state.SkipWithError ("not every note sounded");

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["realtime"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                     benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (voices)->ArgNames ({"unison", "voices"})->ArgsProduct ({{1, 3, 9}, {1, 32}})->UseRealTime();

BENCHMARK_MAIN();
