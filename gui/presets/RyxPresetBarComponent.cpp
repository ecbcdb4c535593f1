/*
 * Wires the preset bar to the processor's preset manager and database. Its buttons open the
 * browser, step through presets, load the init preset, open menus and editor-placed panels, and
 * start saves through a PresetSaveFlow. The manager and database report back through listener
 * callbacks, which update the combo box's name and can arrive from other threads. The browser's
 * state is written to the settings file when the browser broadcasts and is read back when the
 * global settings broadcast. The panels are children of the editor rather than the bar, so the
 * destructor removes them from the editor.
 */
#include "gui/presets/RyxPresetBarComponent.h"

#include "core/PluginProcessorGlobalSettings.h"
#include "gui/RyxEditor.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/presets/PresetBrowserState.h"
#include "gui/presets/PresetSettingsMenu.h"
#include "gui/widgets/PopupMenuLauncher.h"
#include "plugin/RyxAudioProcessor.h"
#include "presets/PresetColumns.h"

namespace
{
constexpr const char* helpPath = "/support/ryx-2";
} // namespace

// loadRequest is given how to load a file and how to read the current file; currentPresetChanged
// then feeds it each newly current record.
RyxPresetBarComponent::RyxPresetBarComponent (RyxAudioProcessor& p, RyxEditor* e)
    : processor (p), editor (e), presetManager (&p.getPresetManager()), presetsList (&p.getPresetsList()),
      loadRequest ([this] (const juce::File& file) { presetManager->loadPresetFile (file); },
                   [this] { return presetManager->getCurrentPresetFile(); }),
      confirmUpdatePresets (p.getPresetsList().presetsRoot, p.getPresetTagName()), saveFlow (p),
      settingsFile (p.getSettingsFile())
{
    // A failed save is told the editor's way, so that it reaches whoever the editor tells.
    saveFlow.showWarning = [this] (const juce::String& title, const juce::String& message) {
        editor->showWarning (title, message);
    };
    addAndMakeVisible (presetComboBox);
    presetComboBox.setName ("presetComboBox");
    presetComboBox.addListener (this);
    presetComboBox.setTriggeredOnMouseDown (true);
    presetComboBox.getProperties().set ("textOnColourID", textOnColourId);
    presetComboBox.getProperties().set ("textOffColourID", textOffColourId);
    // The first name comes from the manager's current file and its modified flag, read before any
    // listener is attached.
    presetComboBox.setButtonText (
        PresetMenuModel::shownName (presetManager->getCurrentPresetFile(), presetManager->hasBeenModified()));

    previousPresetButton.setTriggeredOnMouseDown (true);
    nextPresetButton.setTriggeredOnMouseDown (true);
    for (auto* button : {&previousPresetButton, &nextPresetButton, &savePresetButton, &openPopupBrowser})
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    confirmOverwriteComponent.setName ("confirmOverwriteComponent");
    // Panels are added to the editor so that they can cover it; addChildComponent leaves them
    // hidden until shown.
    editor->addChildComponent (confirmOverwriteComponent);
    confirmOverwriteComponent.addChangeListener (this);

    // The save panel writes into the User folder below the database root.
    savePresetComp = std::make_unique<RyxSavePresetComp> (editor, presetsList,
                                                          presetsList->presetsRoot.getChildFile ("User"),
                                                          presetManager->presetExtension, "User Presets");
    savePresetComp->setName ("savePresetBackground");
    savePresetComp->addListener (this);
    savePresetContainer = std::make_unique<RyxSavePresetContainer> (*savePresetComp);
    editor->addChildComponent (*savePresetContainer);

    for (auto* button :
         {&savePresetButton, &saveAsPresetButton, &settingsButton, &helpButton, &initButton, &menuButton})
        button->hasOverFrames = true;
    for (auto* button : {&saveAsPresetButton, &settingsButton, &helpButton, &initButton, &menuButton})
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    followServerAddress();

    presetsBrowser = std::make_unique<RyxPresetsBrowserComponent> (presetsList, editor);
    editor->addChildComponent (*presetsBrowser);
    presetsBrowser->addChangeListener (this);

    confirmUpdatePresets.setName ("confirmUpdatePresets");
    editor->addChildComponent (confirmUpdatePresets);
    confirmUpdatePresets.addChangeListener (this);

    presetsList->addListener (this);
    presetManager->addListener (this);
    // Called once by hand so that loadRequest learns which record was current before the bar
    // started listening.
    currentPresetChanged (presetsList, presetsList->getCurrentPreset().get());

    seams.openUrl = UrlLauncher::openInBrowser;
    seams.revealFolder = UrlLauncher::openFolder;
    seams.openFile = UrlLauncher::openFile;
    // The chooser is released so that it outlives this lambda while the async dialog is open. It
    // is deleted inside its own callback, after done has run.
    seams.chooseFile = [] (std::unique_ptr<juce::FileChooser> chooser, int chooserFlags,
                           std::function<void (const juce::File&)> done) {
        auto* raw = chooser.release();
        raw->launchAsync (chooserFlags, [raw, done] (const juce::FileChooser& fc) {
            const std::unique_ptr<juce::FileChooser> owned (raw);
            done (fc.getResult());
        });
    };

    // The stored browser state is restored now and again on every global-settings broadcast.
    processor.getGlobalSettings().addChangeListener (this);
    restoreBrowserState();
    // The database may have finished its scan before the bar existed.
    if (presetsList->hasFinishedScan())
        presetMenu.rebuild (*presetsList);
}

