#pragma once

#include "gui/ComponentsVerticalStack.h"
#include "gui/RyxAboutComp.h"
#include "gui/RyxMacrosComponent.h"
#include "gui/RyxPortamentoComponent.h"
#include "gui/oscillators/OscsTablesBrowserComponent.h"
#include "gui/oscillators/RyxCopySamplesPopUp.h"
#include "gui/skin/EditorSkin.h"
#include "gui/skin/ImageBasedComponent.h"
#include "gui/skin/SkinValueText.h"
#include "gui/update/UpdatesNotificationComponent.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/PeakMeterComponent.h"
#include "gui/widgets/RyxDefaultLookAndFeel.h"
#include "gui/widgets/RyxKeyboardComponent.h"
#include "gui/widgets/StripImageButton.h"
#include "plugin/RyxAudioProcessor.h"

#include <juce_opengl/juce_opengl.h>

#include <memory>

class ArpEditor;
class CMDEditor;
class EqComponent;
class RyxAdsrComponent;
class RyxCmdFrontPanel;
class RyxFiltersComponent;
class RyxGEnvBigComponent;
class RyxGEnvComponent;
class RyxLcdComponent;
class RyxLfoComponent;
class RyxMasterComponent;
class RyxModulationsMatricesComponent;
class RyxOscMixerComponent;
class RyxPresetBarComponent;
class RyxSamplerOscComponent;
class RyxSettingsComponent;
class RyxSlotComponent;
class RyxWavetableOscComponent;
class StripImageToggle;

/** The plug-in's editor: the one component the host shows in its window. It owns every panel,
    builds them in one fixed order, takes its size from the skin's background at the user's UI
    scale (and keeps it, whatever else tries to resize it), reloads the skin when the skin, the
    scale or the display's density changes, and counts the sounding voices on a 100 ms timer.
    Several editors of several instances may live in one process; they share one default look.
    Message thread. */
