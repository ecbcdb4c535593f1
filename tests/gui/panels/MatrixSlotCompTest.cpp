/*
 * Tests check the modulation matrix widgets against the MatrixTree owned by the fixture's
 * processor: a single MatrixSlotComp row, the ModulationComboboxAttachement that binds a combo box
 * to a named source, and the RyxModulationsMatricesComponent page. Each connection is a ValueTree
 * child holding source, dest, depth, invert and readonlysource properties. Tests write either the
 * tree or a widget, then read the other side. TreeWrites counts property changes to show which
 * writes a widget makes. Some updates arrive on later message-loop turns, so tests run the loop
 * until the expected state appears.
 */
#include "../EditorFixture.h"
#include "gui/UiScaleSetting.h"
#include "gui/panels/ModulationComboboxAttachement.h"
#include "gui/panels/RyxModulationsMatricesComponent.h"
#include "synth/modulation/MatrixTree.h"

#include <thread>

namespace
{
using IDs = MatrixTree::IDs;

// A listener on the root also hears property changes in its child rows, so every row write is
// counted.
struct TreeWrites : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++count; }
    int count = 0;
};

/** A source of a given name and menu text. */
struct NamedSource : RyxModulationSource
{
    NamedSource (const juce::String& n, const juce::String& text) : RyxModulationSource (n, text, true) {}
    // Renders nothing; only the name and menu text matter here.
    void renderBlock (float*, int, int) override {}
};
} // namespace

class MatrixSlotCompTest : public EditorFixture
{
protected:
    MatrixTree& matrix() { return *processor->synth.modMatrixTree; }
    juce::ValueTree row (int i) { return matrix().tree.getChild (i); }
    // Returns the menu item id of the first destination whose display name ends with textEnding:
    // its index plus firstDestinationItemId. Returns 0 when none matches.
    int destinationId (const juce::String& textEnding)
    {
        for (int i = 0; i < matrix().destinations.size(); ++i)
            if (matrix().destinations[i]->displayName.endsWith (textEnding))
                return i + MatrixTree::firstDestinationItemId;
        return 0;
    }
};

TEST_F (MatrixSlotCompTest, ARowLaysOutItsCellsFromTheLeft)
{
    MatrixSlotComp slot (nullptr, row (0), &matrix());
    slot.setSize (465, 20);
    // At 465 px the cells run left to right from x 3, and the last ends at 462.
    EXPECT_EQ (slot.sourceBox.getBounds(), juce::Rectangle<int> (3, 3, 94, 14));
    EXPECT_EQ (slot.destBox.getBounds(), juce::Rectangle<int> (103, 3, 124, 14));
    EXPECT_EQ (slot.depthSlider.getBounds(), juce::Rectangle<int> (262, 5, 100, 10));
    EXPECT_EQ (slot.invertButton.getBounds(), juce::Rectangle<int> (362, 0, 50, 20));
    EXPECT_EQ (slot.activeButton.getBounds(), juce::Rectangle<int> (412, 0, 50, 20));
    // Narrowed to 445 px, the cells keep their left positions and the last is cut to 445 - 412 =
    // 33 px.
    slot.setSize (445, 20);
    EXPECT_EQ (slot.activeButton.getWidth(), 33);
    EXPECT_EQ (slot.invertButton.getName(), "invertButton");
    EXPECT_EQ (slot.activeButton.getName(), "onOffButton");
}

TEST_F (MatrixSlotCompTest, TheRowShowsItsConnectionAndWritesOnlyWhatIsChosen)
{
    MatrixSlotComp slot (nullptr, row (0), &matrix());
    TreeWrites writes;
    matrix().tree.addListener (&writes);

    // clang-format off
    const struct { juce::var depth; double shown; } depths[] = {
        { 0.333, 33.0 }, { 1.5, 100.0 }, { -0.2, 0.0 }, { juce::var(), 100.0 },
    };
    // clang-format on
    for (const auto& d : depths)
    {
        if (d.depth.isVoid())
            row (0).removeProperty (IDs::depth, nullptr);
        else
            row (0).setProperty (IDs::depth, d.depth, nullptr);
        EXPECT_EQ (slot.depthSlider.getValue(), d.shown) << d.depth.toString();
    }
    // Four writes, all made by the loop; the slot wrote nothing back while it displayed them.
    EXPECT_EQ (writes.count, 4) << "only the test's own writes";
    EXPECT_TRUE (slot.activeButton.getToggleState()) << "a missing active is on";

    // The slider's 42 is written back as 0.42, one hundredth of the shown value.
    slot.depthSlider.setValue (42.0, juce::sendNotificationSync);
    EXPECT_NEAR ((double) row (0)[IDs::depth], 0.42, 1e-9);

    const auto source = matrix().sources[0]->name;
    // The upper-case name still selects the first source item.
    row (0).setProperty (IDs::source, source.toUpperCase(), nullptr);
    EXPECT_EQ (slot.sourceBox.getSelectedId(), MatrixTree::firstDestinationItemId) << "letter case aside";
    // Choosing the no-item entry writes an empty string, for source and dest alike.
    slot.sourceBox.setSelectedId (MatrixTree::noDestinationItemId, juce::sendNotificationSync);
    EXPECT_EQ (row (0)[IDs::source].toString(), "");
    slot.destBox.setSelectedId (MatrixTree::firstDestinationItemId + 2, juce::sendNotificationSync);
    EXPECT_EQ (row (0)[IDs::dest].toString(), matrix().destinations[2]->name);
    slot.destBox.setSelectedId (MatrixTree::noDestinationItemId, juce::sendNotificationSync);
    EXPECT_EQ (row (0)[IDs::dest].toString(), "");

    // A new description rebuilds the menu at the same position and writes nothing.
    slot.destBox.setSelectedId (MatrixTree::firstDestinationItemId + 2, juce::sendNotificationSync);
    writes.count = 0;
    // A description change on a destination rebuilds the menu. The selection must survive, with no
    // tree write.
    slot.changeListenerCallback (matrix().destinations[0]);
    EXPECT_EQ (slot.destBox.getSelectedId(), MatrixTree::firstDestinationItemId + 2);
    EXPECT_EQ (writes.count, 0);
    matrix().tree.removeListener (&writes);
}

