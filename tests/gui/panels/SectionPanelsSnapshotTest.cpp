#include "../EditorFixture.h"
#include "gui/UiScaleSetting.h"
#include "gui/panels/EqComponent.h"
#include "gui/panels/LfoTableComp.h"
#include "gui/panels/RyxAdsrComponent.h"
#include "gui/panels/RyxFiltersComponent.h"
#include "gui/panels/RyxGEnvBigComponent.h"
#include "gui/panels/RyxGEnvComponent.h"
#include "gui/panels/RyxLcdComponent.h"
#include "gui/panels/RyxModulationsMatricesComponent.h"
#include "support/ComponentSnapshot.h"
#include "synth/modulation/MatrixTree.h"

using SectionPanelsSnapshotTest = EditorFixture;

// Pictures for a person to look at: the section panels with a drawn curve, an LFO shape and
// matrix rows, at 100 % and 150 %.
TEST_F (SectionPanelsSnapshotTest, TheSectionPanelsAtBothScales)
{
    auto& env = *processor->gEnvs[0];
    env.addNode (0, true, 0.25f, 0.9f, 0.4f);
    env.addNode (0, true, 0.6f, 0.3f, -0.6f);
    auto* type = processor->lfoParameters[0].type;
    type->setValueNotifyingHost (type->convertTo0to1 (2.0f));
    auto& matrix = *processor->synth.modMatrixTree;
    matrix.setConnection (0, "LFO 1", matrix.destinations[3]->name, 0.5f);
    matrix.setConnection (1, "Mod Env 1", matrix.destinations[7]->name, 0.8f);

    for (const int percent : {100, 150})
    {
        settings().setValue (UiScaleSetting::key, percent);
        auto editor = makeEditor();
        editor->addToDesktop (0); // its widgets follow their parameters while showing
        editor->setVisible (true);
        runMessageLoopFor (150);
        const auto suffix = "-" + juce::String (percent);

        std::vector<std::pair<juce::Component*, juce::String>> panels{
            {editor->filtersPanel.get(), "RyxFiltersComponent"},
            {editor->ampEnvPanel.get(), "AmpEnv"},
            {editor->modEnvPanels[0], "ModEnv"},
            {editor->gEnvPanels[0], "GEnv"},
            {editor->lfoPanels[0], "RyxLfoComponent"}};
        for (auto& [panel, name] : panels)
        {
            panel->setVisible (true);
            ASSERT_FALSE (panel->getBounds().isEmpty()) << name;
            // The section behind the panel is part of the editor's background: show both.
            const auto area = panel->getBounds().expanded (juce::roundToInt (8.0f * editor->uiScale),
                                                           juce::roundToInt (28.0f * editor->uiScale));
            auto whole =
                editor->createComponentSnapshot (area.getIntersection (editor->getLocalBounds()), true);
            EXPECT_TRUE (ComponentSnapshot::save (whole, name + suffix));
        }

        editor->buttonClicked (editor->showGenvEditorButton.get());
        EXPECT_TRUE (ComponentSnapshot::save (
            editor->createComponentSnapshot (editor->gEnvBigComponent->getBounds(), true),
            "gEnvBigComponent" + suffix));
        editor->gEnvBigComponent->setVisible (false);

        // The page opens from its tab, in front of the sections.
        constexpr int matricesTab = 4;
        editor->lcd->topTabBar->setCurrentTabIndex (matricesTab, true);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return editor->modEditor->isVisible(); }));
        runMessageLoopUntil ([&] { return !editor->modEditor->modulationMatrixComp.rows.isEmpty(); });
        EXPECT_TRUE (ComponentSnapshot::save (
            editor->createComponentSnapshot (editor->modEditor->getBounds(), true), "modEditor" + suffix));

        // The equaliser page over the display, with the display's frame around it.
        constexpr int eqTab = 2;
        editor->lcd->topTabBar->setCurrentTabIndex (eqTab, true);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return editor->eqEditor->isVisible(); }));
        // The graph runs to the page's right edge: the page ends inside the display's frame.
        const auto frameRight = editor->lcd->getRight() - juce::roundToInt (2.0f * editor->uiScale);
        EXPECT_LE (editor->eqEditor->getRight(), frameRight) << percent;
        const auto around =
            editor->eqEditor->getBounds().expanded (juce::roundToInt (24.0f * editor->uiScale));
        EXPECT_TRUE (ComponentSnapshot::save (
            editor->createComponentSnapshot (around.getIntersection (editor->getLocalBounds()), true),
            "eqEditor" + suffix));
    }
}
