// RyxEditor's operations on oscillator files and the pop-ups over the page: hiding them, the
// oscillator menu, imports and copies into the user folders.
#include "gui/RyxEditor.h"

#include "gui/RyxOscMixerComponent.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/RyxSlotComponent.h"
#include "gui/panels/EqComponent.h"
#include "gui/panels/RyxGEnvBigComponent.h"
#include "gui/panels/RyxModulationsMatricesComponent.h"
#include "gui/presets/RyxPresetBarComponent.h"
#include "synth/RyxOscFiles.h"

namespace
{
constexpr const char* wavetableFoldersKey = "additionalWaveTableFolders";
constexpr const char* samplerFoldersKey = "additionalSamplerFolders";
constexpr int copyToFirstId = 1, resetId = 10, importId = 11;

juce::StringArray folderList (const juce::String& joined)
{
    juce::StringArray folders;
    folders.addTokens (joined, ";", {});
    folders.removeEmptyStrings();
    return folders;
}
} // namespace

void RyxEditor::hideAllPopups()
{
    if (presetBar != nullptr)
        presetBar->hidePopups();
    for (auto* page : std::initializer_list<juce::Component*>{
             gEnvBigComponent.get(), tablesBrowser.get(), arpSlot.get(), cmdSlot.get(), eqEditor.get(),
             oscMixer.get(), modEditor.get(), settingsComponent.get(), &aboutComp})
        if (page != nullptr)
            page->setVisible (false);
    sendChangeMessage();
}

void RyxEditor::updateAdditionalFolders()
{
    if (tablesBrowser == nullptr)
        return;
    const auto wavetables = folderList (settingsFile.getValue (wavetableFoldersKey));
    const auto samplers = folderList (settingsFile.getValue (samplerFoldersKey));
    if (wavetables != tablesBrowser->additionalWavetableFolders ||
        samplers != tablesBrowser->additionalSamplerFolders)
        tablesBrowser->setAdditionalFolders (wavetables, samplers);
}

void RyxEditor::importSamplerFile (int samplerSlot, const juce::File& file)
{
    if (!juce::isPositiveAndBelow (samplerSlot, numSelectorPages) || !file.existsAsFile())
        return;
    if (file.isAChildOf (RyxOscFiles::getUserSamplerOscFolder()))
    {
        processor.synth.loadSamplerSample (samplerSlot, file.getFullPathName());
        return;
    }
    samplerCopyPopup.slot = samplerSlot;
    samplerCopyPopup.fileToCopy = file.getFullPathName();
    samplerCopyPopup.startFolderScan();
    samplerCopyPopup.setVisible (true);
    samplerCopyPopup.toFront (true);
}

void RyxEditor::copyToUserFolderAndLoad (bool isSampler, int slot, const juce::File& file,
                                         const juce::File& targetFolder)
{
    const auto userFolder =
        isSampler ? RyxOscFiles::getUserSamplerOscFolder() : RyxOscFiles::getUserMainOscFolder();
    // Only into the user folder or one below it, whatever the pop-up reports.
    const auto folder =
        targetFolder == userFolder || targetFolder.isAChildOf (userFolder) ? targetFolder : userFolder;
    const auto copy = folder.getChildFile (file.getFileName());
    const bool copied = file.existsAsFile() && juce::isPositiveAndBelow (slot, numSelectorPages) &&
                        folder.createDirectory().wasOk() && (copy == file || file.copyFileTo (copy));
    if (!copied)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Error",
                                                "Failed to copy file");
        return;
    }
    if (isSampler)
        processor.synth.loadSamplerSample (slot, copy.getFullPathName());
    else
        processor.synth.loadWavetable (slot, copy.getFullPathName());
}

void RyxEditor::showOscillatorMenu (int index, bool isSampler, juce::Component* target)
{
    if (!juce::isPositiveAndBelow (index, numSelectorPages))
        return;
    juce::PopupMenu menu;
    const auto kind = isSampler ? juce::String ("Sampler ") : juce::String ("Oscillator ");
    for (int other = 0; other < numSelectorPages; ++other)
        if (other != index)
            menu.addItem (copyToFirstId + other, "Copy to " + kind + juce::String (other + 1));
    menu.addSeparator();
    menu.addItem (resetId, isSampler ? "Remove sample" : "Reset");
    menu.addItem (importId, isSampler ? "Import Sample..." : "Import Wavetable...");

    auto options = juce::PopupMenu::Options().withStandardItemHeight (15);
    options = target != nullptr ? options.withTargetComponent (target) : options.withMousePosition();
    menu.showMenuAsync (options, [safe = SafePointer<RyxEditor> (this), index, isSampler] (int result) {
        if (safe == nullptr || result == 0)
            return;
        auto& synth = safe->processor.synth;
        if (result >= copyToFirstId && result < copyToFirstId + numSelectorPages)
            synth.copyOscillator (index, result - copyToFirstId, isSampler);
        else if (result == resetId && isSampler)
            synth.loadSamplerSample (index, {});
        else if (result == resetId)
            synth.initMainOscillator (index);
        else if (result == importId)
            safe->chooseImportFile (index, isSampler);
    });
}

void RyxEditor::chooseImportFile (int index, bool isSampler)
{
    auto& folder = isSampler ? sampleImportFolder : wavetableImportFolder;
    importChooser = std::make_unique<juce::FileChooser> (
        isSampler ? "Import Sample..." : "Import Wavetable...", folder, "*.wav;*.aif;*.aiff");
    importChooser->launchAsync (
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        [safe = SafePointer<RyxEditor> (this), index, isSampler] (const juce::FileChooser& c) {
            const auto file = c.getResult();
            if (safe == nullptr || !file.existsAsFile())
                return;
            (isSampler ? safe->sampleImportFolder : safe->wavetableImportFolder) = file.getParentDirectory();
            if (isSampler)
                safe->importSamplerFile (index, file);
            else
                safe->oscFileSelected (index, file);
        });
}