TEST_F (MatrixSlotCompTest, GainEnvDestinationsBelongToModEnvSources)
{
    const int gainEnv = destinationId ("Gain (Env)");
    ASSERT_GT (gainEnv, 0);
    MatrixSlotComp slot (nullptr, row (0), &matrix());
    // Connects Mod Env 1 to the gain env destination, and the slot shows it.
    matrix().setConnection (0, "Mod Env 1", matrix().destinations[gainEnv - 2]->name, 1.0f);
    EXPECT_EQ (slot.destBox.getSelectedId(), gainEnv);

    matrix().tree.getChild (0).setProperty (IDs::source, "LFO 1", nullptr);
    // The dest is cleared only on a later message-loop turn, after the source stops being a Mod
    // Env.
    EXPECT_EQ (row (0)[IDs::dest].toString(), matrix().destinations[gainEnv - 2]->name) << "not at once";
    EXPECT_TRUE (runMessageLoopUntil ([&] { return row (0)[IDs::dest].toString().isEmpty(); }));
}

TEST_F (MatrixSlotCompTest, ASourceWithoutATextIsLeftOutOfTheMenu)
{
    // A tree of its own with two rows, filled only with the two sources below.
    MatrixTree own (MatrixTree::modMatrixType, 2);
    NamedSource named ("A", "Source A"), blank ("B", "");
    own.addSource (&named);
    own.addSource (&blank);
    MatrixSlotComp slot (nullptr, own.tree.getChild (0), &own);
    // The blank-text source adds no item. Index 1 carries the first source id, so source A is in
    // the menu.
    EXPECT_EQ (slot.sourceBox.getNumItems(), 2);
    EXPECT_EQ (slot.sourceBox.getItemId (1), MatrixTree::firstDestinationItemId);
}

TEST_F (MatrixSlotCompTest, TheBindingClaimsRebindsAndAppends)
{
    juce::ComboBox box;
    *box.getRootMenu() = matrix().buildTargetMenu();
    matrix().setConnection (0, "Mod Wheel", matrix().destinations[0]->name, 0.5f);
    // Row 1 has invert and readonlysource set but no source, and it still counts as free.
    row (1).setProperty (IDs::invert, true, nullptr);
    row (1).setProperty (IDs::readonlysource, true, nullptr);
    ModulationComboboxAttachement binding (&matrix(), "G-Env 2", &box);
    EXPECT_EQ (binding.connection, row (1)) << "the first free row";
    // The bound row has no destination yet, so the box shows nothing.
    EXPECT_EQ (box.getSelectedId(), 0);

    // Selecting a destination claims the row for G-Env 2 and clears the flags left on it.
    box.setSelectedId (MatrixTree::firstDestinationItemId + 1, juce::sendNotificationSync);
    EXPECT_EQ (row (1)[IDs::source].toString(), "G-Env 2");
    EXPECT_FALSE ((bool) row (1)[IDs::invert]);
    EXPECT_FALSE ((bool) row (1)[IDs::readonlysource]);

    // Removing the bound row moves the binding to the next free row, now at index 1.
    matrix().tree.removeChild (1, nullptr);
    EXPECT_EQ (binding.connection, row (1)) << "rebound to the first free row";
    EXPECT_EQ (box.getSelectedId(), 0);

    for (int i = 0; i < matrix().tree.getNumChildren(); ++i)
        matrix().setConnection (i, "Mod Wheel", matrix().destinations[0]->name, 0.5f);
    // The binding moved from free row to free row as they were taken and stays on the last.
    const int before = matrix().tree.getNumChildren();
    EXPECT_EQ (box.getSelectedId(), 0);
    // The binding sits on the last row, taken by Mod Wheel. Choosing none there still writes the
    // bound source back.
    box.setSelectedId (MatrixTree::noDestinationItemId, juce::sendNotificationSync);
    EXPECT_EQ (row (before - 1)[IDs::source].toString(), "G-Env 2") << "the taken row is written back";

    // A binding that never found a row appends one.
    matrix().setConnection (before - 1, "Mod Wheel", "", 1.0f);
    binding.connection = {};
    box.setSelectedId (MatrixTree::firstDestinationItemId, juce::sendNotificationSync);
    ASSERT_EQ (matrix().tree.getNumChildren(), before + 1);
    EXPECT_EQ (row (before)[IDs::source].toString(), "G-Env 2");
}