class RyxEditor : public juce::AudioProcessorEditor,
                  public juce::Button::Listener,
                  public OscsTablesBrowserComponent::Listener,
                  public juce::Timer,
                  public juce::ChangeListener,
                  public juce::ChangeBroadcaster,
                  public juce::FileDragAndDropTarget,
                  public RyxAudioProcessor::SkinListener
{
public:
    /** The process-wide default look, shared by every editor of the process. */
    using DefaultLookAndFeel = RyxDefaultLookAndFeel;

    /** The drop zone: a picture of two frames stacked, the upper one normally, the lower one while
        highlighted, stretched over the panel. It takes no clicks. */
    class SimplePanel : public ImageBasedComponent
    {
    public:
        SimplePanel();
        ~SimplePanel() override;

        void paint (juce::Graphics& g) override;
        void resized() override {}

        bool highlighted = false;
    };

    /** A size the editor takes when no skin gives it one (the Default skin's at 1x). */
    static constexpr int fallbackWidth = SkinValueText::designWidth;
    static constexpr int fallbackHeight = SkinValueText::designHeight;
    static constexpr int timerIntervalMs = 100;
    /** Pages in each oscillator, sampler, LFO and G-Env family; modulation envelopes have four. */
    static constexpr int numSelectorPages = 3;
    static constexpr int numModEnvelopes = 4;
    /** The radio groups of the section selectors. */
    static constexpr int wavetableRadioGroup = 1, samplerRadioGroup = 2, modEnvRadioGroup = 3,
                         gEnvRadioGroup = 4, lfoRadioGroup = 5;

    explicit RyxEditor (RyxAudioProcessor& processor);
    ~RyxEditor() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    /** Escape leaves a page of the display for the effects. */
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    /** Audio files whose first entry is a ".wav", ".aif", ".wave" or ".aiff" file. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    /** The first file goes to the sampler page shown, when dropped on the sampler area. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    /** Reloads the processor's active skin at the current scale and density; the arguments are
        not used. Called on another thread, the reload happens on the message thread. */
    void skinChanged (const juce::String& skinName, bool fromLayout) override;
    void layoutChanged (const juce::String&) override {}
    void themeChanged (const juce::String&) override {}
    void loadPresetsSkinsChanged (bool) override {}

    /** Hides the pop-ups and pages shown over the main page, the about box among them, then posts
        the editor's change message. */
    void hideAllPopups();

    /** What a knob's context menu acts on: the parameter, its destination name, and whether it
        is rendered per voice (a macro knob, which only the macro matrix may drive). */
    struct ParameterMenuTarget
    {
        juce::String parameterID, destination;
        bool renderedPerVoice = false;
    };

    /** The index of the selector that is on, the last one first; -1 when none is. */
    static int selectedIndex (const juce::OwnedArray<StripImageToggle>& selectors);
    /** A right click, or a ctrl-click (the left button with ctrl), opens context menus. */
    static bool isPopupClick (const juce::ModifierKeys& mods);
    /** The info line for the control under the pointer; clear empties it for a parameter control. */
    void updateControlInfo (juce::Component* component, bool clear);
    /** "<name, at most 30 characters>: <value>", or nothing for a null parameter. */
    void showParameterInfo (PluginParameter* parameter);

    // The context menus, built as data and shown at the mouse; results reach the static handlers.
    juce::PopupMenu buildParameterMenu (const ParameterMenuTarget& target);
    void showParameterMenu (PluginParameter& parameter, RyxModulationDestination& destination);
    static void parameterMenuResult (int result, RyxEditor* editor, ParameterMenuTarget target);
    juce::PopupMenu buildSourceTargetMenu (const juce::String& sourceName);
    void showSourceTargetMenu (const juce::String& sourceName);
    static void sourceTargetMenuResult (int result, RyxEditor* editor, juce::String sourceName);
    static juce::PopupMenu buildGEnvMenu (int gEnvIndex);
    void showGEnvMenu (int gEnvIndex);
    static void gEnvMenuResult (int result, RyxEditor* editor, int gEnvIndex);
    /** The sizes, each enabled when fits (if given) says its window fits the screen. */
    static juce::PopupMenu buildUiScaleMenu (const std::function<bool (int percent)>& fits = nullptr);
    void showUiScaleMenu();
    static void uiScaleMenuResult (int result, RyxEditor* editor);

    /** A table (slot 0-2) or sample (slot 3-5) picked in the browser: loaded when it is a file. */
    void oscFileSelected (int slot, const juce::File& file) override;
    /** Loads a sample inside the user sampler folder; one from elsewhere is offered for copying. */
    void importSamplerFile (int samplerSlot, const juce::File& file);
    /** The same for a table and the user wavetable folder. */
    void importWavetableFile (int slot, const juce::File& file);
    /** Copies file into targetFolder and loads the copy; a failure is told in an alert. */
    void copyToUserFolderAndLoad (bool isSampler, int slot, const juce::File& file,
                                  const juce::File& targetFolder);
    /** The menu of wavetable or sampler oscillator index (-1 when none is chosen), at target or
        at the mouse. */
    void showOscillatorMenu (int index, bool isSampler, juce::Component* target);
    /** The oscillator menu: copies (the oscillator's own greyed), reset or remove, import, and
        for the first two wavetable oscillators their FM filter. */
    juce::PopupMenu buildOscillatorMenu (int index, bool isSampler) const;
    void oscillatorMenuResult (int result, int index, bool isSampler);
    /** Hands the browser's tree views the user's own wavetable and sample folders from the
        settings, each kind only when its list changed. */
    void updateAdditionalFolders();
    /** The stored list of added sample (isSampler) or wavetable folders, split at ";". */
    juce::StringArray getAdditionalFolders (bool isSampler) const;
    void setAdditionalFolders (const juce::StringArray& folders, bool isSampler);
    /** Lets the user pick a folder to add to the list of that kind. */
    void chooseAdditionalFolder (bool isSampler);
    /** Adds an existing folder to the list of that kind unless it is listed (in any letter case)
        or its path holds the list's separator. False when nothing was added. */
    bool addAdditionalFolder (const juce::File& folder, bool isSampler);

    /** The UI scale of the setting "defaultUIscaleOption" (100 % when absent). */
    float readUiScale() const;
    /** The scale the editor takes: the setting's, or the largest offered one below it at which
        the window fits the screen area. */
    float fittedUiScale() const;
    /** Whether the editor's window fits the screen area at that percentage. */
    bool fitsOnScreen (int percent) const;
    /** Whether the display under the editor's centre is of high density; unchanged without displays. */
    bool isOnHighDensityDisplay() const;
    /** "A / B": the sounding voices against the available ones, counted in oscillator voices. */
    juce::String voiceCountText() const;
    /** The oscillator voices one note sounds with: unison voices and subs of the active wavetable
        oscillators, one per active sampler holding a sample. */
    int oscillatorVoicesPerNote() const;
    bool isOpenGLAttached() const { return openGLContext.isAttached(); }

    /** The timer's check: open menus close when the host goes to the background or the window
        moves. True when it closed them. */
    bool closeMenusWhenLeftOrMoved();
    /** What a chooser asks the user for: one file matching the patterns, or a folder. */
    struct FileRequest
    {
        juce::String title;
        juce::File startFolder;
        juce::String patterns;
        bool folder = false;
    };
    using FileAnswer = std::function<void (const juce::File&)>;
    /** Asks for a file or folder and answers with it (an empty file when cancelled): the
        system's chooser, asynchronously, unless a test sets its own. */
    std::function<void (const FileRequest&, FileAnswer)> chooseFile = [this] (const FileRequest& request,
                                                                              FileAnswer answer) {
        launchSystemChooser (request, std::move (answer));
    };
    /** Tells of a failure without blocking: JUCE's asynchronous message box unless a test sets
        its own. */
    std::function<void (const juce::String& title, const juce::String& message)> showWarning =
        [] (const juce::String& title, const juce::String& message) {
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
        };
    /** The screen area the editor's window must stay in: the user area of the display that holds
        it, or an empty area (no limit) while it is not on a screen, unless a test sets its own. */
    std::function<juce::Rectangle<int>()> screenArea = [this] { return displayUserArea(); };
    /** Whether the host application is in front; JUCE's answer unless a test sets its own. */
    std::function<bool()> isInForeground = [] { return juce::Process::isForegroundProcess(); };

    juce::SharedResourcePointer<DefaultLookAndFeel> defaultLookAndFeel;
    bool wasInForeground = false;
    juce::Point<float> lastScreenPosition;
    RyxAudioProcessor& ryxProcessor;
    SafePropertiesFile& settingsFile;
    int designWidth = 0, designHeight = 0;
    RyxAboutComp aboutComp;
    std::unique_ptr<ParamSlider> outGainFader;
    std::unique_ptr<PeakMeterComponent> masterMeterL, masterMeterR;
    std::unique_ptr<juce::Label> voiceCountLabel, controlInfoLabel;
    std::unique_ptr<RyxPresetBarComponent> presetBar;
    std::unique_ptr<OscsTablesBrowserComponent> tablesBrowser;
    std::unique_ptr<RyxSettingsComponent> settingsComponent;
    ComponentsVerticalStack arpCmdCombo;
    ArpEditor* arpEditorPage = nullptr;
    CMDEditor* cmdEditorPage = nullptr;
    std::unique_ptr<RyxSlotComponent> arpSlot, cmdSlot;
    juce::Label cmdChordNameLabel;
    std::unique_ptr<RyxKeyboardComponent> keyboard;
    std::unique_ptr<RyxOscMixerComponent> oscMixer;
    juce::TextButton aboutButtonLeft, aboutButtonRight;
    int lastSelectedOsc = 0, currentOsc = 0, currentSampler = 0, currentLfo = 0, currentAdsr = 0,
        currentGenv = 0;
    // The section pages and their selectors.
    juce::OwnedArray<StripImageToggle> oscButtons;
    juce::OwnedArray<RyxWavetableOscComponent> wavetableOscPanels;
    StripImageButton wavetableMenuButton{"wavetableMenuButton"};
    juce::OwnedArray<StripImageToggle> samplerOscButtons;
    juce::OwnedArray<RyxSamplerOscComponent> samplerOscPanels;
    std::unique_ptr<StripImageButton> samplerMenuButton;
    juce::OwnedArray<StripImageToggle> lfoButtons;
    juce::OwnedArray<RyxLfoComponent> lfoPanels;
    std::unique_ptr<RyxFiltersComponent> filtersPanel;
    std::unique_ptr<RyxAdsrComponent> ampEnvPanel, filterEnvPanel;
    juce::OwnedArray<StripImageToggle> modEnvButtons;
    juce::OwnedArray<RyxAdsrComponent> modEnvPanels;
    juce::OwnedArray<StripImageToggle> gEnvButtons;
    juce::OwnedArray<RyxGEnvComponent> gEnvPanels;
    std::unique_ptr<StripImageButton> showGenvEditorButton;
    std::unique_ptr<RyxGEnvBigComponent> gEnvBigComponent;
    std::unique_ptr<RyxModulationsMatricesComponent> modEditor;
    std::unique_ptr<EqComponent> eqEditor;
    std::unique_ptr<RyxLcdComponent> lcd;
    RyxMacrosComponent macrosComponent;
    RyxPortamentoComponent portamentoComponent;
    std::unique_ptr<RyxMasterComponent> masterComponent;
    std::unique_ptr<RyxCmdFrontPanel> cmdFrontPanel;
    EditorSkin skin;
    SimplePanel samplerDragWindow;
    juce::File lastWavetableFolder, lastSampleFolder;
    RyxCopySamplesPopUp wavetableCopyPopup, samplerCopyPopup;
    bool highDensityDisplay = false;
    float uiScale = 0.0f;
    juce::OpenGLContext openGLContext;
    UpdatesNotificationComponent updatesNotificationComponent;

private:
    // The construction steps that build the section pages, the master and device areas, the
    // mixer and display, and the drop window with its pop-ups.
    void buildSectionPages();
    void buildMasterAndDevicePages();
    void buildDevicePages();
    void buildMixerAndDisplay();
    void buildDropWindowAndPopups();
    void restoreWindowState();
    void saveWindowState();

    // Reactions to the editor's buttons and change messages.
    void chooseSection (juce::Button& selector);
    void openGEnvEditor();
    void showChordMemoryState();
    void mirrorBrowserSelection();
    void followChordEditSwitch();
    void answerCopyPopup (RyxCopySamplesPopUp& popup);
    void chooseImportFile (int index, bool isSampler);
    void openContextMenu (juce::Component& pressed, const juce::ModifierKeys& mods);
    juce::Array<MatrixTree*> parameterMenuMatrices (const ParameterMenuTarget& target);
    void showEffectPages();

    void buildStatusDisplays();
    void applySettings();
    void applyUiScale();
    juce::Rectangle<int> displayUserArea() const;
    /** What the window adds around the editor: the top-level component and the native frame. */
    juce::Point<int> windowFrame() const;
    /** Moves a window of its own (not a host's) back inside the screen area and repaints it all. */
    void keepWindowOnScreen();
    void attachOpenGLUnlessSwitchedOff();
    void reloadSkin();
    /** Loads the processor's active skin; a damaged one is told and the factory skin shown. */
    void loadActiveSkin();
    void tellSkinRefused (const juce::String& skinName);
    void applySkinToPanels();

    void launchSystemChooser (const FileRequest& request, FileAnswer answer);
    void importOscFile (bool isSampler, int index, const juce::File& file);

    std::unique_ptr<juce::FileChooser> chooser;
    juce::String toldRefusedSkin;
    MessageThreadCall skinReloadLater{[this] { reloadSkin(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxEditor)
};
