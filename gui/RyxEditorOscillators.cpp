// RyxEditor's operations on oscillator files and the pop-ups over the page: hiding them, the
// oscillator menu, imports and copies into the user folders.
#include "gui/RyxEditor.h"

#include "gui/RyxOscMixerComponent.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/RyxSlotComponent.h"
#include "gui/oscillators/RyxSamplerOscComponent.h"
#include "gui/panels/EqComponent.h"
#include "gui/panels/RyxGEnvBigComponent.h"
#include "gui/panels/RyxModulationsMatricesComponent.h"
#include "gui/presets/RyxPresetBarComponent.h"
#include "gui/widgets/PopupMenuLauncher.h"
#include "platform/FileNameMatching.h"
#include "synth/RyxOscFiles.h"

namespace
{
// Settings keys for the extra browser folders, one per kind; each holds the folder rows joined
// with ";", and getAdditionalFolders and setAdditionalFolders pick the key by isSampler.
constexpr const char* wavetableFoldersKey = "additionalWaveTableFolders";
constexpr const char* samplerFoldersKey = "additionalSamplerFolders";
// Menu item ids: a copy item is copyToFirstId plus the target slot, and oscillatorMenuResult tests
// that range before resetId and importId, so the copy ids must stay below resetId for Reset and
// Import to be reachable. FM filter items start at 1001, far from the others.
constexpr int copyToFirstId = 1, resetId = 4, importId = 5, fmFilterFirstId = 1001;
// A text's position is the FM filter parameter's plain value: picking "2.5k" gives item id 1002,
// which oscillatorMenuResult turns back into 1.
constexpr const char* fmFilterTexts[] = {"Off", "1k", "2.5k", "5k"};
// The first two wavetable oscillators feed the FM inputs, through these filters.
constexpr int numFmFilterOscillators = 2;
// One ";"-separated list, as hasFileExtension accepts it; importOscFile and
// copyToUserFolderAndLoad both check files against it.
constexpr const char* audioExtensions = ".wav;.wave;.aif;.aiff";
} // namespace

// Null pointers are pages not built yet and are skipped, so this can run at any point of
// construction.
void RyxEditor::hideAllPopups()
{
    // The preset bar's panels, the settings, the pages over the editor, the about box last.
    if (presetBar != nullptr)
        presetBar->hidePopups();
    for (auto* page : std::initializer_list<juce::Component*>{
             settingsComponent.get(), gEnvBigComponent.get(), tablesBrowser.get(), arpSlot.get(),
             cmdSlot.get(), eqEditor.get(), oscMixer.get(), modEditor.get(), &aboutComp})
        if (page != nullptr)
            page->setVisible (false);
    // Listeners hear this asynchronously, once every page is hidden.
    sendChangeMessage();
}

// Reads the stored ";"-joined string for one kind and splits it back into rows, in stored order.
juce::StringArray RyxEditor::getAdditionalFolders (bool isSampler) const
{
    juce::StringArray folders;
    // An empty piece stays an (empty) entry, so that rows keep their places.
    folders.addTokens (settingsFile.getValue (isSampler ? samplerFoldersKey : wavetableFoldersKey), ";", {});
    return folders;
}

// Rows are joined with ";", which is why addAdditionalFolder refuses a path containing that
// character.
void RyxEditor::setAdditionalFolders (const juce::StringArray& folders, bool isSampler)
{
    settingsFile.setValue (isSampler ? samplerFoldersKey : wavetableFoldersKey, folders.joinIntoString (";"));
}

// Returns true only when the folder was appended: a non-folder, a path with ";" or a folder
// already listed returns false and leaves the settings as they are.
bool RyxEditor::addAdditionalFolder (const juce::File& folder, bool isSampler)
{
    // A ";" in the path would come back as two folders.
    if (!folder.isDirectory() || folder.getFullPathName().containsChar (';'))
        return false;
    auto folders = getAdditionalFolders (isSampler);
    // Only absolute rows are compared, so an empty or relative row never blocks an addition.
    for (const auto& entry : folders)
        if (juce::File::isAbsolutePath (entry) && FileNameMatching::samePath (juce::File (entry), folder))
            return false;
    // Appended at the end, so the existing rows keep their indexes.
    folders.add (folder.getFullPathName());
    setAdditionalFolders (folders, isSampler);
    return true;
}

