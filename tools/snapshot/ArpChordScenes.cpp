#include "ArpChordScenes.h"

#include "arp/ArpPresetFiles.h"
#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "gui/RyxEditor.h"
#include "gui/RyxSlotComponent.h"
#include "gui/arp/ArpEditor.h"
#include "gui/chords/CMDEditor.h"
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

/** The chord set saved as a preset and chosen, so that both preset boxes show its name. */
void chooseChordPreset (RyxEditor& editor)
{
    auto& device = *editor.processor.cmd;
    auto& page = *editor.cmdEditorPage;
    const auto file = page.presetsFolder.getChildFile ("Sevenths.xml");
    if (!file.existsAsFile() && page.presetsFolder.createDirectory() && device.savePresetFile (file))
        page.refreshPresetList();
    device.loadPresetFile (file);
}

/** The pattern saved as an arpeggiator preset and chosen, as the page's "Save as..." does. */
void chooseArpPreset (ArpEditor& page, ArpSequencer& arp)
{
    const auto file = page.arpPresetsFolder.getChildFile ("Rising Steps.xml");
    if (!file.existsAsFile() &&
        (!page.arpPresetsFolder.createDirectory() || !ArpPresetFiles::save (arp, file)))
        return;
    page.selectedPresetPath = file.getFullPathName();
    page.refreshPresetList();
}

/** A short pattern over the first bar in all three octave blocks, with rising velocities. */
void drawPattern (ArpSequencer& arp)
{
    // clang-format off
    struct Note { int step, row, octave, length; };
    const Note notes[] = {
        {0, 0, 0, 2}, {2, 2, 0, 1}, {3, 1, 0, 1}, {4, 0, 1, 4}, {8, 3, 0, 2},
        {10, 5, 0, 1}, {11, 4, 0, 1}, {12, 0, -1, 3}, {14, 2, 1, 2},
    };
    // clang-format on
    for (const auto& n : notes)
        addArpNoteEntry (arp.noteStore, n.step, n.row, n.octave, n.length);

    auto velocities = arp.modulationDataTree.getChildWithName ("velocityData");
    for (int s = 0; s < ArpSequencer::stepsPerBar; ++s)
        velocities.setProperty ("step" + juce::String (s), 0.25 + 0.75 * (s % 4) / 3.0, nullptr);
}
} // namespace

juce::Array<juce::File> ArpChordScenes::write (RyxEditor& editor, const juce::File& folder, int percent,
                                               const std::function<void()>& settle)
{
    auto& arp = *editor.processor.arp;
    if (arp.noteStore.noteEntries.getNumChildren() == 0)
        drawPattern (arp);
    editor.processor.arpOnOff->setValueNotifyingHost (1.0f);
    chooseArpPreset (*editor.arpEditorPage, arp);
    auto& device = *editor.processor.cmd;
    device.setChordOfCurrentInputNote ({60, 64, 67, 71});
    editor.processor.cmdActive->setValueNotifyingHost (1.0f);
    chooseChordPreset (editor);

    juce::Array<juce::File> written;
    const auto save = [&] (const juce::Image& image, const juce::String& name) {
        const auto file = folder.getChildFile (name + "-" + juce::String (percent) + ".png");
        if (writePng (image, file))
            written.add (file);
    };
    const auto shoot = [&] (juce::Component& shown, const juce::String& name) {
        settle();
        showParameterValues (editor);
        save (shown.createComponentSnapshot (shown.getLocalBounds(), true, 1.0f), name);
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
