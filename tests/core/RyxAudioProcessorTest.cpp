/*
 * Tests two hooks of RyxAudioProcessor: the edit callback from makePresetModifiedCallback, which
 * sets the modified flag, and the creation function createPluginFilter.
 */
#include "core/PluginPresetManager.h"
#include "core/RyxAudioProcessor.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

// The first edit notifies true, a repeated edit adds nothing, and after the flag is cleared the
// next edit notifies again. An edit made while loadingState is set leaves the flag clear.
TEST (RyxAudioProcessor, PresetModifiedCallbackNotifiesOncePerLoadedPreset)
{
    TempDataRoots roots;
    RyxAudioProcessor processor;
    struct Log : PluginPresetManager::Listener
    {
        void presetFileChanged (PluginPresetManager*, const juce::File&) override {}
        void hasBeenModifiedChanged (PluginPresetManager*, bool m) override { changes.add (m); }
        juce::Array<bool> changes;
    } log;
    auto& loader = processor.getPresetManager();
    loader.addListener (&log);

    const auto edited = processor.makePresetModifiedCallback();
    edited();
    edited();
    EXPECT_EQ (log.changes, juce::Array<bool> ({ true }));

    loader.setHasBeenModified (false);
    edited();
    EXPECT_EQ (log.changes, juce::Array<bool> ({ true, false, true }));

    // Edits made while a document is applied do not count.
    loader.setHasBeenModified (false);
    processor.loadingState = true;
    edited();
    processor.loadingState = false;
    EXPECT_FALSE (loader.hasBeenModified());
    loader.removeListener (&log);
}

// With empty temporary roots, the new processor starts unmodified, is not loading, and has
// Default.SndPr as its current file.
TEST (RyxAudioProcessor, CreationHookStartsUnmodifiedWithTheTemplateWhenNoFactorySound)
{
    TempDataRoots roots;
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    auto& processor = dynamic_cast<RyxAudioProcessor&> (*created);
    EXPECT_FALSE (processor.getPresetManager().hasBeenModified());
    EXPECT_FALSE (processor.loadingState.load());
    EXPECT_EQ (processor.getPresetManager().getCurrentPresetFile().getFileName(), "Default.SndPr");
}
