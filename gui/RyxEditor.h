#pragma once

#include "gui/ComponentsVerticalStack.h"
#include "gui/RyxAboutComp.h"
#include "gui/RyxMacrosComponent.h"
#include "gui/RyxPortamentoComponent.h"
#include "gui/skin/EditorSkin.h"
#include "gui/skin/ImageBasedComponent.h"
#include "gui/update/UpdatesNotificationComponent.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/PeakMeterComponent.h"
#include "gui/widgets/RyxDefaultLookAndFeel.h"
#include "gui/widgets/RyxKeyboardComponent.h"
#include "gui/widgets/StripImageButton.h"
#include "plugin/RyxAudioProcessor.h"

#include <juce_opengl/juce_opengl.h>

#include <memory>

class RyxMasterComponent;
class RyxOscMixerComponent;
class RyxSettingsComponent;
class RyxSlotComponent;

/** The plug-in's editor: the one component the host shows in its window. It owns every panel,
    builds them in one fixed order, takes its size from the skin's background at the user's UI
    scale (and keeps it, whatever else tries to resize it), reloads the skin when the skin, the
    scale or the display's density changes, and counts the sounding voices on a 100 ms timer.
    Several editors of several instances may live in one process; they share one default look.
    Message thread. */
class RyxEditor : public juce::AudioProcessorEditor,
                  public juce::Button::Listener,
                  public juce::Timer,
                  public juce::ChangeListener,
                  public juce::ChangeBroadcaster,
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
    static constexpr int fallbackWidth = 1104;
    static constexpr int fallbackHeight = 696;
    static constexpr int timerIntervalMs = 100;

    explicit RyxEditor (RyxAudioProcessor& processor);
    ~RyxEditor() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    /** Reloads the processor's active skin at the current scale and density; the arguments are
        not used. Called on another thread, the reload happens on the message thread. */
    void skinChanged (const juce::String& skinName, bool fromLayout) override;
    void layoutChanged (const juce::String&) override {}
    void themeChanged (const juce::String&) override {}
    void loadPresetsSkinsChanged (bool) override {}

    /** Hides the pop-ups and pages shown over the main page, the about box among them, then posts
        the editor's change message. */
    void hideAllPopups();

    /** The UI scale of the setting "defaultUIscaleOption" (100 % when absent). */
    float readUiScale() const;
    /** Whether the display under the editor's centre is of high density; unchanged without displays. */
    bool isOnHighDensityDisplay() const;
    /** "A / B": the sounding voices against the available ones, counted in oscillator voices. */
    juce::String voiceCountText() const;
    /** The oscillator voices one note sounds with: unison voices and subs of the active wavetable
        oscillators, one per active sampler holding a sample. */
    int oscillatorVoicesPerNote() const;
    bool isOpenGLAttached() const { return openGLContext.isAttached(); }

    juce::SharedResourcePointer<DefaultLookAndFeel> defaultLookAndFeel;
    bool wasInForeground = false;
    juce::Point<float> lastScreenPosition;
    RyxAudioProcessor& processor;
    juce::PropertiesFile& settingsFile;
    int designWidth = 0, designHeight = 0;
    RyxAboutComp aboutComp;
    std::unique_ptr<ParamSlider> outGainFader;
    std::unique_ptr<PeakMeterComponent> masterMeterL, masterMeterR;
    std::unique_ptr<juce::Label> voiceCountLabel, controlInfoLabel;
    std::unique_ptr<RyxSettingsComponent> settingsComponent;
    ComponentsVerticalStack arpCmdCombo;
    std::unique_ptr<RyxSlotComponent> arpSlot, cmdSlot;
    juce::Label cmdChordNameLabel;
    std::unique_ptr<RyxKeyboardComponent> keyboard;
    std::unique_ptr<RyxOscMixerComponent> oscMixer;
    juce::TextButton aboutButtonLeft, aboutButtonRight;
    int lastSelectedOsc = 0, currentOsc = 0, currentSampler = 0, currentLfo = 0, currentAdsr = 0,
        currentGenv = 0;
    StripImageButton wavetableMenuButton{"wavetableMenuButton"};
    RyxMacrosComponent macrosComponent;
    RyxPortamentoComponent portamentoComponent;
    std::unique_ptr<RyxMasterComponent> masterComponent;
    EditorSkin skin;
    SimplePanel samplerDragWindow;
    juce::File wavetableImportFolder, sampleImportFolder;
    bool highDensityDisplay = false;
    float uiScale = 0.0f;
    juce::OpenGLContext openGLContext;
    UpdatesNotificationComponent updatesNotificationComponent;

private:
    // The construction steps that build the section pages, the master and device areas, the
    // mixer and display, and the drop window with its pop-ups.
    void buildSectionPages();
    void buildMasterAndDevicePages();
    void buildMixerAndDisplay();
    void buildDropWindowAndPopups();
    void restoreWindowState();

    void buildStatusDisplays();
    void applySettings();
    void applyUiScale();
    void attachOpenGLUnlessSwitchedOff();
    void reloadSkin();
    void applySkinToPanels();

    MessageThreadCall skinReloadLater{[this] { reloadSkin(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxEditor)
};
