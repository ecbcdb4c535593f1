/*
 * Checks that MacroManager stores a name per index and tells its listeners of each change.
 * Listeners are called newest first, a repeated add is ignored, and a listener may remove another
 * during its own call.
 */
#include "core/MacroManager.h"

#include <gtest/gtest.h>

TEST (MacroManager, NamesAndListeners)
{
    MacroManager manager;
    // Clears the first four names so the test starts from known empty names.
    for (int i = 0; i < 4; ++i)
        manager.setMacroName (i, {});

    struct Log : MacroManager::Listener
    {
        void macroNameChanged (MacroManager* m, int index, const juce::String& name) override
        {
            calls.add (tag + ":" + juce::String (index) + "=" + name);
            if (removeOther != nullptr)
                m->removeListener (removeOther);
        }
        juce::String tag;
        juce::StringArray& calls;
        MacroManager::Listener* removeOther = nullptr;
        Log (juce::String t, juce::StringArray& c) : tag (std::move (t)), calls (c) {}
    };
    juce::StringArray calls;
    Log first ("first", calls), second ("second", calls), third ("third", calls);
    manager.addListener (&first);
    manager.addListener (&second);
    // Adding second twice still yields a single call per change, as the expected log shows.
    manager.addListener (&second);
    manager.addListener (&third);

    manager.setMacroName (2, "Cutoff");
    EXPECT_EQ (manager.getMacroName (2), "Cutoff");
    // The calls run in reverse order of adding: third, then second, then first.
    EXPECT_EQ (calls, juce::StringArray ({"third:2=Cutoff", "second:2=Cutoff", "first:2=Cutoff"}));

    // The last listener removes the next one during its call; the walk goes on below it.
    calls.clear();
    third.removeOther = &second;
    // Index 7 lies past the four names, yet the name lands at index 4 and the count becomes 5. An
    // out-of-range index adds one new name at the end.
    manager.setMacroName (7, "Past the end");
    EXPECT_EQ (manager.getNumNames(), 5);
    EXPECT_EQ (manager.getMacroName (4), "Past the end");
    // Third removes second during its call, so second is skipped and first is still reached.
    EXPECT_EQ (calls, juce::StringArray ({"third:7=Past the end", "first:7=Past the end"}));
}
