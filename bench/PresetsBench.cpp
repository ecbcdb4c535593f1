// The preset database over 10,000 generated presets of the factory files' size (about 21 KB,
// the header on the opening tag): one whole scan (walk, natural sort, header reads, tag
// columns), one filter change (visible list, rejected lists, available values) and one sort of
// the visible list by each key.

#include "presets/PresetComparator.h"
#include "presets/PresetsList.h"
#include "support/MessageLoop.h"

#include <benchmark/benchmark.h>

namespace
{
// The scan checks its result against this count, and both the scan and the filter scale their
// items processed by it.
constexpr int numPresets = 10000;
constexpr int numParameters = 420;

// clang-format off
const char* const categories[] = {"Bass", "Lead", "Pad", "Pluck", "Keys", "Bell", "Brass", "Arp", "FX", "Drum"};
const char* const genres[] = {"House", "Techno", "Trance", "Pop", "Hip Hop", "Trap", "Ambient", "Cinematic",
                              "Dubstep", "Drum & Bass", "Synthwave", "Funk", "Soul", "Rock", "Chill"};
const char* const moods[] = {"Warm", "Bright", "Dark", "Wide", "Mono", "Soft", "Dirty", "Clean", "Moving",
                             "Analog", "Digital", "Vintage", "Glide", "Short", "Long", "Metallic"};
const char* const authors[] = {"Virelo Works", "A. Rivers", "K. Lund", "M. Okafor", "S. Tanaka"};
// clang-format on

template <typename Array>
const char* pick (const Array& values, juce::Random& random)
{
    // nextInt (n) returns 0 to n - 1, so every entry of the fixed array can be picked and none
    // past its end.
    return values[random.nextInt ((int) std::size (values))];
}

/** 10,000 presets in banks below "Factory", "User" and "DLC", written once for the whole run. */
struct GeneratedPresets
{
    GeneratedPresets()
    {
        // Files left in this folder would be scanned too, and the scan would then report a count
        // other than numPresets.
        root.deleteRecursively();
        // A fixed seed writes the same values, banks and headers on every run.
        juce::Random random (0x52595832);

        // The 420 parameter attributes are built once and appended unchanged to every preset.
        juce::String body ("<pluginParameters");
        for (int p = 0; p < numParameters; ++p)
            body << " parameter" << p << "=\"" << juce::String (random.nextDouble() * 100.0, 6) << "\"";
        body << "/>\r\n<ModMatrix/>\r\n<MacroMatrix/>\r\n";

        for (int i = 0; i < numPresets; ++i)
        {
            // Every tenth index lands the same way: remainders 0 to 5 go to "Factory/Bank (i %
            // 6)", 6 and 7 to "User/User Presets", 8 and 9 to "DLC/Pack (i % 3)". So i = 23 gives
            // remainder 3 and "Factory/Bank 5", and i = 17 gives "User/User Presets". The split is
            // 60% factory, 20% user and 20% DLC.
            const auto bank = i % 10 < 6 ? "Factory/Bank " + juce::String (i % 6)
                                         : (i % 10 < 8 ? juce::String ("User/User Presets")
                                                       : "DLC/Pack " + juce::String (i % 3));
            const auto category = pick (categories, random);
            juce::String text;
            // Only this header changes from file to file. There are one or two genres joined by
            // ";", the tag "mine" on every seventh preset, two moods and a rating from 0 to 5
            // (nextInt (6)).
            text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<RYX2 genres=\""
                 << pick (genres, random)
                 << (random.nextBool() ? juce::String (";") + pick (genres, random) : juce::String())
                 << "\" userTags=\"" << (i % 7 == 0 ? "mine" : "") << "\" subCategories=\""
                 << pick (moods, random) << ";" << pick (moods, random) << "\" categories=\"" << category
                 << "\" author=\"" << pick (authors, random) << "\" rating=\"" << random.nextInt (6)
                 << "\" outerHeaderOnly=\"1\">\r\n"
                 << body << "</RYX2>\r\n";
            // The index in the file name keeps names unique within each category folder.
            const auto file = root.getChildFile (bank).getChildFile (category).getChildFile (
                juce::String (category) + " " + juce::String (i) + ".SndPr");
            file.getParentDirectory().createDirectory();
            file.replaceWithText (text);
        }
    }