TEST_F (MatrixSlotCompTest, ThePageLaysOutBothDocumentsAndRebuildsOnceReusingRows)
{
    auto& macro = *processor->synth.macroMatrixTree;
    RyxModulationsMatricesComponent page (nullptr, &macro, &matrix());
    page.setSize (1000, 420);
    // At 1000 x 420 the two matrix columns are 465 px wide, with the close button in the top right
    // corner.
    EXPECT_EQ (page.closeButton.getBounds(), juce::Rectangle<int> (900, 0, 100, 25));
    EXPECT_EQ (page.macroMatrixComp.getBounds(), juce::Rectangle<int> (14, 70, 465, 336));
    EXPECT_EQ (page.modulationMatrixCompViewPort.getBounds(), juce::Rectangle<int> (514, 70, 465, 336));
    // The rows appear on a later turn, 16 of them.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page.modulationMatrixComp.rows.size() == 16; }));
    EXPECT_EQ (page.modulationMatrixComp.getHeight(), 336);
    EXPECT_EQ (page.macroMatrixComp.rows[0]->getHeight(), 20);
    EXPECT_EQ (page.modulationMatrixComp.rows[15]->getName(), "matrixSlot16");

    const juce::Component::SafePointer<juce::Component> first = page.modulationMatrixComp.rows[0];
    // Index -1 appends a row, so after these calls the modulation tree holds 18 rows and the macro
    // tree 17.
    matrix().setConnection (-1, "LFO 1", "", 1.0f);
    matrix().setConnection (-1, "LFO 2", "", 1.0f);
    macro.setConnection (-1, "Macro 1", "", 1.0f);
    EXPECT_EQ (page.modulationMatrixComp.rows.size(), 16) << "rebuilt on the next turn only";
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page.modulationMatrixComp.rows.size() == 18; }));
    EXPECT_EQ (first.getComponent(), page.modulationMatrixComp.rows[0]) << "rows are reused";
    // 18 rows of 21 px make 378, taller than the 336 px viewport, so the list scrolls.
    EXPECT_EQ (page.modulationMatrixComp.getHeight(), 18 * 21);
    // The macro column shares its 336 px among 17 rows: (336 - 17) / 17 = 18 px each in integer
    // division.
    EXPECT_EQ (page.macroMatrixComp.rows[0]->getHeight(), (336 - 17) / 17);

    // A restore on another thread only asks; the rows follow on the message thread.
    std::thread loader ([&] { matrix().tree.removeChild (17, nullptr); });
    loader.join();
    EXPECT_EQ (page.modulationMatrixComp.rows.size(), 18);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return page.modulationMatrixComp.rows.size() == 17; }));
}

TEST_F (MatrixSlotCompTest, SixteenRowsFitWithoutScrollingAtEveryScale)
{
    for (const int percent : {75, 100, 125, 150, 200})
    {
        // The scale comes from the settings before each editor is made.
        settings().setValue (UiScaleSetting::key, percent);
        auto editor = makeEditor();
        auto& page = *editor->modEditor;
        page.setVisible (true);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return page.modulationMatrixComp.rows.size() == 16; }));
        auto& view = page.modulationMatrixCompViewPort;
        EXPECT_LE (page.modulationMatrixComp.getHeight(), view.getMaximumVisibleHeight()) << percent;
        EXPECT_FALSE (view.getVerticalScrollBar().isVisible()) << percent;
    }
}

// The modulation column is narrower than its row's cells, so its last cell is short. The
// switches' pictures stretch to their cells: none may be squeezed, or its caption crowds.
TEST_F (MatrixSlotCompTest, NoSwitchPictureIsSqueezedIntoItsCell)
{
    for (const int percent : {100, 150})
    {
        settings().setValue (UiScaleSetting::key, percent);
        auto editor = makeEditor();
        auto& page = *editor->modEditor;
        page.setVisible (true);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return page.modulationMatrixComp.rows.size() == 16; }));
        const float scale = (float) percent / 100.0f;
        for (auto* column : {&page.macroMatrixComp, &page.modulationMatrixComp})
            for (auto* row : column->rows)
                for (auto* toggle : {&row->invertButton, &row->activeButton})
                {
                    ASSERT_TRUE (toggle->stripImage.isValid()) << toggle->getName();
                    // A high-resolution strip's frames are drawn at half their pixel width.
                    const int ownWidth =
                        toggle->isHighResolution ? toggle->frameWidth / 2 : toggle->frameWidth;
                    // One pixel of slack allows for rounding at fractional scales.
                    EXPECT_LE ((float) ownWidth * scale, (float) toggle->getWidth() + 1.0f)
                        << toggle->getName() << " in " << column->getName() << " at " << percent;
                }
    }
}
