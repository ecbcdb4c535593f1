// Lists and menus built from a user's folders, as a large library makes them: the wavetable
// browse list over a wide library and down a chain of nested folders (built when an instance is
// created), the table browser's folder menu over that wide list, and the G-Env and arpeggiator
// preset menus over 100,000 files in one folder (built when the editor opens).
#include "arp/ArpPresetFiles.h"
#include "core/DataFolders.h"
#include "gui/oscillators/OscsTablesBrowserComponent.h"
#include "gui/panels/OneGEnvBigComponent.h"
#include "platform/AppSupportRoots.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxOscFiles.h"
#include "synth/modulation/RyxGEnv.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int numPresetFiles = 100000;
constexpr int numPacks = 100, foldersPerPack = 20, tablesPerFolder = 3;
constexpr int chainDepth = 100;

/** Data roots in a temporary folder holding the libraries, written once for the whole run. */
struct Libraries
{
    Libraries()
    {
        folder.createDirectory();
        AppSupportRoots::setRoots (folder.getChildFile ("user"), folder.getChildFile ("system"));

        const auto user = RyxOscFiles::getUserMainOscFolder();
        for (int p = 0; p < numPacks; ++p)
            for (int f = 0; f < foldersPerPack; ++f)
                for (int t = 0; t < tablesPerFolder; ++t)
                    touch (user.getChildFile ("Pack " + juce::String (p) + "/Set " + juce::String (f) +
                                              "/Table " + juce::String (t) + ".wav"));

        auto deepest = chain;
        for (int d = 0; d < chainDepth; ++d)
            deepest = deepest.getChildFile ("d");
        touch (deepest.getChildFile ("far.wav"));

        // Named as users number their saves, so that the natural order has digits to weigh.
        for (auto* kind : {RyxGEnv::presetFolderName, ArpPresetFiles::folderName})
        {
            const auto presets = getPresetsFolder().getChildFile (kind).getChildFile ("User");
            presets.createDirectory();
            const auto extension = kind == ArpPresetFiles::folderName ? ".xml" : RyxGEnv::presetExtension;
            for (int i = 0; i < numPresetFiles; ++i)
                touch (presets.getChildFile ("Curve " + juce::String (i) + extension));
        }
        mainFolders = RyxOscFiles::buildOscFileList (user, RyxOscFiles::audioFileWildcard);
    }

    ~Libraries()
    {
        AppSupportRoots::resetToDefaults();
        folder.deleteRecursively();
    }

    static void touch (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.create();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("ryx-bench-lists-", "", false);
    juce::File chain = folder.getChildFile ("chain");
    juce::StringArray mainFolders;
};

Libraries& libraries()
{
    static Libraries l;
    return l;
}

/** One G-Env editor on a processor; each rebuild walks the presets folder again. */
struct GEnvEditor
{
    GEnvEditor() { libraries(); }
    RyxAudioProcessor processor;
    OneGEnvBigComponent editor{"genvBigComp1", &processor, 0};
};
} // namespace

static void tableFoldersWide (benchmark::State& state)
{
    libraries();
    const auto user = RyxOscFiles::getUserMainOscFolder();
    for (auto _ : state)
    {
        const auto list = RyxOscFiles::buildOscFileList (user, RyxOscFiles::audioFileWildcard);
        if (list.size() != numPacks * (foldersPerPack + 1))
            state.SkipWithError ("folders missing from the list");
    }
    state.SetItemsProcessed (state.iterations() * numPacks * foldersPerPack * tablesPerFolder);
}

static void tableFoldersChain (benchmark::State& state)
{
    const auto chain = libraries().chain;
    for (auto _ : state)
        benchmark::DoNotOptimize (
            RyxOscFiles::buildOscFileList (chain, RyxOscFiles::audioFileWildcard).size());
}

static void tableFolderMenu (benchmark::State& state)
{
    const auto& l = libraries();
    for (auto _ : state)
    {
        const auto menu =
            OscsTablesBrowserComponent::buildFolderMenu (RyxOscFiles::getUserMainOscFolder(), l.mainFolders);
        benchmark::DoNotOptimize (menu.getNumItems());
    }
    state.SetItemsProcessed (state.iterations() * l.mainFolders.size());
}

static void gEnvPresetsMenu (benchmark::State& state)
{
    static GEnvEditor g;
    for (auto _ : state)
    {
        g.editor.rebuildPresetsMenu();
        benchmark::DoNotOptimize (g.editor.presetFiles.size());
    }
    state.SetItemsProcessed (state.iterations() * numPresetFiles);
}

static void arpPresetsList (benchmark::State& state)
{
    const auto folder = (libraries(), getPresetsFolder().getChildFile (ArpPresetFiles::folderName));
    for (auto _ : state)
        benchmark::DoNotOptimize (ArpPresetFiles::list (folder).size());
    state.SetItemsProcessed (state.iterations() * numPresetFiles);
}

BENCHMARK (tableFoldersWide)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (tableFoldersChain)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (tableFolderMenu)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (gEnvPresetsMenu)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (arpPresetsList)->Unit (benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