    // The tree is removed when the function-local static is destroyed at program exit.
    ~GeneratedPresets() { root.deleteRecursively(); }

    const juce::File root =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ryx-bench-presets");
};

GeneratedPresets& presets()
{
    // Built on the first call only, inside a benchmark's setup and outside its timed loop. The
    // scan benchmark and the loaded database share it.
    static GeneratedPresets generated;
    return generated;
}

/** A database with its first scan taken over (the message loop hands it over). */
struct LoadedDatabase
{
    LoadedDatabase() : list (presets().root, ".SndPr", {})
    {
        // Pumps the message loop until the list reports its first scan finished, with 120000 as
        // the limit. The list hands over its result through that loop.
        runMessageLoopUntil ([this] { return list.hasFinishedScan(); }, 120000);
    }

    // Members are built in declaration order, so JUCE is initialised before the list and shut down
    // after it.
    juce::ScopedJuceInitialiser_GUI juce;
    PresetsList list;
};

LoadedDatabase& database()
{
    static LoadedDatabase loaded;
    return loaded;
}
} // namespace

static void scan (benchmark::State& state)
{
    const auto& root = presets().root;
    for (auto _ : state)
    {
        // A fresh scanner each iteration with no owner, so every pass times a complete synchronous
        // scan rather than reusing a result.
        PresetsListInternal result (nullptr, root, ".SndPr");
        result.scan();
        benchmark::DoNotOptimize (result.presets.size());
        if (result.presets.size() != numPresets)
            state.SkipWithError ("the scan missed presets");
    }
    state.SetItemsProcessed (state.iterations() * numPresets);
}

static void filter (benchmark::State& state)
{
    auto& list = database().list;
    // The filter is edited in place and then applied by calling the listener callback directly, so
    // the whole refilter runs inside the timed iteration.
    auto& f = list.getFilter();
    int n = 0;
    for (auto _ : state)
    {
        // A genre, then a genre with a category, then a search text: the browser's usual steps.
        f.genres = juce::StringArray (genres[n % (int) std::size (genres)]);
        // Categories are set on odd n only. For example, n = 3 gives genre "Pop", category "Pluck"
        // and no search text. n = 0 gives "House", no category and search "1".
        f.categories = n % 2 == 0 ? juce::StringArray() : juce::StringArray (categories[n % 10]);
        f.searchText = n % 3 == 0 ? juce::String ("1") : juce::String();
        list.changeListenerCallback (&f);
        benchmark::DoNotOptimize (list.getNumVisiblePresets());
        ++n;
    }
    // Clearing the filter afterwards leaves every preset visible for the sort benchmark, which is
    // registered after this one.
    f.genres.clear();
    f.categories.clear();
    f.searchText.clear();
    list.changeListenerCallback (&f);
    state.SetItemsProcessed (state.iterations() * numPresets);
}

static void sort (benchmark::State& state)
{
    auto& list = database().list;
    const int key = (int) state.range (0);
    bool forwards = true;
    for (auto _ : state)
    {
        list.sortBy (key, forwards);
        // Alternating the direction means each sort starts from the opposite order instead of an
        // already sorted list.
        forwards = !forwards;
    }
    state.SetItemsProcessed (state.iterations() * list.getNumVisiblePresets());
}

// Real time rather than CPU time, so file reads count toward the result. The scan runs for at
// least 2 seconds.
BENCHMARK (scan)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (2.0);
BENCHMARK (filter)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (sort)
    ->ArgName ("key")
    ->Arg (PresetComparator::byName)
    ->Arg (PresetComparator::byRating)
    ->Arg (PresetComparator::byCategory)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
