// One libFuzzer program per target (RYX_FUZZ_TARGET names it): one processor for the whole run,
// its data folders in a temporary folder. An input that a target reports on aborts, so libFuzzer
// keeps it.
#include "FuzzTargets.h"

#include "platform/AppSupportRoots.h"

#include <cstdio>
#include <cstdlib>

namespace
{
RyxAudioProcessor& processor()
{
    static const bool rootsSet = [] {
        const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("ryx-fuzz-" + juce::Uuid().toString());
        AppSupportRoots::setRoots (root.getChildFile ("user"), root.getChildFile ("system"));
        return true;
    }();
    juce::ignoreUnused (rootsSet);
    static juce::ScopedJuceInitialiser_GUI framework;
    static auto* instance = [] {
        auto* p = new RyxAudioProcessor();
        p->prepareToPlay (48000.0, 512);
        return p;
    }();
    return *instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto* target = FuzzTargets::find (RYX_FUZZ_TARGET);
    const auto fault = target->run (processor(), data, size);
    if (fault.isNotEmpty())
    {
        std::fprintf (stderr, "%s: %s\n", RYX_FUZZ_TARGET, fault.toRawUTF8());
        std::abort();
    }
    return 0;
}
