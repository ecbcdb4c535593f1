#include "gui/presets/ConfirmUpdatePresets.h"
#include "presets/PresetTestFiles.h"
#include "presets/RyxPresetsUpdater.h"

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

// The plug-in closes while the files are still being rewritten: the window's thread, which polls
// the worker, must be gone before the worker is.
TEST (ConfirmUpdatePresets, ClosingWhileTheUpdateRunsEndsBothThreads)
{
    PresetTestFiles files;
    juce::Array<juce::File> old;
    for (int i = 0; i < 1500; ++i)
        old.add (files.write ("User/A/Old " + juce::String (i) + ".SndPr", {{"genres", "Pop"}}, false));
    const auto stillOld = [&] {
        int n = 0;
        for (const auto& file : old)
            n += file.loadFileAsString().contains ("outerHeaderOnly") ? 0 : 1;
        return n;
    };

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        auto panel = std::make_unique<ConfirmUpdatePresets> (files.root, "RYX2");
        panel->confirmButton.triggerClick();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return panel->isUpdating(); }));
        juce::Thread::sleep (30);
        // A thread that missed the stop would hold the closing for the whole stop wait; both
        // threads end within one file or one poll of it.
        const auto started = juce::Time::getMillisecondCounter();
        panel.reset();
        EXPECT_LT (juce::Time::getMillisecondCounter() - started,
                   (juce::uint32) RyxPresetsUpdater::stopTimeoutMs / 2);
        if (round == 0)
        {
            EXPECT_GT (stillOld(), 0); // the worker stopped part way
        }
    }
}
