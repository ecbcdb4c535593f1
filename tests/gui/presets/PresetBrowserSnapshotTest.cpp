/*
 * Renders the preset browser's list table, chooser columns and tag editor at 100 % and 150 % and
 * saves each as an image. All three use a scaled look-and-feel over a shared list with "Warm Pad"
 * current.
 */
#include "PresetUiFixture.h"
#include "gui/presets/PresetChooserTableComponent.h"
#include "gui/presets/PresetListComponent.h"
#include "gui/presets/PresetTagEditTableComponent.h"
#include "gui/widgets/RyxLookAndFeel.h"
#include "support/ComponentSnapshot.h"

namespace
{
using PresetBrowserSnapshotTest = PresetUiFixture;
} // namespace

// Pictures of the browser's table and columns at 100 % and 150 %, for a person to look at.
TEST_F (PresetBrowserSnapshotTest, TableAndColumns)
{
    makeList();
    list->setCurrentPreset (presetNamed ("Warm Pad").get());
    for (const float scale : {1.0f, 1.5f})
    {
        // A fresh look-and-feel per scale; its font height is scaled by hand, so 12 at 1.0 becomes
        // 18 at 1.5.
        RyxLookAndFeel look;
        look.uiScale = scale;
        look.presetsBrowsersFont = look.presetsBrowsersFont.withHeight (12.0f * scale);
        // The image name suffix: 1.0 gives "100", 1.5 gives "150".
        const auto percent = juce::String (juce::roundToInt (scale * 100.0f));

        PresetListComponent table (*list);
        table.setLookAndFeel (&look);
        table.setBounds (0, 0, juce::roundToInt (420 * scale), juce::roundToInt (200 * scale));
        runMessageLoopFor (30);
        table.selectCurrentPresetRow();
        const auto tableImage =
            ComponentSnapshot::save (table, "presetTable-" + percent, juce::Colour (0xff202428));
        EXPECT_EQ (tableImage.getWidth(), table.getWidth());

        PresetChooserTableComponent chooser (*list);
        chooser.setLookAndFeel (&look);
        chooser.setBounds (0, 0, juce::roundToInt (608 * scale), juce::roundToInt (160 * scale));
        // The chooser listens to the list, so the synchronous change message below refreshes it
        // with the Pop choice.
        list->addChangeListener (&chooser);
        chooser.setState ({});
        // In the default state slot 1 is the genres column; choosing Pop narrows the list.
        chooser.getSlot (1)->setSelectedValues ({"Pop"});
        runMessageLoopFor (60);
        list->sendSynchronousChangeMessage();
        ComponentSnapshot::save (chooser, "presetChooser-" + percent, juce::Colour (0xff202428));
        list->removeChangeListener (&chooser);

        PresetTagEditTableComponent tags ({"Categories", "SubCategories", "Genres"}, {"UserTags", "Author"},
                                          152, 15);
        tags.setLookAndFeel (&look);
        tags.setBounds (0, 0, juce::roundToInt (608 * scale), juce::roundToInt (120 * scale));
        tags.setPresetsList (list.get());
        tags.setLastColumn ("UserTags");
        tags.currentPresetChanged (list.get(), list->getCurrentPreset().get());
        ComponentSnapshot::save (tags, "presetTagEdit-" + percent, juce::Colour (0xff202428));

        // The look-and-feel is detached from every component before the iteration ends.
        for (auto* c : std::initializer_list<juce::Component*>{&table, &chooser, &tags})
            c->setLookAndFeel (nullptr);
        // Clears the Genres choice made above, so the next scale starts without it.
        list->getFilter().setSelection ("Genres", {});
        runMessageLoopFor (30);
    }
}
