#pragma once

#include "core/PluginPresetManager.h"
#include "gui/presets/ConfirmOverwriteComponent.h"
#include "gui/presets/ConfirmUpdatePresets.h"
#include "gui/presets/PresetLoadRequest.h"
#include "gui/presets/PresetMenuModel.h"
#include "gui/presets/PresetSaveFlow.h"
#include "gui/presets/RyxPresetsBrowserComponent.h"
#include "gui/presets/RyxSavePresetComp.h"
#include "gui/presets/RyxSavePresetContainer.h"
#include "gui/update/UrlLauncher.h"

class RyxAudioProcessor;
class RyxEditor;

/** The preset bar at the top of the editor: the loaded preset's name (marked "*" while the sound
    differs from its file), previous and next, the preset menu, the browser, save and save as, the
    init preset, help, the settings panel and the settings menu. The panels it opens lie over the
    whole editor as hidden children of it. Message thread; the loader's and the database's calls
    from other threads only hand over what they carry. */
class RyxPresetBarComponent : public juce::Component,
                              public juce::Button::Listener,
                              public RyxSavePresetComp::Listener,
                              public PresetsList::Listener,
                              public PluginPresetManager::Listener,
                              public juce::ChangeListener
{
public:
    /** The outside world the settings menu reaches; tests replace them. */
    struct Seams
    {
        /** Open a web page in the browser, show a folder in the file manager, or open a file
            with the desktop's default application, and answer later on the message thread. */
        std::function<void (const juce::URL&, UrlLauncher::Answer)> openUrl;
        std::function<void (const juce::File&, UrlLauncher::Answer)> revealFolder, openFile;
        /** Shows a chooser (without a modal loop); the callback gets the chosen file or none. */
        std::function<void (std::unique_ptr<juce::FileChooser>, int flags,
                            std::function<void (const juce::File&)>)>
            chooseFile;
    };

    RyxPresetBarComponent (RyxAudioProcessor& processor, RyxEditor* editor);
    ~RyxPresetBarComponent() override;

    /** Shows the browser over the page; previous and next then walk its visible list. */
    void openBrowser();
    /** Hides the save panel, the overwrite question, the browser and the settings panel. */
    void hidePopups();

    void resized() override;
    void presetsListSorted (PresetsList*) override {}
    void presetsListChanged (PresetsList*) override;
    void currentPresetChanged (PresetsList*, OnePreset* preset) override;
    void savePresetConfirmed (RyxSavePresetComp* panel, const juce::File& file) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void presetFileChanged (PluginPresetManager*, const juce::File& file) override;
    void hasBeenModifiedChanged (PluginPresetManager*, bool modified) override;
    void buttonClicked (juce::Button* button) override;

    static void presetMenuItemChosen (int result, RyxPresetBarComponent* bar);
    static void settingsMenuItemChosen (int result, RyxPresetBarComponent* bar);
    /** Writes the browser's view state into the settings unless it is stored already. */
    void storeBrowserState();
    /** Hands the stored view state to the browser. */
    void restoreBrowserState();

    static constexpr int textOnColourId = 143139385, textOffColourId = 143139386;

    RyxAudioProcessor& processor;
    RyxEditor* const editor;
    PluginPresetManager* const presetManager;
    PresetsList* const presetsList;
    PresetMenuModel presetMenu;
    juce::PopupMenu settingsMenu;
    PresetLoadRequest loadRequest;
    std::unique_ptr<RyxPresetsBrowserComponent> presetsBrowser;
    juce::TextButton presetComboBox;
    StripImageButton previousPresetButton{"previousPresetButton"};
    StripImageButton nextPresetButton{"nextPresetButton"};
    StripImageButton savePresetButton{"savePresetButton"};
    StripImageButton openPopupBrowser{"openPopupBrowser"};
    ConfirmOverwriteComponent confirmOverwriteComponent;
    StripImageButton saveAsPresetButton{"saveAsPresetButton"};
    StripImageButton settingsButton{"settingsButton"};
    StripImageButton helpButton{"helpButton"};
    StripImageButton initButton{"initButton"};
    StripImageButton menuButton{"menuButton"};
    std::unique_ptr<RyxSavePresetComp> savePresetComp;
    ConfirmUpdatePresets confirmUpdatePresets;
    std::unique_ptr<RyxSavePresetContainer> savePresetContainer;
    PresetSaveFlow saveFlow;

    /** The help button and the settings menu's web items and update check work on the web
        server: without one they are disabled. */
    void followServerAddress();

    SafePropertiesFile& settingsFile;
    Seams seams;

private:
    juce::String serverAddress() const;
    void showMenu (juce::PopupMenu& menu, juce::Button& button,
                   void (*callback) (int, RyxPresetBarComponent*));
    void showPanel (juce::Component& panel);
    /** Opens a folder (or a file) for the settings menu's item, and tells the user, with its
        path, when it is not there or nothing could open it. */
    void openForMenuItem (int item, const juce::File& target, bool folder);
    /** Opens a web page for what was chosen (a menu item's text, or "Help"), and tells the user,
        with its address, when no browser could open it. */
    void openPage (const juce::String& chosen, const juce::URL& page);
    void loadPresetFromAnywhere();
    void loadMidiMap();
    void saveMidiMap();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxPresetBarComponent)
};
