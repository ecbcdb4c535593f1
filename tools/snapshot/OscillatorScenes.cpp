#include "OscillatorScenes.h"

#include "gui/RyxEditor.h"
#include "gui/oscillators/OscsTablesBrowserComponent.h"
#include "gui/oscillators/RyxSamplerDisplay.h"
#include "gui/oscillators/RyxSamplerOscComponent.h"
#include "gui/oscillators/RyxWavetableDisplay.h"
#include "gui/oscillators/RyxWavetableOscComponent.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxOscFiles.h"

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

juce::File factoryFile (const char* kindFolder, const juce::String& path)
{
    return RyxOscFiles::getFactoryWavesFolder()
        .getChildFile (RyxOscFiles::factoryFolderName)
        .getChildFile (kindFolder)
        .getChildFile (path);
}
} // namespace

juce::Array<juce::File> OscillatorScenes::write (RyxEditor& editor, const juce::File& folder, int percent,
                                                 const std::function<void()>& settle)
{
    // A 3D table from a folder the browser's columns show, so that its pictures name the same
    // table; the morph knob picks a frame between the sine and the saw.
    auto& synth = editor.ryxProcessor.synth;
    synth.loadWavetable (
        0, factoryFile (RyxOscFiles::mainOscFolderName, "3D Wavetables/Sine To Saw.wav").getFullPathName());
    auto* morph = editor.ryxProcessor.oscParameters[0].morph;
    morph->setValueNotifyingHost (morph->convertTo0to1 (60.0f));
    synth.loadSamplerSample (
        0, factoryFile (RyxOscFiles::samplerOscFolderName, "Keys/Pluck_C3.wav").getFullPathName());
    settle();
    settle();

    auto& browser = *editor.tablesBrowser;
    const auto shot = [&] (juce::Component& c, const juce::String& scene, juce::Array<juce::File>& written) {
        settle();
        const auto area = c.getBoundsInParent().expanded (4);
        // A clicked button shows pressed until it has been painted once and its flash is over, as
        // on a screen: one paint, the flash's end, then the picture.
        editor.createComponentSnapshot (area, true, 1.0f);
        settle();
        const auto file = folder.getChildFile ("osc-" + scene + "-" + juce::String (percent) + ".png");
        if (writePng (editor.createComponentSnapshot (area, true, 1.0f), file))
            written.add (file);
    };

    juce::Array<juce::File> written;
    editor.hideAllPopups();
    editor.oscButtons[0]->triggerClick();
    editor.samplerOscButtons[0]->triggerClick();
    settle();
    // The displays poll only while on a screen, and this editor is on none: one poll each.
    editor.wavetableOscPanels[0]->display->tick();
    editor.samplerOscPanels[0]->display->tick();
    // Knobs follow their parameters by polling on a screen too.
    for (auto* knob : editor.wavetableOscPanels[0]->knobs)
        knob->timerCallback();
    shot (*editor.wavetableOscPanels[0], "wavetable", written);
    shot (*editor.samplerOscPanels[0], "sampler", written);

    // The browser opened from the first oscillator's name, as a musician opens it.
    editor.wavetableOscPanels[0]->tableButton.triggerClick();
    browser.viewToggleButton.setToggleState (false, juce::sendNotificationSync);
    settle();
    shot (browser, "browser-columns", written);
    browser.viewToggleButton.setToggleState (true, juce::sendNotificationSync);
    settle();
    shot (browser, "browser-tree", written);
    browser.samplerOscButtons[0]->triggerClick();
    browser.viewToggleButton.setToggleState (false, juce::sendNotificationSync);
    settle();
    shot (browser, "browser-samples", written);
    browser.setVisible (false);

    auto& popup = editor.samplerCopyPopup;
    popup.startScan();
    popup.setVisible (true);
    popup.toFront (false);
    shot (popup, "copy-popup", written);
    popup.setVisible (false);
    return written;
}
