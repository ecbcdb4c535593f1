// One wavetable oscillator engine of one voice at 48 kHz in 256-sample blocks, with 1, 3 and 9
// unison copies, as a ratio to real time ("realtime": seconds of audio per CPU second) and as
// copy-samples per CPU second ("copies", the sub counted as a copy). A voice runs three of these;
// the sub oscillator and a slowly moving morph are on, as in a typical patch.
#include "synth/WavetableOscVoice.h"
#include "tools/content/AdditiveCycle.h"
#include "tools/content/ContentAudioFile.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int blockSize = 256;
constexpr float sampleRate = 48000.0f;
constexpr int frameLength = 2048;
constexpr int numFrames = 16;

/** A 16-frame table from a sine to a bright saw, and a sine sub wave, loaded from disk. */
struct BenchTables
{
    BenchTables()
    {
        juce::AudioBuffer<float> audio (1, numFrames * frameLength);
        for (int f = 0; f < numFrames; ++f)
            AdditiveCycle::render (audio.getWritePointer (0, f * frameLength), frameLength, 1 + f * 60,
                                   AdditiveCycle::saw());
        ContentAudioFile::write (folder.getChildFile ("Sweep.wav"), audio, 44100.0);
        AdditiveCycle::render (audio.getWritePointer (0), frameLength, 1, AdditiveCycle::sine());
        audio.setSize (1, frameLength, true);
        ContentAudioFile::write (folder.getChildFile ("Sine.wav"), audio, 44100.0);

        main = load ("Sweep.wav", true);
        sub = load ("Sine.wav", false);
    }

    ~BenchTables() { folder.deleteRecursively(); }

    RyxWavetable::Ptr load (const juce::String& name, bool is3D)
    {
        RyxWavetable::Ptr table (new RyxWavetable (folder.getChildFile (name).getFullPathName(), is3D));
        table->startThread();
        table->waitForThreadToExit (-1);
        return table;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("ryx-bench-osc-", "", false);
    RyxWavetable::Ptr main, sub;
};

void fillBlock (juce::AudioBuffer<float>& buffer, float value)
{
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), value, buffer.getNumSamples());
}

void wavetableEngine (benchmark::State& state)
{
    BenchTables tables;
    if (tables.main->getNumFrames() != numFrames)
        state.SkipWithError ("the table did not load");

    juce::PropertySet settings;
    WavetableOscVoice engine (settings);
    RyxWavetableOscData data;
    data.ensureBufferSize (blockSize, true);
    for (auto* buffer : {&data.gainBuffer, &data.tuneBuffer})
        fillBlock (*buffer, 1.0f);
    fillBlock (data.panBuffer, 0.5f);
    fillBlock (data.widthBuffer, 1.0f);
    fillBlock (data.detuneBuffer, 0.3f);
    fillBlock (data.spreadBuffer, 0.5f);
    fillBlock (data.subLevelBuffer, 0.5f);
    data.keyTrack = 1.0f;
    data.numUnisonVoices = (int) state.range (0);

    engine.setWavetable (tables.main);
    engine.setSubWave (tables.sub);
    engine.prepare (sampleRate, blockSize);
    engine.startNote (57, data, false, 57, 0, 1.0f, 0.0f);

    // The morph moves across the table about once a second (the processor's ramps, made ahead).
    constexpr int morphBlocks = (int) sampleRate / blockSize;
    juce::AudioBuffer<float> morphs (morphBlocks, blockSize);
    for (int b = 0; b < morphBlocks; ++b)
        for (int i = 0; i < blockSize; ++i)
            morphs.setSample (b, i, (float) (b * blockSize + i) / sampleRate);

    juce::AudioBuffer<float> oscBuffer (2, blockSize);
    int block = 0;
    for (auto _ : state)
    {
        data.morphBuffer.copyFrom (0, 0, morphs, block, 0, blockSize);
        block = (block + 1) % morphBlocks;

        const juce::ScopedLock sl (engine.getLock());
        engine.beginBlock (data);
        engine.render (data, OscBlockContext{oscBuffer, nullptr, nullptr, 0, blockSize});
        benchmark::DoNotOptimize (oscBuffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["copies"] = benchmark::Counter (
        (double) state.iterations() * blockSize * (state.range (0) + 1), benchmark::Counter::kIsRate);
    state.counters["realtime"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                     benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (wavetableEngine)->ArgName ("unison")->Arg (1)->Arg (3)->Arg (9);

BENCHMARK_MAIN();
