// Loading a 256-frame 3D wavetable from disk and building its band-limited copies, as a table's
// loading thread does when an oscillator first names the file.
#include "synth/RyxWavetable.h"
#include "tools/content/AdditiveCycle.h"
#include "tools/content/ContentAudioFile.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int benchFrames = 256;

/** A temporary 256-frame table whose frames sweep from a sine to a bright saw. */
struct BenchTable
{
    BenchTable()
    {
        const auto length = RyxWavetable::frameLength3D;
        juce::AudioBuffer<float> audio (1, benchFrames * length);
        for (int f = 0; f < benchFrames; ++f)
            AdditiveCycle::render (audio.getWritePointer (0, f * length), length, 1 + f * 4,
                                   AdditiveCycle::saw());
        ContentAudioFile::write (file, audio, 44100.0);
    }

    ~BenchTable() { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("ryx-bench-3D-", "", false);
    juce::File file = folder.getChildFile ("Sweep.wav");
};

void loadAndBuild256Frames (benchmark::State& state)
{
    BenchTable table;
    for (auto _ : state)
    {
        RyxWavetable::Ptr wavetable (new RyxWavetable (table.file.getFullPathName(), true));
        wavetable->startThread();
        wavetable->waitForThreadToExit (-1);
        if (wavetable->getNumFrames() != benchFrames)
            state.SkipWithError ("the table did not load");
        benchmark::DoNotOptimize (wavetable->getCopy (benchFrames - 1, 0));
    }
    state.SetItemsProcessed (state.iterations() * benchFrames);
}
} // namespace

BENCHMARK (loadAndBuild256Frames)->Unit (benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
