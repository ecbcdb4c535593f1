/*
 * Tests how the editor saves and restores its page state through the processor's
 * editorWindowsState XML. On destruction, the editor writes the front overlay and each button
 * family's selected index in a fixed attribute order. A new editor reads the state back, and its
 * selections take effect once the asynchronous restore clicks are delivered. Out-of-range or
 * unreadable stored indices fall back to a valid selection, and an open preset browser reopens at
 * its start.
 */
#include "EditorFixture.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/oscillators/RyxSamplerOscComponent.h"
#include "gui/oscillators/RyxWavetableOscComponent.h"
#include "gui/presets/RyxPresetBarComponent.h"
#include "gui/widgets/StripImageToggle.h"

using RyxEditorWindowStateTest = EditorFixture;

namespace
{
/** Runs until the asynchronous clicks of the restore have arrived. */
void settle()
{
    runMessageLoopFor (100);
}

// Builds a state element with the given attributes, in std::map key order, for the restore to
// read.
std::unique_ptr<juce::XmlElement> stateWith (const std::map<juce::String, juce::String>& attributes)
{
    auto state = std::make_unique<juce::XmlElement> ("editorWindowsState");
    for (const auto& [name, value] : attributes)
        state->setAttribute (name, value);
    return state;
}
} // namespace

TEST_F (RyxEditorWindowStateTest, ClosingStoresTheOverlayAndThePagesInOrder)
{
    // A fresh processor holds no state until an editor has closed once.
    EXPECT_EQ (processor->editorWindowsState, nullptr);
    {
        auto editor = makeEditor();
        settle();
        // The click goes through the message loop. The toggle states are then set with
        // notification so the editor's selection handlers run.
        editor->samplerOscButtons[1]->triggerClick();
        editor->oscButtons[1]->setToggleState (true, juce::sendNotification);
        editor->samplerOscButtons[1]->setToggleState (true, juce::sendNotification);
        settle();
        editor->tablesBrowser->setVisible (true);
        editor->settingsComponent->setVisible (true);
    }
    // The editor's destruction at the end of the block above wrote this state.
    const auto* state = processor->editorWindowsState.get();
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getTagName(), "editorWindowsState");
    const juce::StringArray order{"frontComp",      "currentGenv", "currentAdsr",    "currentLfo",
                                  "currentSampler", "currentOsc",  "lastSelectedOsc"};
    // Exactly these seven attributes must be present, in this order.
    ASSERT_EQ (state->getNumAttributes(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (state->getAttributeName (i), order[i]);
    EXPECT_EQ (state->getStringAttribute ("frontComp"), "settings")
        << "the settings page comes before the browser";
    EXPECT_EQ (state->getIntAttribute ("currentOsc"), 1);
    EXPECT_EQ (state->getIntAttribute ("currentSampler"), 1);
    // lastSelectedOsc reads 4 here, after sampler 1 was the last one chosen.
    EXPECT_EQ (state->getIntAttribute ("lastSelectedOsc"), 4);

    // The next editor comes back on the same pages, the sampler chosen last.
    auto reopened = makeEditor();
    settle();
    EXPECT_EQ (reopened->lastSelectedOsc, 4);
    EXPECT_TRUE (reopened->oscButtons[1]->getToggleState());
    EXPECT_TRUE (reopened->samplerOscButtons[1]->getToggleState());
    // Each restored selection shows its panel: wavetable 1 and sampler 1.
    EXPECT_TRUE (reopened->wavetableOscPanels[1]->isVisible());
    EXPECT_TRUE (reopened->samplerOscPanels[1]->isVisible());
    EXPECT_TRUE (reopened->settingsComponent->isVisible());
    // Only one overlay comes back: the settings page stored as frontComp.
    EXPECT_FALSE (reopened->tablesBrowser->isVisible());
}

TEST_F (RyxEditorWindowStateTest, StoredIndicesOutsideTheirFamilyGiveTheFreshPage)
{
    // clang-format off
    const std::map<juce::String, juce::String> cases[] = {
        { { "currentOsc", "-1" }, { "currentSampler", "3" }, { "currentLfo", "9" }, { "currentAdsr", "4" },
          { "currentGenv", "-7" }, { "lastSelectedOsc", "-1" } },
        { { "currentOsc", "x" }, { "currentSampler", "2147483647" }, { "currentAdsr", "3" },
          { "lastSelectedOsc", "99" }, { "frontComp", "nonsense" } },
        { { "frontComp", "oscsBrowser" }, { "currentLfo", "2" } },
    };
    // clang-format on
    for (const auto& attributes : cases)
    {
        // Each case replaces the stored state before a new editor reads it.
        processor->editorWindowsState = stateWith (attributes);
        auto editor = makeEditor();
        settle();
        auto& e = *editor;
        // The tuple copies each index by value once the restore has settled, and count is the size
        // of that family. Every family must end with exactly one in-range button toggled and
        // selectedIndex agreeing with the field.
        for (auto [family, field, count] :
             {std::tuple{&e.oscButtons, e.currentOsc, 3},
              std::tuple{&e.samplerOscButtons, e.currentSampler, 3},
              std::tuple{&e.lfoButtons, e.currentLfo, 3}, std::tuple{&e.modEnvButtons, e.currentAdsr, 4},
              std::tuple{&e.gEnvButtons, e.currentGenv, 3}})
        {
            ASSERT_TRUE (juce::isPositiveAndBelow (field, count));
            EXPECT_TRUE ((*family)[field]->getToggleState());
            EXPECT_EQ (RyxEditor::selectedIndex (*family), field);
        }
        EXPECT_TRUE (juce::isPositiveAndBelow (e.lastSelectedOsc, 6));
        // Only a recognised frontComp opens an overlay. With oscsBrowser the tables browser shows,
        // and the in-range currentLfo of 2 survives.
        if (attributes.count ("frontComp") != 0 && attributes.at ("frontComp") == "oscsBrowser")
        {
            EXPECT_TRUE (e.tablesBrowser->isVisible());
            EXPECT_EQ (e.currentLfo, 2);
        }
        // No case stores the settings page, so it stays hidden.
        EXPECT_FALSE (e.settingsComponent->isVisible());
    }
}

TEST_F (RyxEditorWindowStateTest, TheOpenPresetBrowserComesBackFromItsStart)
{
    {
        auto editor = makeEditor();
        editor->presetBar->openBrowser();
        // A position away from the start, which must not survive closing.
        editor->presetBar->presetMenu.menuPosition = 5;
    }
    EXPECT_EQ (processor->editorWindowsState->getStringAttribute ("frontComp"), "presetsBrowser");
    auto editor = makeEditor();
    EXPECT_TRUE (editor->presetBar->presetsBrowser->isVisible());
    // The reopened browser starts again at position 0.
    EXPECT_EQ (editor->presetBar->presetMenu.menuPosition, 0);
}
