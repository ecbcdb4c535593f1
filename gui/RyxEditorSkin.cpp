// RyxEditor's skin reload: the skin, the looks and every panel that keeps its own look or layout.
#include "gui/RyxEditor.h"
#include "gui/RyxOscMixerComponent.h"
#include "gui/arp/ArpEditor.h"
#include "gui/chords/CMDEditor.h"
#include "gui/panels/EqComponent.h"
#include "gui/panels/RyxGEnvBigComponent.h"
#include "gui/panels/RyxLcdComponent.h"
#include "gui/skin/SkinImageReader.h"
#include "gui/skin/SkinLayoutLoader.h"
#include "gui/skin/SkinPaths.h"

#include "RyxAboutImages.h"

namespace
{
constexpr int portamentoTextColourId = 0x01998833;

/** A skin font at the UI scale, its height held in 0.1 .. 10000. */
juce::Font scaled (const juce::Font& font, float scale)
{
    return font.withHeight (juce::jlimit (0.1f, 10000.0f, font.getHeight() * scale));
}

juce::Image aboutImage (const unsigned char* data, int size)
{
    return SkinImageReader::getFromMemory (data, size);
}
} // namespace

void RyxEditor::skinChanged (const juce::String&, bool)
{
    skinReloadLater.run();
}

void RyxEditor::reloadSkin()
{
    auto& look = *defaultLookAndFeel;
    look.uiScale = uiScale;
    look.highDensityDisplay = highDensityDisplay;
    const bool highRes = highDensityDisplay || uiScale > 1.0f;

    using namespace RyxAboutImages;
    aboutComp.setImage (highRes ? aboutImage (background2x_png, background2x_pngSize)
                                : aboutImage (background_png, background_pngSize),
                        highRes, uiScale);
    aboutComp.overlay.setImage (highRes ? aboutImage (overlay2x_png, overlay2x_pngSize)
                                        : aboutImage (overlay_png, overlay_pngSize),
                                highRes, uiScale);

    // The skin decides the size: whatever it sets is latched, also when the skin came from a preset.
    designWidth = designHeight = 0;
    loadActiveSkin();
    if (getWidth() == 0 || getHeight() == 0)
        setSize (juce::roundToInt ((float) fallbackWidth * uiScale),
                 juce::roundToInt ((float) fallbackHeight * uiScale));
    if (designWidth == 0)
    {
        designWidth = getWidth();
        designHeight = getHeight();
    }

    // The about box sits over the mixer's page, or in the middle while there is none.
    const auto around = oscMixer != nullptr ? oscMixer->getBounds() : getLocalBounds();
    aboutComp.setCentrePosition (around.getX() + around.getWidth() / 2,
                                 around.getY() + around.getHeight() / 2);

    skin.applyColours (look);
    if (gEnvBigComponent != nullptr)
    {
        gEnvBigComponent->setColour (GEnvFunctionComp::curveColourId, skin.bigGenvColour);
        gEnvBigComponent->setColour (GEnvFunctionComp::highlightColourId, skin.bigGenvSelectedColour);
    }
    for (auto* meter : {masterMeterL.get(), masterMeterR.get()})
        if (meter != nullptr)
            meter->setColour (PeakMeterComponent::meterColourId, skin.masterMeterColour);

    sendLookAndFeelChange();
    applySkinToPanels();
    repaint();
    keepWindowOnScreen();
}

void RyxEditor::loadActiveSkin()
{
    const auto wanted = ryxProcessor.getActiveSkin();
    if (skin.loadFromLayout (wanted, highDensityDisplay, uiScale))
    {
        toldRefusedSkin.clear();
        return;
    }

    // A skin that is not installed here (a preset's) leaves the skin shown as it is. A damaged one,
    // or none shown yet, gives way to the factory skin, whose SETTINGS page lets the user choose
    // another; the settings and the state keep naming the wanted one, which the user may mend.
    const auto installed = EditorSkin::isInstalled (wanted);
    if (!installed && skin.skinName.isNotEmpty())
        return;
    if (installed)
        tellSkinRefused (wanted);
    if (wanted != RyxAudioProcessor::defaultTheme)
        skin.loadFromLayout (RyxAudioProcessor::defaultTheme, highDensityDisplay, uiScale);
}

