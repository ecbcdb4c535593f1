/*
 * Puts the plug-in editor together. The constructor builds the panels in sequence, listens to the
 * processor's skin and to the settings file, and then runs a first settings pass that fixes the UI
 * scale and loads the skin. resized latches the first size it sees, and only applySettings
 * unlatches it. A 100 ms timer watches display density, screen fit, the voice count and open
 * menus, while changeListenerCallback routes change messages by their source. The destructor
 * removes the listeners and saves the settings and the window state.
 */
#include "gui/RyxEditor.h"

#include "chords/CMDProcessor.h"
#include "gui/RyxMasterComponent.h"
#include "gui/RyxOscMixerComponent.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/RyxSlotComponent.h"
#include "gui/UiScaleSetting.h"
#include "gui/arp/ArpEditor.h"
#include "gui/chords/CMDEditor.h"
#include "gui/chords/RyxCmdFrontPanel.h"
#include "gui/oscillators/RyxSamplerOscComponent.h"
#include "gui/oscillators/RyxWavetableOscComponent.h"
#include "gui/panels/EqComponent.h"
#include "gui/panels/RyxAdsrComponent.h"
#include "gui/panels/RyxFiltersComponent.h"
#include "gui/panels/RyxGEnvBigComponent.h"
#include "gui/panels/RyxGEnvComponent.h"
#include "gui/panels/RyxLcdComponent.h"
#include "gui/panels/RyxLfoComponent.h"
#include "gui/panels/RyxModulationsMatricesComponent.h"
#include "gui/presets/RyxPresetBarComponent.h"
#include "synth/RyxOscFiles.h"

namespace
{
// The left corner spans 15 % of the width from x 0, and the right one starts at 85 %, so it ends
// at the right edge.
constexpr float aboutCornerWidth = 0.15f, rightCornerX = 0.85f;
constexpr float aboutCornerHeight = 0.065f;
// Only the font height is multiplied by uiScale in paint; the pixel margins and strip height are
// not.
constexpr float versionFontHeight = 12.0f;
constexpr int versionMarginX = 15, versionMarginY = 2, versionStripHeight = 13;
} // namespace

RyxEditor::SimplePanel::SimplePanel()
{
    // Neither this panel nor its children take mouse clicks.
    setInterceptsMouseClicks (false, false);
}

RyxEditor::SimplePanel::~SimplePanel() = default;

void RyxEditor::SimplePanel::paint (juce::Graphics& g)
{
    const auto& image = getImage();
    if (!image.isValid())
        return;
    // The image holds two frames stacked vertically; one 200 pixels high gives frames of 100, read
    // from row 0 normally or row 100 when highlighted.
    const int frame = image.getHeight() / 2;
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, highlighted ? frame : 0, image.getWidth(), frame,
                 false);
}

//==================================================================================================
RyxEditor::RyxEditor (RyxAudioProcessor& p)
    : juce::AudioProcessorEditor (p), ryxProcessor (p), settingsFile (p.getSettingsFile()),
      macrosComponent (p), portamentoComponent (p), skin (this),
      wavetableCopyPopup (RyxOscFiles::getUserMainOscFolder()),
      samplerCopyPopup (RyxOscFiles::getUserSamplerOscFolder()), updatesNotificationComponent (p)
{
    ryxProcessor.addSkinListener (this);
    setName ("RyxEditor");
    setComponentID ("PluginEditor");
    setOpaque (true);

    addChildComponent (aboutComp);
    aboutComp.versionLabel.setText (RyxAboutComp::versionLine (ryxProcessor.getVersionString()),
                                    juce::dontSendNotification);
    for (auto* corner : {&aboutButtonLeft, &aboutButtonRight})
    {
        addAndMakeVisible (corner);
        corner->addListener (this);
    }

    // All panels exist before the settings pass below scales and skins them.
    buildStatusDisplays();
    buildSectionPages();
    buildMasterAndDevicePages();
    buildMixerAndDisplay();
    buildDropWindowAndPopups();

    lastWavetableFolder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    lastSampleFolder = lastWavetableFolder;

    // Every pointer movement over any panel reaches the editor's own mouse handlers.
    addMouseListener (this, true);
    addAndMakeVisible (updatesNotificationComponent);

    // Read before the first settings pass, so the first skin load uses the current density; the
    // timer later compares against this value.
    highDensityDisplay = isOnHighDensityDisplay();
    // The first settings pass applies the UI scale and loads the skin, which sizes the editor.
    settingsFile.addChangeListener (this);
    // Called directly once, as if the settings file had changed, so applySettings runs now.
    changeListenerCallback (&settingsFile);

    startTimer (timerIntervalMs);
    attachOpenGLUnlessSwitchedOff();
    // Runs after the skin has sized the editor.
    restoreWindowState();
}

