// A host state as a DAW hands it back when it opens a project: the first sound's state read by
// the XML reader alone, and restored whole by the processor (the reader, then every parameter and
// section). The factory bank's scan is measured in PresetsBench.
#include "core/XmlReader.h"
#include "platform/AppSupportRoots.h"
#include "plugin/RyxAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
/** Data roots in a temporary folder and one processor whose state is the blob, for the run. */
struct SavedState
{
    SavedState()
    {
        folder.createDirectory();
        AppSupportRoots::setRoots (folder.getChildFile ("user"), folder.getChildFile ("system"));
        processor = std::make_unique<RyxAudioProcessor>();
        processor->getStateInformation (blob);
    }

    ~SavedState()
    {
        processor.reset();
        AppSupportRoots::resetToDefaults();
        folder.deleteRecursively();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("ryx-bench-state-", "", false);
    std::unique_ptr<RyxAudioProcessor> processor;
    juce::MemoryBlock blob;
};

SavedState& saved()
{
    static SavedState s;
    return s;
}
} // namespace

static void parseState (benchmark::State& state)
{
    const auto& blob = saved().blob;
    for (auto _ : state)
    {
        const auto root = XmlReader::parseFromBinary (blob.getData(), (int) blob.getSize());
        if (root == nullptr)
            state.SkipWithError ("the state did not parse");
        benchmark::DoNotOptimize (root.get());
    }
    state.SetBytesProcessed (state.iterations() * (int64_t) blob.getSize());
}

static void restoreState (benchmark::State& state)
{
    auto& s = saved();
    for (auto _ : state)
        s.processor->setStateInformation (s.blob.getData(), (int) s.blob.getSize());
    state.SetBytesProcessed (state.iterations() * (int64_t) s.blob.getSize());
}

BENCHMARK (parseState)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (restoreState)->Unit (benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