void RyxEditor::chooseAdditionalFolder (bool isSampler)
{
    // The trailing true asks the chooser for a folder rather than a file.
    chooseFile ({"Please choose folder to add...", {}, {}, true},
                [safe = SafePointer<RyxEditor> (this), isSampler] (const juce::File& folder) {
                    // The chooser answers later: the SafePointer is null if the editor has gone,
                    // and an empty File means the chooser was cancelled. A refused folder is
                    // dropped without a message.
                    if (safe != nullptr && folder != juce::File())
                        safe->addAdditionalFolder (folder, isSampler);
                });
}

void RyxEditor::launchSystemChooser (const FileRequest& request, FileAnswer answer)
{
    // Kept in a member so the chooser lives on while launchAsync runs; a new request replaces the
    // previous chooser.
    chooser = std::make_unique<juce::FileChooser> (request.title, request.startFolder, request.patterns);
    // Open mode, with either folders or files selectable, never both.
    const int chooserFlags = juce::FileBrowserComponent::openMode |
                             (request.folder ? juce::FileBrowserComponent::canSelectDirectories
                                             : juce::FileBrowserComponent::canSelectFiles);
    // The answer gets getResult() as it stands, which is an empty File when nothing was chosen;
    // callers test for that.
    chooser->launchAsync (
        chooserFlags, [answer = std::move (answer)] (const juce::FileChooser& c) { answer (c.getResult()); });
}