RyxEditor::~RyxEditor()
{
    ryxProcessor.removeSkinListener (this);
    // The chord-memory listeners are removed unconditionally; the front panel's only when it was
    // built.
    ryxProcessor.cmd->removeChangeListener (this);
    if (cmdFrontPanel != nullptr)
        ryxProcessor.cmd->removeListener (cmdFrontPanel.get());

    settingsFile.removeChangeListener (this);
    {
        // The save happens under the settings file's own lock, so no other holder of that lock
        // writes in between.
        const juce::ScopedLock sl (settingsFile.getLock());
        settingsFile.saveIfNeeded(); // a failure (a read-only disk) changes nothing here
    }
    stopTimer();
    for (auto* family : {&oscButtons, &samplerOscButtons})
        for (auto* button : *family)
            button->removeListener (this);
    saveWindowState();
    samplerCopyPopup.removeChangeListener (this);
    wavetableCopyPopup.removeChangeListener (this);
    for (auto* corner : {&aboutButtonLeft, &aboutButtonRight})
        corner->removeListener (this);
    removeMouseListener (this);
    // Detached in the destructor body, while the components it draws still exist.
    openGLContext.detach();
}

void RyxEditor::attachOpenGLUnlessSwitchedOff()
{
    // Bitwig Studio draws OpenGL plug-in windows badly: there it is off unless the setting says on.
    const bool noOpenGL = settingsFile.getBoolValue ("noopengl", juce::PluginHostType().isBitwigStudio());
    if (noOpenGL)
        return;
    // Attached to the top-level component, so the whole window draws through the context; the
    // repaint first asks for a full redraw.
    auto* top = getTopLevelComponent();
    top->repaint();
    openGLContext.attachTo (*top);
}

//==================================================================================================
float RyxEditor::readUiScale() const
{
    return UiScaleSetting::scaleFor (
        settingsFile.getIntValue (UiScaleSetting::key, UiScaleSetting::defaultPercent));
}

float RyxEditor::fittedUiScale() const
{
    const auto wanted = readUiScale();
    const auto area = screenArea();
    const int width = designWidth > 0 ? designWidth : getWidth();
    const int height = designWidth > 0 ? designHeight : getHeight();
    // Without a screen area, a scale so far, or a size, the setting's scale is taken unchanged.
    if (area.isEmpty() || uiScale <= 0.0f || width <= 0 || height <= 0)
        return wanted;
    const auto frame = windowFrame();
    // Dividing by the current scale gives the 1x size; for example, 1500 wide at 1.5 gives 1000,
    // which fittingScale weighs together with the frame and the screen area.
    return UiScaleSetting::fittingScale (wanted, juce::roundToInt ((float) width / uiScale),
                                         juce::roundToInt ((float) height / uiScale), frame.x, frame.y,
                                         area.getWidth(), area.getHeight());
}

