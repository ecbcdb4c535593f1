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
#include "platform/FileNameMatching.h"
#include "synth/RyxOscFiles.h"

namespace
{
constexpr const char* wavetableFoldersKey = "additionalWaveTableFolders";
constexpr const char* samplerFoldersKey = "additionalSamplerFolders";
constexpr int copyToFirstId = 1, resetId = 10, importId = 11;
constexpr const char* audioExtensions = ".wav;.wave;.aif;.aiff";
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

juce::StringArray RyxEditor::getAdditionalFolders (bool isSampler) const
{
    juce::StringArray folders;
    // An empty piece stays an (empty) entry, so that rows keep their places.
    folders.addTokens (settingsFile.getValue (isSampler ? samplerFoldersKey : wavetableFoldersKey), ";", {});
    return folders;
}

void RyxEditor::setAdditionalFolders (const juce::StringArray& folders, bool isSampler)
{
    settingsFile.setValue (isSampler ? samplerFoldersKey : wavetableFoldersKey, folders.joinIntoString (";"));
}

bool RyxEditor::addAdditionalFolder (const juce::File& folder, bool isSampler)
{
    // A ";" in the path would come back as two folders.
    if (!folder.isDirectory() || folder.getFullPathName().containsChar (';'))
        return false;
    auto folders = getAdditionalFolders (isSampler);
    for (const auto& entry : folders)
        if (juce::File::isAbsolutePath (entry) && FileNameMatching::samePath (juce::File (entry), folder))
            return false;
    folders.add (folder.getFullPathName());
    setAdditionalFolders (folders, isSampler);
    return true;
}

void RyxEditor::chooseAdditionalFolder (bool isSampler)
{
    folderChooser = std::make_unique<juce::FileChooser> ("Please choose folder to add...");
    folderChooser->launchAsync (
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
        [safe = SafePointer<RyxEditor> (this), isSampler] (const juce::FileChooser& c) {
            if (safe != nullptr && c.getResult() != juce::File())
                safe->addAdditionalFolder (c.getResult(), isSampler);
        });
}

void RyxEditor::updateAdditionalFolders()
{
    if (tablesBrowser == nullptr)
        return;
    for (const bool sampler : {false, true})
    {
        const auto folders = getAdditionalFolders (sampler);
        auto& record = sampler ? tablesBrowser->addedSamplerFolders : tablesBrowser->addedWaveFolders;
        bool same = folders.size() == record.size();
        for (int i = 0; same && i < folders.size(); ++i)
            same = folders[i] == record[i] ||
                   (juce::File::isAbsolutePath (folders[i]) && juce::File::isAbsolutePath (record[i]) &&
                    FileNameMatching::samePath (juce::File (folders[i]), juce::File (record[i])));
        if (same)
            continue;
        record = folders;
        const int first = sampler ? OscsTablesBrowserComponent::numSlotsOfAKind : 0;
        for (int i = first; i < first + OscsTablesBrowserComponent::numSlotsOfAKind; ++i)
        {
            auto& tree = *tablesBrowser->treeViews[i];
            tree.userFolders.setFolders (folders);
            // The same file again, so that the columns are rebuilt over the new folders.
            tree.requestedFile = tree.currentFile;
            tree.currentFile = juce::File();
            tree.selectFile (tree.requestedFile);
        }
    }
}

void RyxEditor::importSamplerFile (int samplerSlot, const juce::File& file)
{
    if (!juce::isPositiveAndBelow (samplerSlot, numSelectorPages) || !file.existsAsFile() ||
        !file.hasFileExtension (audioExtensions))
        return;
    // Inside the user folder at any depth, whatever the letter case: used where it lies.
    if (FileNameMatching::isInside (file, RyxOscFiles::getUserSamplerOscFolder()))
    {
        processor.synth.loadSamplerSample (samplerSlot, file.getFullPathName());
        return;
    }
    samplerCopyPopup.oscillatorIndex = samplerSlot;
    samplerCopyPopup.fileToCopy = file;
    samplerCopyPopup.startScan();
    samplerCopyPopup.setVisible (true);
    samplerCopyPopup.toFront (true);
}

void RyxEditor::copyToUserFolderAndLoad (bool isSampler, int slot, const juce::File& file,
                                         const juce::File& targetFolder)
{
    const auto userFolder =
        isSampler ? RyxOscFiles::getUserSamplerOscFolder() : RyxOscFiles::getUserMainOscFolder();
    // Only an audio file, and only into an existing folder of the user folder, whatever the
    // pop-up reports.
    const bool folderOk =
        targetFolder.isDirectory() && (FileNameMatching::samePath (targetFolder, userFolder) ||
                                       FileNameMatching::isInside (targetFolder, userFolder));
    const bool fileOk = file.existsAsFile() && file.hasFileExtension (audioExtensions);
    const auto copy = targetFolder.getChildFile (file.getFileName());
    bool copied = folderOk && fileOk && juce::isPositiveAndBelow (slot, numSelectorPages);
    if (copied && !FileNameMatching::samePath (copy, file))
    {
        // Into a temporary file first, then renamed over the target: a failed copy leaves a
        // same-named file of the user's as it was.
        const auto temporary = targetFolder.getNonexistentChildFile (".import", ".tmp", false);
        copied = file.copyFileTo (temporary) && temporary.replaceFileIn (copy);
        temporary.deleteFile();
    }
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
