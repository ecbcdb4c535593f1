// RyxPresetBarComponent's settings menu: presets and MIDI maps from and to files, the user
// folders, the about panel, the web pages, the manual and the update check.
#include "core/XmlReader.h"
#include "gui/RyxEditor.h"
#include "gui/WriteFailureAlert.h"
#include "gui/presets/PresetSettingsMenu.h"
#include "gui/presets/RyxPresetBarComponent.h"
#include "gui/update/OpenerAlert.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxOscFiles.h"

namespace
{
constexpr const char* midiMapTag = "RyxMidiMap";

// Finds the text of the menu item with this id in PresetSettingsMenu::items(). An id with no item,
// such as a dismissed menu's result, gives an empty string. The text names the chosen item in the
// alerts that openForMenuItem and openPage raise.
juce::String menuItemText (int id)
{
    for (const auto& item : PresetSettingsMenu::items())
        if (item.id == id)
            return item.text;
    return {};
}
} // namespace

juce::String RyxPresetBarComponent::serverAddress() const
{
    return UpdatesNotificationComponent::serverAddress (settingsFile);
}

// The menu is rebuilt from scratch here and the help button's enabled state is set only here, so
// this has to run again whenever the server address in the settings may have changed.
void RyxPresetBarComponent::followServerAddress()
{
    // Everything that works on the server is live only while one is known.
    const auto serverKnown = serverAddress().isNotEmpty();
    helpButton.setEnabled (serverKnown);
    settingsMenu = PresetSettingsMenu::build (serverKnown);
}

// A null bar is ignored. Any result that matches no case, including a dismissed menu, falls to the
// default case and does nothing.
void RyxPresetBarComponent::settingsMenuItemChosen (int result, RyxPresetBarComponent* bar)
{
    if (bar == nullptr)
        return;
    namespace Menu = PresetSettingsMenu;
    switch (result)
    {
        case Menu::loadPreset:
            bar->loadPresetFromAnywhere();
            break;
        // Save, save as and init trigger the bar's own buttons, so the menu takes the same
        // buttonClicked path as a click on them.
        case Menu::savePreset:
            bar->savePresetButton.triggerClick();
            break;
        case Menu::saveAsPreset:
            bar->saveAsPresetButton.triggerClick();
            break;
        case Menu::initPreset:
            bar->initButton.triggerClick();
            break;
        // Both user folders are "User" subfolders, one under the presets root and one under the
        // factory waves folder. openForMenuItem tells the user, with the path, when the folder is
        // missing.
        case Menu::openUserPresetFolder:
            bar->openForMenuItem (result, bar->presetsList->presetsRoot.getChildFile ("User"), true);
            break;
        case Menu::openUserWaveFolder:
            bar->openForMenuItem (result, RyxOscFiles::getFactoryWavesFolder().getChildFile ("User"), true);
            break;
        case Menu::aboutCredits:
            // The other popups are hidden first so that the about panel is the only one up, and
            // toFront raises it above the editor's other children.
            bar->editor->hideAllPopups();
            bar->editor->aboutComp.setVisible (true);
            bar->editor->aboutComp.toFront (true);
            break;
        case Menu::manualPdf:
            bar->openForMenuItem (result, Menu::manualFile(), false);
            break;
        case Menu::videoTutorials:
        case Menu::forum:
            // When pageFor gives an empty URL, nothing opens and no alert is shown.
            if (const auto page = Menu::pageFor (result, bar->serverAddress()); !page.isEmpty())
                bar->openPage (menuItemText (result), page);
            break;
        case Menu::loadMidiMap:
            bar->loadMidiMap();
            break;
        case Menu::saveMidiMap:
            bar->saveMidiMap();
            break;
        case Menu::checkForUpdates:
        {
            auto& updates = bar->editor->updatesNotificationComponent;
            // Without a known server address this choice does nothing. reportIfUpToDate is set
            // before the request, so it is already in place when the answer comes back.
            if (bar->serverAddress().isNotEmpty())
            {
                updates.reportIfUpToDate = true;
                updates.updateChecker.requestLatestVersions();
            }
            break;
        }
        default:
            break; // dismissed
    }
}