RyxPresetBarComponent::~RyxPresetBarComponent()
{
    // The listeners are removed first, so that no callback reaches a bar that is being torn down.
    presetsList->removeListener (this);
    presetManager->removeListener (this);
    editor->removeChildComponent (presetsBrowser.get());
    confirmOverwriteComponent.removeChangeListener (this);
    confirmUpdatePresets.removeChangeListener (this);
    processor.getGlobalSettings().removeChangeListener (this);
    presetsBrowser->removeChangeListener (this);
    savePresetComp->removeListener (this);
    for (auto* panel : std::initializer_list<juce::Component*>{
             &confirmOverwriteComponent, savePresetContainer.get(), &confirmUpdatePresets})
        editor->removeChildComponent (panel);
}

void RyxPresetBarComponent::openBrowser()
{
    hidePopups();
    presetsBrowser->setVisible (true);
    presetsBrowser->toFront (true);
    presetMenu.menuPosition = 0;
}

void RyxPresetBarComponent::hidePopups()
{
    savePresetContainer->setVisible (false);
    confirmOverwriteComponent.setVisible (false);
    presetsBrowser->setVisible (false);
    // The settings panel is owned by the editor and may not exist.
    if (editor->settingsComponent != nullptr)
        editor->settingsComponent->setVisible (false);
}

void RyxPresetBarComponent::showPanel (juce::Component& panel)
{
    panel.toFront (true);
    panel.setVisible (true);
}

void RyxPresetBarComponent::resized()
{
    const auto area = editor->getBounds();
    // Placement follows the editor's bounds, not the bar's. The overwrite dialog is centred on the
    // editor, shifted 5 px right, and the save container covers the whole editor area.
    confirmOverwriteComponent.setCentrePosition (area.getX() + area.getWidth() / 2 + 5,
                                                 area.getY() + area.getHeight() / 2);
    savePresetContainer->setBounds (area);
}

void RyxPresetBarComponent::presetsListChanged (PresetsList*)
{
    // Every database change rebuilds the preset menu. While old-format presets remain, the update
    // question is shown again.
    presetMenu.rebuild (*presetsList);
    if (presetsList->hasOldFormatPresets())
        showPanel (confirmUpdatePresets);
}

void RyxPresetBarComponent::currentPresetChanged (PresetsList*, OnePreset* preset)
{
    loadRequest.presetBecameCurrent (preset);
}

void RyxPresetBarComponent::presetFileChanged (PluginPresetManager*, const juce::File& file)
{
    // Also on the loader's thread, under the message-manager lock, and on the host's thread
    // when it restores a state: from there the name goes through the message thread.
    const auto show = [bar = juce::Component::SafePointer<RyxPresetBarComponent> (this),
                       name = file.getFileNameWithoutExtension()] {
        if (bar != nullptr && name != bar->presetComboBox.getButtonText())
            bar->presetComboBox.setButtonText (name);
    };
    // When this thread holds the message-manager lock, the name is set at once; otherwise it is
    // posted to the message thread. The SafePointer drops the update if the bar is gone by then,
    // and a name that is already shown is not set again.
    if (juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager())
        show();
    else
        juce::MessageManager::callAsync (show);
}

void RyxPresetBarComponent::hasBeenModifiedChanged (PluginPresetManager*, bool modified)
{
    // Always posted, even on the message thread, so it runs after any name posted earlier by
    // presetFileChanged and marks the name the combo box shows by then. An empty result leaves the
    // text as it is.
    juce::MessageManager::callAsync (
        [bar = juce::Component::SafePointer<RyxPresetBarComponent> (this), modified] {
            if (bar == nullptr)
                return;
            const auto text = PresetMenuModel::marked (bar->presetComboBox.getButtonText(), modified);
            if (text.isNotEmpty() && text != bar->presetComboBox.getButtonText())
                bar->presetComboBox.setButtonText (text);
        });
}

void RyxPresetBarComponent::showMenu (juce::PopupMenu& menu, juce::Button& button,
                                      void (*callback) (int, RyxPresetBarComponent*))
{
    // Item id 1 is kept on screen. The callback gets the chosen id, or 0 when the menu is
    // dismissed, and a null bar if the component was deleted meanwhile.
    PopupMenuLauncher::show (menu,
                             juce::PopupMenu::Options()
                                 .withTargetComponent (&button)
                                 .withItemThatMustBeVisible (1)
                                 .withMinimumWidth (0)
                                 .withMaximumNumColumns (1)
                                 .withStandardItemHeight (PresetMenuModel::itemHeight),
                             button, juce::ModalCallbackFunction::forComponent (callback, this));
}