void RyxEditor::tellSkinRefused (const juce::String& name)
{
    // Once for each refusal: reloads at other sizes refuse the same skin again.
    if (name == toldRefusedSkin)
        return;
    toldRefusedSkin = name;

    auto text = "The skin \"" + name +
                "\" cannot be shown: its layout or background is missing or damaged, or its pictures are "
                "too large.";
    if (name != RyxAudioProcessor::defaultTheme)
        text << " The skin \"" << RyxAudioProcessor::defaultTheme
             << "\" is shown instead; choose another on the SETTINGS page.";
    // After the editor is built and shown, never from inside a reload.
    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<RyxEditor> (this), text] {
        if (editor != nullptr)
            editor->showWarning ("Skin not loaded", text);
    });
}

void RyxEditor::applySkinToPanels()
{
    auto& look = *defaultLookAndFeel;

    for (auto& label : macrosComponent.labels)
    {
        label.setColour (juce::Label::textWhenEditingColourId, skin.macrosKnobsTextColour);
        label.setColour (juce::Label::textColourId, skin.macrosKnobsTextColour);
    }

    look.comboBoxFont = scaled (skin.comboBoxFont, look.uiScale);
    look.popupMenuFont = scaled (skin.popupMenuFont, look.uiScale);
    look.labelFont = scaled (skin.labelFont, look.uiScale);
    look.chordNameFont = scaled (skin.chordNameFont, look.uiScale);
    look.presetsBrowsersFont = scaled (skin.presetsBrowsersFont, look.uiScale);

    // The glide number keeps the skin's height and takes the scale beside it.
    auto& portamento = portamentoComponent;
    portamento.numberLookAndFeel.numberFontScale = uiScale;
    portamento.numberLookAndFeel.numberFont = skin.portamentoFont;
    portamento.portamentoKnob->repaint();
    const auto portamentoText = look.findColour (portamentoTextColourId);
    portamento.portamentoKnob->setColour (juce::Slider::textBoxHighlightColourId, portamentoText);
    portamento.portamentoKnob->setColour (juce::Slider::textBoxTextColourId, portamentoText);

    look.sendsFxsTextFont = scaled (skin.sendsFxsTextFont, look.uiScale);
    look.presetButtonFont = scaled (skin.presetButtonFont, look.uiScale);
    look.highResolutionImages = skin.useHighResolutionImages;
    look.oscSamplerTitleFont = scaled (skin.oscSamplerTitleFont, look.uiScale);

    // The equaliser page keeps its own look: the skin's colours, its font and the scale go there.
    if (eqEditor != nullptr)
    {
        auto& eqLook = eqEditor->eqLookAndFeel;
        skin.applyColours (eqLook);
        eqLook.numberFont = skin.eqFont;
        eqLook.numberFontScale = uiScale;
        eqEditor->lookAndFeelChanged();
    }

    // So does the arpeggiator page: its numbers take the skin's font at the height it was loaded.
    if (arpEditorPage != nullptr)
    {
        auto& arpLook = arpEditorPage->arpLookAndFeel;
        skin.applyColours (arpLook);
        arpLook.font = skin.arpFont;
        arpLook.scale = uiScale;
        arpEditorPage->lookAndFeelChanged();
    }

    if (lcd != nullptr)
    {
        for (auto* panel : lcd->insertPanels)
            panel->loadFxLayout (skin.skinName);
        for (auto* panel : lcd->sendPanels)
            panel->loadFxLayout (skin.skinName);
    }

    // Sub-folder layouts after the main one: their entries win for the panels they place. They
    // come from the skin shown, which is the factory skin while the wanted one is refused.
    const auto skinFolder = EditorSkin::getLayoutFile (skin.skinName).getParentDirectory();
    if (oscMixer != nullptr && skinFolder != juce::File())
    {
        const auto folder = SkinPaths::resolve (skinFolder, skin.oscMixerFolder);
        if (folder != juce::File())
            SkinLayoutLoader::loadLayoutFile (oscMixer.get(), folder.getChildFile ("layout.xml"),
                                              highDensityDisplay, uiScale);
    }
    if (cmdEditorPage != nullptr)
        if (const auto cmdLayout = skin.getCmdLayoutFile (skin.skinName); cmdLayout.existsAsFile())
            SkinLayoutLoader::loadLayoutFile (cmdEditorPage, cmdLayout, highDensityDisplay || uiScale > 1.0f,
                                              uiScale);
    if (arpEditorPage != nullptr && skinFolder != juce::File())
    {
        const auto folder = SkinPaths::resolve (skinFolder, skin.arpFolder);
        if (folder != juce::File())
            arpEditorPage->loadSequencerLayout (folder.getChildFile ("layout.xml"),
                                                highDensityDisplay || uiScale > 1.0f, uiScale);
    }
}
