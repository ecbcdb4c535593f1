/*
 * Lays the whole editor out at 75, 100 and 150 percent UI scale. At each scale it checks that
 * every named child of the chord page and of the front panel is non-empty and inside its parent.
 * Strip-image buttons, bare or inside a ParamButton, must also have a valid strip image. Snapshots
 * are saved at 100 percent and after the loop at 150.
 */
#include "gui/EditorFixture.h"
#include "gui/RyxSlotComponent.h"
#include "gui/UiScaleSetting.h"
#include "gui/chords/CMDEditor.h"
#include "gui/chords/RyxCmdFrontPanel.h"
#include "support/ComponentSnapshot.h"

using CMDSkinTest = EditorFixture;

TEST_F (CMDSkinTest, ThePageAndThePanelHaveEveryChildPlacedAtEveryScale)
{
    auto editor = makeEditor();
    auto& e = *editor;
    e.arpCmdCombo.buttonClicked (&e.arpCmdCombo.showAllButton);
    auto& page = *e.cmdEditorPage;
    auto& panel = *e.cmdFrontPanel;
    processor->cmd->multiModeParam->setValueNotifyingHost (1.0f);
    processor->cmd->setChordOfCurrentInputNote ({60, 64, 67});
    runMessageLoopFor (50);

    for (const int percent : {75, 100, 150})
    {
        settings().setValue (UiScaleSetting::key, percent);
        // The callback is called directly, so the editor applies the new scale now.
        e.changeListenerCallback (&settings());
        runMessageLoopFor (20);
        SCOPED_TRACE (percent);
        for (auto* parent : {static_cast<juce::Component*> (&page), static_cast<juce::Component*> (&panel)})
        {
            int placed = 0;
            for (auto* c : parent->getChildren())
            {
                // Unnamed children are neither checked nor counted.
                if (c->getName().isEmpty())
                    continue;
                SCOPED_TRACE (c->getName());
                EXPECT_FALSE (c->getBounds().isEmpty());
                EXPECT_TRUE (parent->getLocalBounds().contains (c->getBounds()));
                if (auto* button = dynamic_cast<StripImageButton*> (c))
                {
                    EXPECT_TRUE (button->stripImage.isValid());
                }
                if (auto* wrapper = dynamic_cast<ParamButton*> (c))
                {
                    EXPECT_TRUE (
                        dynamic_cast<StripImageButton*> (wrapper->getButton())->stripImage.isValid());
                }
                ++placed;
            }
            // Exact counts make an added or lost named child fail the test.
            EXPECT_EQ (placed, parent == &page ? 24 : 7);
        }
        if (percent == 100)
        {
            ComponentSnapshot::save (page, "cmd-page-100", juce::Colours::black);
            ComponentSnapshot::save (panel, "cmd-front-panel-100", juce::Colours::black);
        }
    }

    // The loop ends at 150 percent; this wait lets pending updates finish before the 150
    // snapshots.
    runMessageLoopFor (150);
    ComponentSnapshot::save (page, "cmd-page-150", juce::Colours::black);
    ComponentSnapshot::save (panel, "cmd-front-panel-150", juce::Colours::black);
}