void RyxPresetBarComponent::presetMenuItemChosen (int result, RyxPresetBarComponent* bar)
{
    if (bar != nullptr)
        bar->presetMenu.choose (result, *bar->presetsList);
}

void RyxPresetBarComponent::buttonClicked (juce::Button* button)
{
    if (button == &presetComboBox)
    {
        // The combo box toggles the browser, and closing it this way also leaves tag-edit mode.
        if (presetsBrowser->isVisible())
        {
            hidePopups();
            presetsBrowser->setTagEditMode (false);
        }
        else
        {
            openBrowser();
        }
    }
    else if (button == &previousPresetButton || button == &nextPresetButton)
    {
        presetMenu.step (button == &previousPresetButton ? -1 : 1, *presetsList);
    }
    else if (button == &savePresetButton)
    {
        hidePopups();
        // Save overwrites the current file only after confirmation. When that file does not exist,
        // it falls back to the save-as panel.
        if (presetManager->getCurrentPresetFile().existsAsFile())
            showPanel (confirmOverwriteComponent);
        else
            showPanel (*savePresetContainer);
    }
    else if (button == &saveAsPresetButton)
    {
        hidePopups();
        showPanel (*savePresetContainer);
    }
    else if (button == &settingsButton)
    {
        // Without a settings panel on the editor, the button does nothing and any open popups
        // stay.
        if (editor->settingsComponent == nullptr)
            return;
        hidePopups();
        showPanel (*editor->settingsComponent);
    }
    else if (button == &helpButton)
    {
        // Help does nothing while no server address is known.
        if (const auto server = serverAddress(); server.isNotEmpty())
            openPage ("Help", juce::URL (server + helpPath));
    }
    else if (button == &initButton)
    {
        presetManager->loadPresetFile (presetManager->defaultPresetFile);
    }
    else if (button == &menuButton)
    {
        showMenu (settingsMenu, menuButton, settingsMenuItemChosen);
    }
    else if (button == &openPopupBrowser)
    {
        hidePopups();
        showMenu (presetMenu.menu, openPopupBrowser, presetMenuItemChosen);
    }
}

void RyxPresetBarComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &confirmOverwriteComponent)
    {
        // The dialog is hidden on either answer; only a confirmation saves, and then into the
        // current file.
        confirmOverwriteComponent.setVisible (false);
        if (!confirmOverwriteComponent.isConfirmed())
            return;
        // Without a current record the file's own header is kept, rather than saving nothing.
        const auto target = presetManager->getCurrentPresetFile();
        const auto current = presetsList->getCurrentPreset();
        saveFlow.save (target, current != nullptr
                                   ? PresetSaveFlow::metadataOf (*current)
                                   : PresetSaveFlow::metadataOfFile (target, presetsList->presetsRoot));
    }
    else if (source == &confirmUpdatePresets)
    {
        confirmUpdatePresets.setVisible (false);
        // A confirmed update rescans the database. When it is declined, the question comes back on
        // a later database change while old-format presets remain.
        if (confirmUpdatePresets.isConfirmed())
            presetsList->rescan ({});
    }
    else if (source == &processor.getGlobalSettings())
    {
        // A global-settings broadcast reads the stored browser state, and a browser broadcast
        // writes it.
        restoreBrowserState();
    }
    else if (source == presetsBrowser.get())
    {
        storeBrowserState();
    }
}

void RyxPresetBarComponent::savePresetConfirmed (RyxSavePresetComp* panel, const juce::File& file)
{
    // The panel is hidden before anything else happens, and a panel other than this bar's own
    // saves nothing.
    panel->setVisible (false);
    if (panel != savePresetComp.get())
        return;

    auto& table = panel->getTagEditTable();
    // A column missing from the table gives an empty list.
    auto selected = [&table] (const char* column) {
        const auto* c = table.findColumn (column);
        return c != nullptr ? c->getSelectedValues() : juce::StringArray();
    };
    PresetSaveFlow::Metadata metadata;
    // The category comes from the panel's text, not from a column. Author and rating are carried
    // over from the preset the panel shows; without one they stay empty and 0.
    metadata.category = panel->getCategoryText();
    metadata.subCategories = selected (PresetColumns::subCategories);
    metadata.genres = selected (PresetColumns::genres);
    metadata.userTags = selected (PresetColumns::userTags);
    if (const auto* shown = panel->getCurrentPreset())
    {
        metadata.author = shown->author[0];
        metadata.rating = shown->rating;
    }
    saveFlow.save (file, metadata);
}

void RyxPresetBarComponent::storeBrowserState()
{
    // When makeXml gives nothing, the settings file is left as it was.
    if (const auto xml = PresetBrowserState::makeXml (presetsBrowser->presetChooser->stateTree,
                                                      presetsBrowser->presetListComponent->state))
        PresetBrowserState::write (settingsFile, *xml);
}

void RyxPresetBarComponent::restoreBrowserState()
{
    // The chooser and the preset table both read the same stored state.
    const auto stored = PresetBrowserState::read (settingsFile);
    presetsBrowser->presetChooser->setState (stored);
    presetsBrowser->presetListComponent->restoreState (stored);
}
