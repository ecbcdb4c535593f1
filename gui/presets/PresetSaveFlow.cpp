/*
 * Saves the current sound as a preset file with its header. save first finds the oscillator file
 * slots that use samples outside the factory waves folder; if there are any, it asks through
 * askToCopySamples before writing, and otherwise it writes at once. write serialises the
 * parameters and the header to XML, writes the file through UserFileWriter, then makes the file
 * current in the loader, rescans it in the database and clears the modified flag. Failures go
 * through fail to showWarning. Both functions are replaceable members that the constructor sets to
 * alert windows.
 */
#include "gui/presets/PresetSaveFlow.h"

#include "gui/WriteFailureAlert.h"
#include "gui/presets/PresetFileNames.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxOscFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
/** A header list: a ";" inside a value would read back as two values. */
juce::String joined (const juce::StringArray& values)
{
    juce::StringArray cleaned;
    for (const auto& v : values)
        cleaned.add (OnePreset::cleanValue (v));
    return cleaned.joinIntoString (";");
}
} // namespace

PresetSaveFlow::PresetSaveFlow (RyxAudioProcessor& owner) : processor (owner)
{
    // The box answers asynchronously: OK gives true, while Cancel or closing the box gives false.
    askToCopySamples = [] (std::function<void (bool)> answer) {
        juce::AlertWindow::showOkCancelBox (
            juce::MessageBoxIconType::QuestionIcon, "Copy Samples?",
            "Do you want to copy external samples to the user folder?", {}, {}, nullptr,
            juce::ModalCallbackFunction::create ([answer] (int result) { answer (result != 0); }));
    };
    showWarning = [] (const juce::String& title, const juce::String& message) {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
    };
}

// The flag is shared with any pending copy-samples callback, which returns without touching this
// object once the flag is false.
PresetSaveFlow::~PresetSaveFlow()
{
    *alive = false;
}

juce::Array<int> PresetSaveFlow::externalSlots() const
{
    const auto waves = RyxOscFiles::getFactoryWavesFolder();
    const auto dataFolder = RyxOscFiles::getSystemDataFolder();
    juce::Array<int> slots;
    const auto& synth = processor.synth;
    for (int slot = 0; slot < 2 * RyxSynth::numOscillators; ++slot)
    {
        // Every file slot is checked, twice numOscillators of them, and a relative path is read
        // against the system data folder.
        const auto path = synth.oscFile (slot);
        if (path.isEmpty())
            continue;
        const auto file =
            juce::File::isAbsolutePath (path) ? juce::File (path) : dataFolder.getChildFile (path);
        // A missing file, or one inside the factory waves folder, is never offered for copying.
        if (!file.isAChildOf (waves) && file.existsAsFile())
            slots.add (slot);
    }
    return slots;
}

void PresetSaveFlow::save (const juce::File& target, const Metadata& metadata)
{
    const auto external = externalSlots();
    if (external.isEmpty())
    {
        write (target, metadata);
        return;
    }
    // The callback copies target, metadata and the slot list because it may run after save has
    // returned.
    askToCopySamples ([this, target, metadata, external, flowAlive = alive] (bool copy) {
        if (!*flowAlive)
            return;
        // A sample that could not be copied stops the save: the preset would point outside the
        // user folder, which is what the musician asked to avoid.
        if (copy)
            for (int slot : external)
                if (const auto copied = processor.synth.copyOscFileToUserFolder (slot); !copied)
                    return fail (WriteFailureAlert::samplesNotCopied, copied);
        // Also reached when copying was declined, in which case the preset keeps its external
        // sample paths.
        write (target, metadata);
    });
}

void PresetSaveFlow::write (const juce::File& target, const Metadata& metadata)
{
    juce::XmlElement root (processor.getPresetTagName());
    processor.saveParametersToXml (root);
    // The header in its order, on the opening tag, so that a scan reads it without the sound.
    root.setAttribute ("genres", joined (metadata.genres));
    root.setAttribute ("userTags", joined (metadata.userTags));
    root.setAttribute ("subCategories", joined (metadata.subCategories));
    root.setAttribute ("categories", OnePreset::cleanValue (metadata.category));
    root.setAttribute ("author", OnePreset::cleanValue (metadata.author));
    // A rating of 0 writes no attribute, and a rating above OnePreset::maxRating is clamped to it.
    if (const int rating = juce::jlimit (0, OnePreset::maxRating, metadata.rating); rating != 0)
        root.setAttribute ("rating", rating);
    root.setAttribute ("outerHeaderOnly", 1);
    // After a failed write, the loader, the database and the modified flag are left untouched.
    if (const auto written = UserFileWriter::writeXml (target, root); !written)
        return fail (WriteFailureAlert::presetNotSaved, written);

    auto& loader = processor.getPresetManager();
    // The loader's file is set before the rescan. If the rescan makes this file current,
    // PresetLoadRequest finds it already loaded and does not load it again.
    loader.setCurrentPresetFile (target);
    processor.getPresetsList().rescan (target);
    // Cleared because the sound now matches the file just written.
    if (loader.hasBeenModified())
        loader.setHasBeenModified (false);
}

void PresetSaveFlow::fail (const char* title, const UserFileWriter::Result& result)
{
    // With no warning function set, a failure passes without a message.
    if (showWarning)
        showWarning (title, result.describe());
}

PresetSaveFlow::Metadata PresetSaveFlow::metadataOf (const OnePreset& preset)
{
    Metadata m;
    // Only the first category and the first author are carried over; sub-categories, genres and
    // tags are copied whole.
    m.category = preset.categories[0];
    m.subCategories = preset.subCategories;
    m.genres = preset.genres;
    m.userTags = preset.userTags;
    m.author = preset.author[0];
    m.rating = preset.rating;
    return m;
}

PresetSaveFlow::Metadata PresetSaveFlow::metadataOfFile (const juce::File& file,
                                                         const juce::File& soundPresetsRoot)
{
    return metadataOf (OnePreset (file, soundPresetsRoot));
}

juce::File PresetSaveFlow::importPreset (const juce::File& chosen, const juce::File& soundPresetsRoot)
{
    // A file already under the sound presets root is used in place. Any other file is copied into
    // User/User Presets under a free name, for example "Pad (2)" when "Pad" is taken; if the copy
    // fails, the chosen file itself is returned.
    if (chosen.isAChildOf (soundPresetsRoot))
        return chosen;
    const auto folder = soundPresetsRoot.getChildFile ("User").getChildFile ("User Presets");
    const auto copy = PresetFileNames::freeTarget (folder, chosen.getFileName());
    return UserFileWriter::copy (chosen, copy) ? copy : chosen;
}
