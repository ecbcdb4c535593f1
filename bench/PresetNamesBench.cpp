// The preset database's scan of a downloaded pack whose 5,000 sounds each carry 600 attribute
// names of their own on the opening tag (about 7 KB a file): time, and how much the process grew
// (the framework pools every name it is given for good, so a scan that hands it each file's
// names grows with the pack).

#include "presets/PresetsListInternal.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace
{
constexpr int numPresets = 5000;
constexpr int namesPerPreset = 600;

/** Resident memory of this process in megabytes. */
double residentMegabytes()
{
    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) / 1024.0;
    return 0.0;
}

struct NamePack
{
    NamePack()
    {
        root.deleteRecursively();
        for (int i = 0; i < numPresets; ++i)
        {
            juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<RYX2 categories=\"Lead\" "
                               "rating=\"3\" outerHeaderOnly=\"1\"");
            // Short names, so the whole tag stays within the bytes the database reads of a file.
            for (int n = 0; n < namesPerPreset; ++n)
                text << " x" << juce::String::toHexString (i * namesPerPreset + n) << "=\"\"";
            text << ">\r\n<pluginParameters/>\r\n</RYX2>\r\n";
            const auto file =
                root.getChildFile ("DLC/Pack").getChildFile ("Sound " + juce::String (i) + ".SndPr");
            file.getParentDirectory().createDirectory();
            file.replaceWithText (text);
        }
    }

    ~NamePack() { root.deleteRecursively(); }

    const juce::File root =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ryx-bench-name-pack");
};
} // namespace

static void scanPackOfOwnNames (benchmark::State& state)
{
    const NamePack pack;
    const auto before = residentMegabytes();
    for (auto _ : state)
    {
        PresetsListInternal result (nullptr, pack.root, ".SndPr");
        result.scan();
        if (result.presets.size() != numPresets)
            state.SkipWithError ("the scan missed presets");
    }
    state.counters["grownMB"] = residentMegabytes() - before;
    state.SetItemsProcessed (state.iterations() * numPresets);
}

BENCHMARK (scanPackOfOwnNames)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1);

BENCHMARK_MAIN();
