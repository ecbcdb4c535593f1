#include "gui/presets/ConfirmUpdatePresets.h"
#include "presets/PresetTestFiles.h"

#include <gtest/gtest.h>

namespace
{
struct Changes : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

TEST (ConfirmUpdatePresets, ConfirmingUpdatesBehindTheProgressWindowDecliningChangesNothing)
{
    PresetTestFiles files;
    const auto old = files.write ("User/A/Old.SndPr", {{"genres", "Pop"}}, false);
    const auto before = old.loadFileAsString();
    ConfirmUpdatePresets panel (files.root, "RYX2");
    Changes changes;
    panel.addChangeListener (&changes);

    panel.cancelButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return changes.count == 1; }));
    EXPECT_FALSE (panel.isConfirmed());
    EXPECT_EQ (old.loadFileAsString(), before);

    panel.confirmButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return changes.count == 2; }, 10000));
    EXPECT_TRUE (panel.isConfirmed());
    const auto updated = juce::parseXML (old);
    EXPECT_TRUE (updated->getBoolAttribute ("outerHeaderOnly"));
    EXPECT_NE (updated->getChildByName ("pluginParameters"), nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return !panel.isUpdating(); }));
    panel.removeChangeListener (&changes);
}
