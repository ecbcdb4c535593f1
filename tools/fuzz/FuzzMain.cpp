// One libFuzzer program per target (RYX_FUZZ_TARGET names it): one processor for the whole run,
// its data folders in a temporary folder. An input that a target reports on aborts, so libFuzzer
// keeps it.
#include "FuzzTargets.h"

#include "platform/AppSupportRoots.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
/** The framework and the processor in one object, so that the processor (its threads, timers and
    listeners) goes before the framework shuts down at exit. */
struct Session
{
    Session()
    {
        AppSupportRoots::setRoots (root.getChildFile ("user"), root.getChildFile ("system"));
        processor = std::make_unique<RyxAudioProcessor>();
        processor->prepareToPlay (48000.0, 512);
    }

    ~Session()
    {
        processor.reset();
        root.deleteRecursively();
    }

    const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("ryx-fuzz-" + juce::Uuid().toString());
    juce::ScopedJuceInitialiser_GUI framework;
    std::unique_ptr<RyxAudioProcessor> processor;
};

RyxAudioProcessor& processor()
{
    static Session session;
    return *session.processor;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);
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