// warnUnlessOpened builds the answer callback first, carrying the item's text and the full path.
// Only after that does the folder flag pick revealFolder or openFile, and that call receives the
// callback.
void RyxPresetBarComponent::openForMenuItem (int item, const juce::File& target, bool folder)
{
    using Target = OpenerAlert::Target;
    auto answer = OpenerAlert::warnUnlessOpened (
        *this, menuItemText (item), folder ? Target::folder : Target::file, target.getFullPathName());
    (folder ? seams.revealFolder : seams.openFile) (target, std::move (answer));
}

// The alert shows the page's address as toString(true) gives it, with its parameters included.
void RyxPresetBarComponent::openPage (const juce::String& chosen, const juce::URL& page)
{
    seams.openUrl (
        page, OpenerAlert::warnUnlessOpened (*this, chosen, OpenerAlert::Target::page, page.toString (true)));
}

// The chooser starts on the desktop and shows only "*.SndPr" files. Its answer comes later through
// seams.chooseFile, which is why the lambda holds a SafePointer and not a raw this.
void RyxPresetBarComponent::loadPresetFromAnywhere()
{
    auto chooser = std::make_unique<juce::FileChooser> (
        "", juce::File::getSpecialLocation (juce::File::userDesktopDirectory), "*.SndPr");
    seams.chooseFile (
        std::move (chooser),
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        [bar = juce::Component::SafePointer<RyxPresetBarComponent> (this)] (const juce::File& file) {
            // Covers both a bar deleted while the chooser was open and a cancelled chooser, whose
            // file does not exist as a file.
            if (bar == nullptr || !file.existsAsFile())
                return;
            // A file from elsewhere joins the user presets under a free name.
            bar->presetManager->loadPresetFile (
                PresetSaveFlow::importPreset (file, bar->presetsList->presetsRoot));
        });
}

void RyxPresetBarComponent::loadMidiMap()
{
    auto chooser = std::make_unique<juce::FileChooser> (
        "Choose a file to open...", juce::File::getSpecialLocation (juce::File::userHomeDirectory), "*.xml");
    seams.chooseFile (
        std::move (chooser),
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        [bar = juce::Component::SafePointer<RyxPresetBarComponent> (this)] (const juce::File& file) {
            if (bar == nullptr || !file.existsAsFile())
                return;
            // When the file fails to parse or has another root tag, the current MIDI learn map is
            // left unchanged.
            if (const auto xml = XmlReader::parse (file); xml != nullptr && xml->hasTagName (midiMapTag))
                bar->processor.getMidiLearn().readFromXml (*xml);
        });
}

void RyxPresetBarComponent::saveMidiMap()
{
    auto chooser = std::make_unique<juce::FileChooser> (
        "Choose a file to save...", juce::File::getSpecialLocation (juce::File::userHomeDirectory), "*.xml");
    seams.chooseFile (
        std::move (chooser),
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
            juce::FileBrowserComponent::warnAboutOverwriting,
        [bar = juce::Component::SafePointer<RyxPresetBarComponent> (this)] (const juce::File& file) {
            // A cancelled save chooser gives an empty File, which is caught by the comparison with
            // juce::File().
            if (bar == nullptr || file == juce::File())
                return;
            // A fresh root with midiMapTag is built on each save, and writeToXml fills it. That
            // tag is the one loadMidiMap requires, so a map saved here can be loaded again.
            juce::XmlElement map (midiMapTag);
            bar->processor.getMidiLearn().writeToXml (map);
            // The result of writeXml goes to WriteFailureAlert::tell together with the
            // midiMapNotSaved kind.
            WriteFailureAlert::tell (*bar, WriteFailureAlert::midiMapNotSaved,
                                     UserFileWriter::writeXml (file, map));
        });
}
