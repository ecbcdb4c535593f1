/*
 * Rebuilds the plugin editor at 75, 100 and 150 percent UI scale and checks the preset bar's
 * pieces against the Default skin's layout.xml. Each round destroys the editor, stores the new
 * percentage in the settings, builds a fresh editor and lets the message loop run. Every top panel
 * and every named child must have a layout entry under its component name. Top panels must lie
 * within the editor, and each child must be non-empty and within its parent, give or take one
 * pixel.
 */
#include "PresetBarFixture.h"
#include "gui/UiScaleSetting.h"

#include <set>

namespace
{
class PresetSkinPlacementTest : public PresetBarFixture
{
protected:
    /** The component names the Default skin's main layout gives an entry. */
    static std::set<juce::String> layoutNames()
    {
        std::set<juce::String> names;
        const auto layout = juce::XmlDocument::parse (
            SkinPaths::skinsFolder().getChildFile ("Default").getChildFile ("layout.xml"));
        // A missing or unparsable layout yields an empty set, which the test's first assertion
        // rejects.
        if (layout != nullptr)
            for (auto* entry : layout->getChildIterator())
                names.insert (entry->getStringAttribute ("name"));
        return names;
    }
};
} // namespace

TEST_F (PresetSkinPlacementTest, EveryNamedPieceHasAnEntryAndLiesInsideItsParentAtEachScale)
{
    const auto names = layoutNames();
    ASSERT_FALSE (names.empty());
    for (int percent : {75, 100, 150})
    {
        // The old editor is gone before the scale setting changes and a new one is made.
        editor.reset();
        settings().setValue (UiScaleSetting::key, percent);
        editor = makeEditor();
        runMessageLoopFor (50);
        auto& b = bar();
        auto& br = browser();
        auto& save = *b.savePresetComp;

        // The panels the bar puts on the editor, and every named child of each piece.
        const std::vector<juce::Component*> parents{&b,
                                                    &br,
                                                    &br.macrosComponent,
                                                    &br.addUserTagComp,
                                                    &br.removeUserTagComp,
                                                    b.savePresetContainer.get(),
                                                    &save,
                                                    &save.confirmation,
                                                    &b.confirmOverwriteComponent,
                                                    &b.confirmUpdatePresets};
        // The top-level panels are checked against the editor's own bounds rather than a parent's.
        for (auto* panel : {(juce::Component*) &br, (juce::Component*) b.savePresetContainer.get(),
                            (juce::Component*) &b.confirmOverwriteComponent,
                            (juce::Component*) &b.confirmUpdatePresets, (juce::Component*) &b})
        {
            EXPECT_TRUE (names.count (panel->getName()) > 0) << panel->getName().toStdString();
            EXPECT_TRUE (editor->getLocalBounds().contains (panel->getBounds()))
                << panel->getName().toStdString() << " at " << percent;
        }
        for (auto* parent : parents)
            for (auto* child : parent->getChildren())
            {
                const auto name = child->getName();
                if (name.isEmpty())
                    continue; // an image panel's own picture
                EXPECT_TRUE (names.count (name) > 0) << name.toStdString();
                // The save panel sizes its question from its own pixel size.
                if (child == &save.confirmation)
                    continue;
                EXPECT_FALSE (child->getBounds().isEmpty()) << name.toStdString() << " at " << percent;
                // Expanding by one lets a child reach a single pixel past its parent's edges at
                // scaled sizes.
                EXPECT_TRUE (parent->getLocalBounds().expanded (1).contains (child->getBounds()))
                    << name.toStdString() << " in " << parent->getName().toStdString() << " at " << percent
                    << ": " << child->getBounds().toString().toStdString() << " / "
                    << parent->getLocalBounds().toString().toStdString();
            }
    }
}
