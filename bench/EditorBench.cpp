// The editor's opening as a host does it: made with the Default skin as the build drew it and
// drawn once, with the skin's layouts and images read anew (the first opening in a session) and
// found in the caches (every opening after). The damaged-skin tests compare a damaged skin with an
// intact one opened beside it; the time itself is measured here.
#include "gui/RyxEditor.h"
#include "gui/skin/ParsedLayoutCache.h"
#include "gui/skin/SkinPaths.h"
#include "platform/AppSupportRoots.h"
#include "plugin/RyxAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
/** Data roots in a temporary folder holding the built Default skin, and one processor, for the run. */
struct Installed
{
    Installed()
    {
        folder.createDirectory();
        AppSupportRoots::setRoots (folder.getChildFile ("user"), folder.getChildFile ("system"));
        installed = juce::File (RYX_BUILT_SKINS_DIR)
                        .getChildFile ("Default")
                        .copyDirectoryTo (SkinPaths::skinsFolder().getChildFile ("Default"));
        processor = std::make_unique<RyxAudioProcessor>();
        processor->getSettingsFile().setValue ("noopengl", true); // drawn into an image, no window
    }

    ~Installed()
    {
        processor.reset();
        AppSupportRoots::resetToDefaults();
        folder.deleteRecursively();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("ryx-bench-editor-", "", false);
    bool installed = false;
    std::unique_ptr<RyxAudioProcessor> processor;
};

Installed& installed()
{
    static Installed i;
    return i;
}
} // namespace

/** Argument 1: the skin read anew each time; 0: found in the caches. */
static void openEditor (benchmark::State& state)
{
    auto& setup = installed();
    if (!setup.installed)
    {
        state.SkipWithError ("no built skin at " RYX_BUILT_SKINS_DIR);
        return;
    }
    const bool fresh = state.range (0) != 0;
    for (auto _ : state)
    {
        if (fresh)
        {
            state.PauseTiming();
            ParsedLayoutCache::clear();
            juce::ImageCache::releaseUnusedImages();
            state.ResumeTiming();
        }
        auto editor = std::make_unique<RyxEditor> (*setup.processor);
        juce::Image image (juce::Image::ARGB, juce::jmax (1, editor->getWidth()),
                           juce::jmax (1, editor->getHeight()), true);
        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, false);
        }
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (openEditor)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (3.0);

BENCHMARK_MAIN();