bool RyxEditor::fitsOnScreen (int percent) const
{
    const auto area = screenArea();
    // No screen area or no size so far counts as fitting.
    if (area.isEmpty() || uiScale <= 0.0f || getWidth() <= 0)
        return true;
    const float scale = (float) percent / 100.0f;
    const auto frame = windowFrame();
    // It fits only when fittingScale returns the asked scale unchanged rather than a smaller one.
    return UiScaleSetting::fittingScale (scale, juce::roundToInt ((float) getWidth() / uiScale),
                                         juce::roundToInt ((float) getHeight() / uiScale), frame.x, frame.y,
                                         area.getWidth(), area.getHeight()) == scale;
}

juce::Rectangle<int> RyxEditor::displayUserArea() const
{
    auto* top = getTopLevelComponent();
    // Without a top-level component or a native window, the empty area returned means no limit.
    if (top == nullptr || top->getPeer() == nullptr)
        return {};
    const auto* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForRect (top->getScreenBounds());
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

juce::Point<int> RyxEditor::windowFrame() const
{
    const auto* top = getTopLevelComponent();
    juce::BorderSize<int> native;
    // The native frame counts only when the peer reports one. Example: top-level 1020×740 around a
    // 1000×700 editor with no native frame gives (20, 40).
    if (auto* peer = top->getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            native = *frame;
    return {top->getWidth() - getWidth() + native.getLeftAndRight(),
            top->getHeight() - getHeight() + native.getTopAndBottom()};
}

void RyxEditor::keepWindowOnScreen()
{
    // Only a window of our own (the standalone app's) is moved; a host places its own windows.
    auto* window = dynamic_cast<juce::TopLevelWindow*> (getTopLevelComponent());
    if (window == nullptr)
        return;
    const auto area = screenArea();
    if (!area.isEmpty())
    {
        juce::BorderSize<int> native;
        if (auto* peer = window->getPeer())
            if (const auto frame = peer->getFrameSizeIfPresent())
                native = *frame;
        // Fits the window together with its native frame. constrainedWithin shifts that rectangle
        // into the area, and the window moves by the same offset: an outer x of -30 in an area
        // starting at 0 moves it 30 to the right.
        const auto outer = native.addedTo (window->getBounds());
        const auto inside = outer.constrainedWithin (area);
        if (inside.getPosition() != outer.getPosition())
            window->setTopLeftPosition (window->getPosition() + inside.getPosition() - outer.getPosition());
    }
    // Some window systems leave the part a window grew by unpainted, the title bar's too.
    window->repaint();
}

bool RyxEditor::isOnHighDensityDisplay() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // With no displays known, the last known density is kept.
    if (displays.displays.isEmpty())
        return highDensityDisplay;
    const auto* display = displays.getDisplayForPoint (getScreenBounds().getCentre());
    // Only a scale above 1.0 counts as high density.
    return display != nullptr ? display->scale > 1.0 : highDensityDisplay;
}

void RyxEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == ryxProcessor.cmd.get())
        showChordMemoryState();
    else if (source == &settingsFile)
        applySettings();
    else if (source == tablesBrowser.get())
        mirrorBrowserSelection();
    else if (source == cmdFrontPanel.get())
        followChordEditSwitch();
    else if (source == &samplerCopyPopup || source == &wavetableCopyPopup)
        answerCopyPopup (*static_cast<RyxCopySamplesPopUp*> (source));
    else if (source == static_cast<juce::ChangeBroadcaster*> (lcd.get()))
        sendChangeMessage();
    else if (source == arpSlot.get() || source == cmdSlot.get())
        showEffectPages();
}

void RyxEditor::applySettings()
{
    // Any settings change unlatches the size, so that whatever the reload sets is kept.
    designWidth = designHeight = 0;
    // With the size unlatched, fittedUiScale measures the editor's current size.
    applyUiScale();
    updateAdditionalFolders();
    if (presetBar != nullptr)
        presetBar->followServerAddress();
}

void RyxEditor::applyUiScale()
{
    const auto scale = fittedUiScale();
    // uiScale starts at 0, so the first nonzero scale always reloads.
    if (scale == uiScale)
        return;
    uiScale = scale;
    // The reload resizes the editor. The settings page then shows the scale actually taken, which
    // may be below the stored one.
    skinChanged (ryxProcessor.getActiveSkin(), false);
    if (settingsComponent != nullptr)
        settingsComponent->showUiScale();
}

