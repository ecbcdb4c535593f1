#include "ArpChordScenes.h"

#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "gui/RyxEditor.h"
#include "gui/RyxSlotComponent.h"
#include "gui/arp/ArpEditor.h"
#include "gui/chords/CMDEditor.h"
#include "gui/chords/RyxCmdFrontPanel.h"
#include "gui/panels/RyxLcdComponent.h"
#include "plugin/RyxAudioProcessor.h"

namespace
{
constexpr int arpTab = 0, chordTab = 1;

bool writePng (juce::Component& shown, const juce::File& file)
{
    const auto image = shown.createComponentSnapshot (shown.getLocalBounds(), true, 1.0f);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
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
    auto& device = *editor.processor.cmd;
    device.setChordOfCurrentInputNote ({60, 64, 67, 71});

    juce::Array<juce::File> written;
    const auto save = [&] (juce::Component& shown, const juce::String& name) {
        settle();
        const auto file = folder.getChildFile (name + "-" + juce::String (percent) + ".png");
        if (writePng (shown, file))
            written.add (file);
    };

    auto& page = *editor.arpEditorPage;
    editor.lcd->topTabBar->setCurrentTabIndex (arpTab, true);
    page.octaveButton0.setToggleState (true, juce::sendNotificationSync);
    save (*editor.arpSlot, "arp-octave");
    page.arpVelocityModButton->setToggleState (true, juce::sendNotificationSync);
    save (*editor.arpSlot, "arp-velocity");
    page.octaveButton0.setToggleState (true, juce::sendNotificationSync);

    editor.lcd->topTabBar->setCurrentTabIndex (chordTab, true);
    save (*editor.cmdSlot, "chords");
    save (*editor.cmdFrontPanel, "chords-front");
    editor.lcd->topTabBar->setCurrentTabIndex (-1, true);
    return written;
}