void RyxEditor::updateAdditionalFolders()
{
    if (tablesBrowser == nullptr)
        return;
    for (const bool sampler : {false, true})
    {
        const auto folders = getAdditionalFolders (sampler);
        auto& record = sampler ? tablesBrowser->addedSamplerFolders : tablesBrowser->addedWaveFolders;
        // The rows match when the counts agree and each pair is textually equal or names the same
        // path, both being absolute; an unchanged list skips the rebuild below.
        bool same = folders.size() == record.size();
        for (int i = 0; same && i < folders.size(); ++i)
            same = folders[i] == record[i] ||
                   (juce::File::isAbsolutePath (folders[i]) && juce::File::isAbsolutePath (record[i]) &&
                    FileNameMatching::samePath (juce::File (folders[i]), juce::File (record[i])));
        if (same)
            continue;
        record = folders;
        // The browser keeps all wavetable trees first and then all sampler trees: with 3 slots of
        // a kind, sampler trees would be 3, 4 and 5.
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
    importOscFile (true, samplerSlot, file);
}

void RyxEditor::importWavetableFile (int slot, const juce::File& file)
{
    importOscFile (false, slot, file);
}

void RyxEditor::importOscFile (bool isSampler, int index, const juce::File& file)
{
    // An out-of-range slot, a missing file or a non-audio extension returns without a message.
    if (!juce::isPositiveAndBelow (index, numSelectorPages) || !file.existsAsFile() ||
        !file.hasFileExtension (audioExtensions))
        return;
    // Inside the user folder at any depth, whatever the letter case: used where it lies.
    const auto userFolder =
        isSampler ? RyxOscFiles::getUserSamplerOscFolder() : RyxOscFiles::getUserMainOscFolder();
    if (FileNameMatching::isInside (file, userFolder))
    {
        if (isSampler)
            ryxProcessor.synth.loadSamplerSample (index, file.getFullPathName());
        else
            ryxProcessor.synth.loadWavetable (index, file.getFullPathName());
        return;
    }
    // Each kind has its own pop-up, so a pending sampler copy and a pending wavetable copy don't
    // overwrite each other's slot and file.
    auto& popup = isSampler ? samplerCopyPopup : wavetableCopyPopup;
    popup.oscillatorIndex = index;
    popup.fileToCopy = file;
    // The slot and file are set before the scan starts, so the scan works on this request; the
    // file is not loaded here.
    popup.startScan();
    popup.setVisible (true);
    // toFront (true) also gives the pop-up keyboard focus.
    popup.toFront (true);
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
    // The copy keeps the source's file name inside the chosen folder.
    const auto copy = targetFolder.getChildFile (file.getFileName());
    // Starts as "every check passed" and, after the copy, means the copy succeeded.
    bool copied = folderOk && fileOk && juce::isPositiveAndBelow (slot, numSelectorPages);
    juce::String why;
    // A file that already is the target path is not copied onto itself; it is loaded as it is.
    if (copied && !FileNameMatching::samePath (copy, file))
    {
        // A failed copy leaves a same-named file of the user's as it was.
        const auto result = UserFileWriter::copy (file, copy);
        copied = result.wasOk();
        why = result.describe();
    }
    // why stays empty when a check failed before any copy was tried, giving just "Failed to copy
    // file".
    if (!copied)
    {
        showWarning ("Error!",
                     why.isEmpty() ? juce::String ("Failed to copy file") : "Failed to copy file\n" + why);
        return;
    }
    // The copy's path is loaded, not the original's.
    if (isSampler)
        ryxProcessor.synth.loadSamplerSample (slot, copy.getFullPathName());
    else
        ryxProcessor.synth.loadWavetable (slot, copy.getFullPathName());
}

juce::PopupMenu RyxEditor::buildOscillatorMenu (int index, bool isSampler) const
{
    juce::PopupMenu menu;
    // The user numbers samplers after the three wavetable oscillators.
    const int firstNumber = isSampler ? numSelectorPages + 1 : 1;
    for (int other = 0; other < numSelectorPages; ++other)
        menu.addItem (copyToFirstId + other, "Copy to " + juce::String (firstNumber + other), other != index);
    menu.addItem (resetId, isSampler ? "Remove sample" : "Reset");
    menu.addItem (importId, "Import Sample");
    // Only wavetable slots 0 and 1 get the FM filter submenu.
    if (!isSampler && juce::isPositiveAndBelow (index, numFmFilterOscillators))
    {
        auto* parameter = ryxProcessor.oscParameters[(size_t) index].fmFilter;
        // The plain value is the ticked entry, e.g. 2 ticks "5k"; a missing parameter ticks "Off".
        const int current =
            parameter != nullptr ? (int) parameter->convertFrom0to1 (parameter->getValue()) : 0;
        juce::PopupMenu filters;
        for (int k = 0; k < (int) std::size (fmFilterTexts); ++k)
            filters.addItem (fmFilterFirstId + k, fmFilterTexts[k], true, k == current);
        menu.addSubMenu ("FM Filter", filters);
    }
    return menu;
}

void RyxEditor::showOscillatorMenu (int index, bool isSampler, juce::Component* target)
{
    // A menu button with no tab on has no oscillator to act on.
    if (!juce::isPositiveAndBelow (index, numSelectorPages))
        return;
    auto options = juce::PopupMenu::Options().withStandardItemHeight (15);
    // Without a target the menu opens at the mouse and the editor stands in as its component.
    options = target != nullptr ? options.withTargetComponent (target) : options.withMousePosition();
    PopupMenuLauncher::show (buildOscillatorMenu (index, isSampler), options,
                             target != nullptr ? *target : *this,
                             [safe = SafePointer<RyxEditor> (this), index, isSampler] (int result) {
                                 // A result after the editor has gone does nothing.
                                 if (safe != nullptr)
                                     safe->oscillatorMenuResult (result, index, isSampler);
                             });
}

void RyxEditor::oscillatorMenuResult (int result, int index, bool isSampler)
{
    // Also catches a result arriving for a slot that is out of range.
    if (!juce::isPositiveAndBelow (index, numSelectorPages))
        return;
    auto& synth = ryxProcessor.synth;
    // A dismissed menu gives 0, which matches no branch below. Result 3 copies this oscillator to
    // slot 2.
    if (result >= copyToFirstId && result < copyToFirstId + numSelectorPages)
        synth.copyOscillator (index, result - copyToFirstId, isSampler);
    else if (result == resetId && isSampler)
        synth.loadSamplerSample (index, {});
    else if (result == resetId)
        synth.initMainOscillator (index);
    else if (result == importId)
        chooseImportFile (index, isSampler);
    else if (!isSampler && index < numFmFilterOscillators && result >= fmFilterFirstId &&
             result < fmFilterFirstId + (int) std::size (fmFilterTexts))
        if (auto* parameter = ryxProcessor.oscParameters[(size_t) index].fmFilter)
        {
            // One gesture, as a host records an automation touch; not an undo step.
            parameter->beginChangeGesture();
            // Item 1003 sets plain value 3, normalised for the host.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) (result - fmFilterFirstId)));
            parameter->endChangeGesture();
        }
}

void RyxEditor::chooseImportFile (int index, bool isSampler)
{
    // The chooser starts in the folder last used for that kind, and both kinds offer the sampler's
    // patterns.
    const auto& folder = isSampler ? lastSampleFolder : lastWavetableFolder;
    chooseFile ({isSampler ? "Import Sample..." : "Import Wavetable...", folder,
                 RyxSamplerOscComponent::samplePatterns},
                [safe = SafePointer<RyxEditor> (this), index, isSampler] (const juce::File& file) {
                    // A cancelled chooser changes nothing, not even its folder.
                    if (safe == nullptr || !file.existsAsFile())
                        return;
                    (isSampler ? safe->lastSampleFolder : safe->lastWavetableFolder) =
                        file.getParentDirectory();
                    // importOscFile decides whether the file is loaded where it lies or offered
                    // for copying.
                    safe->importOscFile (isSampler, index, file);
                });
}
