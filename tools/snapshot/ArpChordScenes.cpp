#include "ArpChordScenes.h"

#include "chords/CMDProcessor.h"
#include "gui/RyxEditor.h"
#include "gui/RyxSlotComponent.h"
#include "gui/arp/ArpEditor.h"
#include "gui/chords/RyxCmdFrontPanel.h"
#include "gui/panels/RyxLcdComponent.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamSlider.h"
#include "plugin/RyxAudioProcessor.h"

namespace
{
constexpr int arpTab = 0, chordTab = 1;

/** The margin around the front panel's picture, in design pixels: enough for the frames. */
constexpr int frontPanelMargin = 6;

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

/** Parameter-bound controls follow their parameters by polling once they are on screen; this
    editor never is, so each is brought to its parameter's value as the first poll would. */
void showParameterValues (juce::Component& c)
{
    if (auto* slider = dynamic_cast<ParamSlider*> (&c))
        slider->timerCallback();
    if (auto* button = dynamic_cast<ParamButton*> (&c))
        button->timerCallback();
    for (auto* child : c.getChildren())
        showParameterValues (*child);
}

/** The factory chord preset that plays the sevenths of C major from the white keys below middle C,
    with the chord of its C chosen, as the page's preset box loads it. */
bool chooseChordPreset (RyxEditor& editor)
{
    auto& device = *editor.ryxProcessor.cmd;
    if (!device.loadPresetFile (device.presetsFolder.getChildFile ("Factory/C Major Sevenths.xml")))
        return false;
    device.selectInputNote (48);
    return true;
}

/** A factory pattern chosen from the page's preset box: a swung line over the three octave
    blocks, with velocities. */
bool chooseArpPreset (ArpEditor& page)
{
    const auto file = page.arpPresetsFolder.getChildFile ("Factory/Swing Walk.xml");
    if (!file.existsAsFile())
        return false;
    page.selectedPresetPath = file.getFullPathName();
    page.refreshPresetList(); // loads it, as a choice in the box does
    return true;
}
} // namespace

juce::Array<juce::File> ArpChordScenes::write (RyxEditor& editor, const juce::File& folder, int percent,
                                               const std::function<void()>& settle)
{
    // The factory content the scenes show is in the data folder (the tool writes it first).
    juce::Array<juce::File> written;
    if (!chooseArpPreset (*editor.arpEditorPage) || !chooseChordPreset (editor))
        return written;
    editor.ryxProcessor.arpOnOff->setValueNotifyingHost (1.0f);
    editor.ryxProcessor.cmdActive->setValueNotifyingHost (1.0f);

    const auto save = [&] (const juce::Image& image, const juce::String& name) {
        const auto file = folder.getChildFile (name + "-" + juce::String (percent) + ".png");
        if (writePng (image, file))
            written.add (file);
    };
    // A page as it lies in the editor, with what the stack around it draws over it (the button
    // that shows both pages).
    const auto shoot = [&] (juce::Component& shown, const juce::String& name) {
        settle();
        showParameterValues (editor);
        const auto area =
            editor.getLocalArea (&shown, shown.getLocalBounds()).getIntersection (editor.getLocalBounds());
        // A clicked button shows pressed until it has been painted once and its flash is over, as
        // on a screen: one paint, the flash's end, then the picture.
        editor.createComponentSnapshot (area, true, 1.0f);
        settle();
        save (editor.createComponentSnapshot (area, true, 1.0f), name);
    };

    auto& page = *editor.arpEditorPage;
    editor.lcd->topTabBar->setCurrentTabIndex (arpTab, true);
    page.octaveButton0.setToggleState (true, juce::sendNotificationSync);
    shoot (*editor.arpSlot, "arp-octave");
    page.arpVelocityModButton->setToggleState (true, juce::sendNotificationSync);
    shoot (*editor.arpSlot, "arp-velocity");
    page.octaveButton0.setToggleState (true, juce::sendNotificationSync);

    editor.lcd->topTabBar->setCurrentTabIndex (chordTab, true);
    shoot (*editor.cmdSlot, "chords");
    // Both pages at once, from the stack's button, and back to the one page.
    auto& stack = editor.arpCmdCombo;
    stack.showAllButton.triggerClick();
    shoot (stack, "arp-chords");
    stack.showAllButton.triggerClick();
    settle();

    // The front panel in the header as it sits there, on its frame, with the chord's name beside it.
    auto& panel = *editor.cmdFrontPanel;
    const auto margin = juce::roundToInt ((float) frontPanelMargin * (float) percent / 100.0f);
    const auto area = editor.getLocalArea (&panel, panel.getLocalBounds())
                          .getUnion (editor.cmdChordNameLabel.getBounds())
                          .expanded (margin);
    save (editor.createComponentSnapshot (area.getIntersection (editor.getLocalBounds()), true, 1.0f),
          "chords-front");
    editor.lcd->topTabBar->setCurrentTabIndex (-1, true);
    return written;
}
