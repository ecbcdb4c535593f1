#include "core/DataFolders.h"
#include "core/OutsideFile.h"
#include "core/PluginPresetManager.h"
#include "core/XmlReader.h"
#include "plugin/RyxAudioProcessor.h"

#include <cmath>

namespace
{
/** How long a new instance waits for its preset list; the factory bank takes milliseconds, a
    library of ten thousand presets about half a second. */
constexpr int firstScanTimeoutMs = 1500;
/** How long it waits for its first sound when that is applied on the loader's thread. */
constexpr int firstSoundTimeoutMs = 1500;

/** Where the host creates the instance on a thread that is not the plug-in's message thread (a
    Linux host runs the plug-in's message loop on a thread of its own), the loader applies the
    first sound on its own thread. A host reads the parameter values right after creating the
    instance, and some never again until it plays: it must read the first sound's, not the bare
    defaults. */
void waitForTheFirstSound (const PluginPresetManager& loader)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) firstSoundTimeoutMs;
    while (loader.isLoading() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (1);
}

/** Makes the values that a preset document stores the parameters' defaults (a parameter it does
    not list keeps its own). The current values are not touched. */
void adoptDefaultsFrom (juce::AudioProcessor& processor, const juce::File& presetFile)
{
    const auto document = XmlReader::parse (presetFile);
    if (document == nullptr)
        return;

    const auto* values = document->getChildByName ("pluginParameters");
    if (values == nullptr)
        values = document.get();

    for (auto* p : processor.getParameters())
    {
        auto* param = dynamic_cast<PluginParameter*> (p);
        if (param == nullptr)
            continue;

        float plain = param->convertFrom0to1 (param->getDefaultValue());
        if (values->hasAttribute (param->paramID))
        {
            // A stored value outside the range would give the host a default outside 0..1 (and
            // none at all on a skewed scale); one that is not a number leaves the default alone.
            const auto stored = values->getDoubleAttribute (param->paramID);
            if (!std::isnan (stored))
                plain = juce::jlimit (param->minValue, param->maxValue, (float) stored);
        }
        param->setDefaultValue (param->convertTo0to1 (plain));
    }
}
} // namespace

// The creation hook the plug-in wrapper calls: a new instance starts with the first factory
// sound current (or the template when that sound is not installed) and not marked modified. In
// the hosts that show parameter defaults (VST3, AAX), that sound's values become the defaults.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new RyxAudioProcessor();

    auto& loader = processor->getPresetManager();
    const auto first = getPresetsFolder()
                           .getChildFile (RyxAudioProcessor::soundPresetsFolder)
                           .getChildFile (RyxAudioProcessor::firstFactoryPreset);
    // Not a regular file (a pipe, a link to a device): as if the sound were not installed.
    const bool firstExists = OutsideFile::isRegularFile (first);

    const auto wrapper = processor->wrapperType;
    if (firstExists && (wrapper == juce::AudioProcessor::wrapperType_VST3 ||
                        wrapper == juce::AudioProcessor::wrapperType_AAX))
    {
        const bool wasLoading = processor->loadingState.exchange (true);
        adoptDefaultsFrom (*processor, first);
        processor->loadingState.store (wasLoading);
    }

    // Requested last: from a thread other than the message thread the sound loads on the
    // loader's thread, whose own loading flag must not meet this function's.
    loader.loadPresetFile (firstExists ? first : loader.defaultPresetFile);
    waitForTheFirstSound (loader);

    // Hosts read the program list once, right after creating the instance.
    processor->getPresetsList().finishFirstScan (firstScanTimeoutMs);
    return processor;
}

// For test hosts only: the blocks the output guard silenced in this process. A host sees the
// guard's silence and nothing else; a stress run reads this to fail on a NaN the guard hid. No
// plug-in host looks for it, and it only reads a counter.
extern "C" __attribute__ ((visibility ("default"))) int ryxNonFiniteBlockCount();
extern "C" int ryxNonFiniteBlockCount()
{
    return RyxAudioProcessor::nonFiniteBlocksInProcess.load (std::memory_order_relaxed);
}

// For test hosts only, as above: hold (1) or let go (0) every state or preset load of the process
// at the point where it has stopped the voices and keeps the blocks out of the sound, so that a
// test makes the time a load takes as long as it needs (a negative value only asks); answers how
// many loads wait there.
extern "C" __attribute__ ((visibility ("default"))) int ryxHoldSoundLoads (int hold);
extern "C" int ryxHoldSoundLoads (int hold)
{
    if (hold >= 0)
        RyxAudioProcessor::holdLoadsForTestHosts.store (hold != 0);
    return RyxAudioProcessor::loadsHeldForTestHosts.load();
}
