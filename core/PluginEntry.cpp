#include "core/DataFolders.h"
#include "core/PluginPresetManager.h"
#include "core/RyxAudioProcessor.h"

// The creation hook the plug-in wrapper calls: a new instance starts with the first factory
// sound current (or the template when that sound is not installed) and not marked modified.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new RyxAudioProcessor();
    const bool wasLoading = processor->loadingState.exchange (true);

    auto& loader = processor->getPresetManager();
    const auto first = getPresetsFolder().getChildFile ("Sound Presets").getChildFile (RyxAudioProcessor::firstFactoryPreset);
    loader.loadPresetFile (first.existsAsFile() ? first : loader.defaultPresetFile);

    processor->loadingState.store (wasLoading);
    return processor;
}