void RyxEditor::timerCallback()
{
    // A move between displays of different density reloads the skin at the same scale.
    const auto dense = isOnHighDensityDisplay();
    if (dense != highDensityDisplay)
    {
        highDensityDisplay = dense;
        skinChanged (ryxProcessor.getActiveSkin(), false);
    }
    // A window that moved to a smaller screen, or first came on one, takes a size that fits.
    applyUiScale();

    if (voiceCountLabel != nullptr)
        voiceCountLabel->setText (voiceCountText(), juce::dontSendNotification);
    closeMenusWhenLeftOrMoved();
}

void RyxEditor::buttonClicked (juce::Button* button)
{
    // The menu buttons and the G-Env editor button are matched by identity first, whatever their
    // toggle state.
    if (button == showGenvEditorButton.get())
        openGEnvEditor();
    else if (button == samplerMenuButton.get())
        showOscillatorMenu (selectedIndex (samplerOscButtons), true, button);
    else if (button == &wavetableMenuButton)
        showOscillatorMenu (selectedIndex (oscButtons), false, button);
    else if (!button->getToggleState())
    {
        // A button that is off does nothing unless it is an about corner.
        if (button == &aboutButtonLeft || button == &aboutButtonRight)
        {
            aboutComp.setVisible (true);
            // hideAllPopups hides the about box along with the rest, so it is made visible again
            // after; toFront(true) also gives it focus.
            hideAllPopups();
            aboutComp.toFront (true);
            aboutComp.setVisible (true);
        }
    }
    else
        chooseSection (*button);
}

//==================================================================================================
void RyxEditor::paint (juce::Graphics& g)
{
    // Stretched with separate x and y factors; for example, a 1000×700 image in 1500×1050 is
    // scaled by 1.5 both ways.
    const auto& background = skin.backgroundImage;
    if (background.isValid())
        g.drawImageTransformed (
            background, juce::AffineTransform::scale ((float) getWidth() / (float) background.getWidth(),
                                                      (float) getHeight() / (float) background.getHeight()));
    else
        g.fillAll (juce::Colours::lightslategrey);

    g.setColour (juce::Colours::darkgrey);
    // For example, 12 at scale 1.5 gives 18 pixels.
    g.setFont (g.getCurrentFont().withHeight (versionFontHeight * uiScale));
    // The strip is 13 pixels high at the bottom, inset 15 pixels from each side and 2 from the
    // bottom edge; the text is right-aligned in it.
    auto strip =
        getLocalBounds().reduced (versionMarginX, versionMarginY).removeFromBottom (versionStripHeight);
    g.drawText ("v" + ryxProcessor.getVersionString(), strip, juce::Justification::right, true);
}

void RyxEditor::resized()
{
    // The skin decides the size; anything else that resizes the editor is undone.
    if (designWidth == 0)
    {
        // The first size after an unlatch, which the skin load sets, becomes the design size.
        designWidth = getWidth();
        designHeight = getHeight();
    }
    else if (getWidth() != designWidth || getHeight() != designHeight)
    {
        // setBounds runs resized again, which then finds the latched size and lays out.
        setBounds (getX(), getY(), designWidth, designHeight);
    }

    const auto w = (float) getWidth(), h = (float) getHeight();
    // Example at 1000×700: corners of 150×45, the right one at x 850.
    const int cornerWidth = (int) (w * aboutCornerWidth), cornerHeight = (int) (h * aboutCornerHeight);
    aboutButtonLeft.setBounds (0, 0, cornerWidth, cornerHeight);
    aboutButtonRight.setBounds ((int) (w * rightCornerX), 0, cornerWidth, cornerHeight);
    updatesNotificationComponent.setBounds (getLocalBounds());
}
