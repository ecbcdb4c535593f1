/*
 * Tests the editor's popup menus: a knob's parameter menu with MIDI learn, then the ModMatrix and
 * MacroMatrix sources; the source menu listing destinations; and the graphical-envelope and
 * UI-scale menus. It also tests which clicks open them and that an open menu stays until answered.
 * Menus are read into flat Item lists with itemsOf. Answers go through static *MenuResult
 * functions that take the editor pointer, so the tests call them directly with an ID, and an ID of
 * 0 or a null editor leaves everything as it was. connections reads a matrix back as (source,
 * dest) pairs for comparison.
 */
#include "EditorFixture.h"
#include "gui/RyxMasterComponent.h"
#include "gui/UiScaleSetting.h"
#include "gui/panels/RyxGEnvComponent.h"
#include "gui/presets/RyxPresetBarComponent.h"
#include "synth/modulation/MatrixTree.h"

namespace
{
// One menu entry as read from a juce::PopupMenu, reduced to what the tests compare.
struct Item
{
    int id;
    juce::String text;
    bool enabled, ticked, separator;
};

/** The items of a menu in order, sub-menus' items after their own entry when deep. */
std::vector<Item> itemsOf (const juce::PopupMenu& menu, bool deep = false)
{
    // With deep set, the iterator descends into sub-menus and lists their items after the
    // sub-menu's own entry.
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, deep); it.next();)
    {
        const auto& i = it.getItem();
        items.push_back ({i.itemID, i.text, i.isEnabled, i.isTicked, i.isSeparator});
    }
    return items;
}

const Item* withId (const std::vector<Item>& items, int id)
{
    // Separators are skipped, so only a real entry with that ID is returned; nullptr when there is
    // none.
    for (const auto& i : items)
        if (i.id == id && !i.separator)
            return &i;
    return nullptr;
}

// A single, undragged press at (4, 4) in target's coordinates, with the given buttons and keys.
juce::MouseEvent press (juce::Component& target, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {4.0f, 4.0f}, mods, 1.0f,
                             0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, {4.0f, 4.0f}, now, 1, false);
}

class RyxEditorMenusTest : public EditorFixture
{
protected:
    void SetUp() override { editor = makeEditor(); }

    RyxEditor::ParameterMenuTarget targetFor (PluginParameter* parameter)
    {
        // The parameter is read as a RyxModulationDestination for its matrix name and its
        // per-voice flag.
        auto* destination = dynamic_cast<RyxModulationDestination*> (parameter);
        return {parameter->getParameterID(), destination->name, destination->isRenderedPerVoice()};
    }

    MatrixTree& modMatrix() { return *processor->synth.modMatrixTree; }
    MatrixTree& macroMatrix() { return *processor->synth.macroMatrixTree; }

    /** Rows of the matrix as (source, dest), in row order, without the empty ones. */
    static std::vector<std::pair<juce::String, juce::String>> connections (const MatrixTree& matrix)
    {
        std::vector<std::pair<juce::String, juce::String>> rows;
        for (const auto& row : matrix.tree)
        {
            const auto source = row.getProperty (MatrixTree::IDs::source).toString();
            const auto dest = row.getProperty (MatrixTree::IDs::dest).toString();
            // A row counts as used when either end is set, so a row holding only a destination
            // shows up as ("", dest).
            if (source.isNotEmpty() || dest.isNotEmpty())
                rows.push_back ({source, dest});
        }
        return rows;
    }

    std::unique_ptr<RyxEditor> editor;
};
} // namespace

TEST_F (RyxEditorMenusTest, AKnobMenuOffersMidiLearnThenBothMatrices)
{
    auto target = targetFor (processor->synthParameters.filterMasterFreq);
    // With n ModMatrix and m MacroMatrix sources, the layout is: item 0 for MIDI learn, a
    // separator, "- clear -" as ID 1, the sources as IDs 2 to n+1, a separator, "- clear -" as ID
    // n+2, then the macro sources as IDs n+3 to n+m+2. For n = 4 and m = 2 that is 11 items ending
    // at ID 8.
    auto items = itemsOf (editor->buildParameterMenu (target));
    ASSERT_FALSE (items.empty());
    EXPECT_EQ (items[0].id, 1000);
    EXPECT_EQ (items[0].text, "Set Midi Learn");

    processor->getMidiLearn().addMapping (target.parameterID, 1);
    items = itemsOf (editor->buildParameterMenu (target));
    // With a CC mapped, the first entry becomes the removal entry under ID 1001.
    EXPECT_EQ (items[0].id, 1001);
    EXPECT_EQ (items[0].text, "Remove CC: 1");
    // 1001 deletes the mapping, after which the controller reads -1, and 1000 arms learning for
    // this parameter.
    RyxEditor::parameterMenuResult (1001, editor.get(), target);
    EXPECT_EQ (processor->getMidiLearn().getControllerFor (target.parameterID), -1);
    RyxEditor::parameterMenuResult (1000, editor.get(), target);
    EXPECT_EQ (processor->getMidiLearn().getLearnTarget(), target.parameterID);

    // Then the ModMatrix section from ID 1, the MacroMatrix section after it.
    const int n = modMatrix().sources.size(), m = macroMatrix().sources.size();
    ASSERT_GT (n, 0);
    ASSERT_GT (m, 0);
    EXPECT_TRUE (items[1].separator);
    EXPECT_EQ (items[2].id, 1);
    EXPECT_EQ (items[2].text, "- clear -");
    EXPECT_EQ (items[3].id, 2);
    EXPECT_EQ (items[3].text, modMatrix().sources[0]->displayName.toUpperCase());
    EXPECT_TRUE (items[(size_t) (3 + n)].separator);
    EXPECT_EQ (items[(size_t) (4 + n)].id, n + 2);
    EXPECT_EQ (items[(size_t) (4 + n)].text, "- clear -");
    EXPECT_EQ (items.back().id, n + m + 2);
    // One MIDI entry, two separators and two clears, plus the n + m sources.
    EXPECT_EQ (items.size(), (size_t) (1 + 2 * 2 + n + m));
}

TEST_F (RyxEditorMenusTest, AMacroKnobListsOnlyTheMacroMatrixWithoutItself)
{
    auto* macro = processor->macros[0];
    auto target = targetFor (macro);
    // A per-voice target gets the MacroMatrix alone: the MIDI entry, a separator, its clear, then
    // its sources, which makes 3 + m items.
    EXPECT_TRUE (target.renderedPerVoice);
    const auto items = itemsOf (editor->buildParameterMenu (target));
    EXPECT_TRUE (items[1].separator);
    EXPECT_EQ (items[2].id, 1);
    EXPECT_EQ (items.size(), (size_t) (3 + macroMatrix().sources.size()));
    int disabled = 0;
    for (const auto& item : items)
        if (!item.enabled)
        {
            ++disabled;
            // The one disabled source is the macro itself, matched ignoring case.
            EXPECT_TRUE (item.text.equalsIgnoreCase (target.destination));
        }
    EXPECT_EQ (disabled, 1);

    // The result goes to the matrix the menu listed first, by the same rule, whatever the ID says.
    RyxEditor::parameterMenuResult (2, editor.get(), target);
    EXPECT_EQ (connections (macroMatrix()).size(), 1u);
    EXPECT_TRUE (connections (modMatrix()).empty());
    auto knob = targetFor (processor->synthParameters.filterMasterFreq);
    knob.parameterID = "macroLookalike";
    // The target keeps the filter knob's per-voice flag, so the same ID 2 goes to the ModMatrix
    // despite the macro-like parameter ID.
    RyxEditor::parameterMenuResult (2, editor.get(), knob);
    EXPECT_EQ (connections (modMatrix()).size(), 1u);
    EXPECT_EQ (connections (macroMatrix()).size(), 1u);
}

TEST_F (RyxEditorMenusTest, ChoosingASourceConnectsOnceAndAgainDisconnectsEveryDuplicate)
{
    auto target = targetFor (processor->synthParameters.filterMasterFreq);
    auto& matrix = modMatrix();
    const auto source = matrix.sources[0]->name;

    // ID 2 is the first ModMatrix source; it is connected at depth 1 and active, and the menu then
    // shows ID 2 ticked.
    RyxEditor::parameterMenuResult (2, editor.get(), target);
    ASSERT_EQ (connections (matrix),
               (std::vector<std::pair<juce::String, juce::String>>{{source, target.destination}}));
    const auto row =
        matrix.tree.getChild (matrix.findConnections (MatrixTree::IDs::dest, target.destination)[0]);
    EXPECT_FLOAT_EQ ((float) row.getProperty (MatrixTree::IDs::depth), 1.0f);
    EXPECT_TRUE ((bool) row.getProperty (MatrixTree::IDs::active));
    EXPECT_TRUE (withId (itemsOf (editor->buildParameterMenu (target)), 2)->ticked);

    // A duplicate made elsewhere goes with the one the menu made.
    matrix.setConnection (5, source, target.destination, 0.5f);
    RyxEditor::parameterMenuResult (2, editor.get(), target);
    EXPECT_TRUE (connections (matrix).empty());

    // A row with the destination and no source is completed before a free row is taken.
    matrix.setConnection (7, {}, target.destination, 1.0f);
    RyxEditor::parameterMenuResult (3, editor.get(), target);
    EXPECT_EQ (matrix.tree.getChild (7).getProperty (MatrixTree::IDs::source).toString(),
               matrix.sources[1]->name);

    // "- clear -" of the second section leaves the first one's connections.
    macroMatrix().setConnection (0, macroMatrix().sources[0]->name, target.destination, 1.0f);
    // sources.size() + 2 is the MacroMatrix's "- clear -"; it removes only that matrix's rows for
    // this destination.
    RyxEditor::parameterMenuResult (matrix.sources.size() + 2, editor.get(), target);
    EXPECT_TRUE (connections (macroMatrix()).empty());
    EXPECT_EQ (connections (matrix).size(), 1u);

    // Every row used: nothing changes.
    for (int r = 0; r < matrix.tree.getNumChildren(); ++r)
        matrix.setConnection (r, matrix.sources[1]->name, "elsewhere", 1.0f);
    const auto before = connections (matrix);
    // Every row now holds another pair, so there is no free row and ID 2 changes nothing.
    RyxEditor::parameterMenuResult (2, editor.get(), target);
    EXPECT_EQ (connections (matrix), before);

    // A dismissed menu, or one whose editor is gone, does nothing.
    RyxEditor::parameterMenuResult (0, editor.get(), target);
    // With a null editor the result is ignored, as it is for ID 0.
    RyxEditor::parameterMenuResult (4, nullptr, target);
    EXPECT_EQ (connections (matrix), before);
}

TEST_F (RyxEditorMenusTest, AWheelMenuListsEveryDestinationOnceUnderItsSection)
{
    auto& matrix = modMatrix();
    // In the source-side menu, ID 1 clears this source's connections and IDs from 2 stand for
    // destinations, placed in sub-menus by section.
    const auto menu = editor->buildSourceTargetMenu ("Mod Wheel");
    const auto top = itemsOf (menu);
    EXPECT_EQ (top[0].id, 1);
    EXPECT_EQ (top[0].text, "- clear -");
    const auto all = itemsOf (menu, true);
    std::map<int, int> seen;
    for (const auto& item : all)
        if (item.id >= 2)
            ++seen[item.id];
    // Collecting IDs from 2 across all sub-menus finds each destination under exactly one ID.
    EXPECT_EQ ((int) seen.size(), matrix.destinations.size());
    for (const auto& [id, count] : seen)
        EXPECT_EQ (count, 1) << id;
    int envelopeGains = 0;
    for (const auto& item : all)
        if (item.text.endsWithIgnoreCase ("GAIN (ENV)"))
        {
            ++envelopeGains;
            // Destinations ending in "GAIN (ENV)" are listed but cannot be chosen.
            EXPECT_FALSE (item.enabled) << item.text;
        }
    EXPECT_GT (envelopeGains, 0);

    // Choose, see it ticked, choose again: gone; "- clear -" touches no other source.
    const auto dest = matrix.destinations[0]->name;
    // ID 2 toggles Mod Wheel to destinations[0]: the first choice connects and the second
    // disconnects.
    RyxEditor::sourceTargetMenuResult (2, editor.get(), "Mod Wheel");
    EXPECT_EQ (connections (matrix),
               (std::vector<std::pair<juce::String, juce::String>>{{"Mod Wheel", dest}}));
    EXPECT_TRUE (withId (itemsOf (editor->buildSourceTargetMenu ("Mod Wheel"), true), 2)->ticked);
    RyxEditor::sourceTargetMenuResult (2, editor.get(), "Mod Wheel");
    EXPECT_TRUE (connections (matrix).empty());
    RyxEditor::sourceTargetMenuResult (2, editor.get(), "Pitch Bend");
    RyxEditor::sourceTargetMenuResult (3, editor.get(), "Mod Wheel");
    // Mod Wheel's clear removes its connection to the second destination and leaves Pitch Bend's
    // row alone.
    RyxEditor::sourceTargetMenuResult (1, editor.get(), "Mod Wheel");
    EXPECT_EQ (connections (matrix),
               (std::vector<std::pair<juce::String, juce::String>>{{"Pitch Bend", dest}}));
}

TEST_F (RyxEditorMenusTest, TheGEnvAndUiScaleMenus)
{
    // For envelope 0, "Copy to 1" copies to itself and is disabled; it is the first of three copy
    // entries, followed by Clear.
    const auto gEnv = itemsOf (RyxEditor::buildGEnvMenu (0));
    ASSERT_EQ (gEnv.size(), 4u);
    EXPECT_FALSE (gEnv[0].enabled);
    EXPECT_EQ (gEnv[0].text, "Copy to 1");
    EXPECT_TRUE (gEnv[1].enabled && gEnv[2].enabled && gEnv[3].enabled);
    EXPECT_EQ (gEnv[3].text, "Clear");

    auto& envelopes = processor->gEnvs;
    envelopes[0]->resetNodes();
    // ID 3 chosen on envelope 0 makes envelope 2 a copy, so it ends with as many nodes as envelope
    // 0.
    RyxEditor::gEnvMenuResult (3, editor.get(), 0);
    EXPECT_EQ (envelopes[2]->getNumNodes(), envelopes[0]->getNumNodes());
    // ID 4, Clear, leaves envelope 2 with two nodes.
    RyxEditor::gEnvMenuResult (4, editor.get(), 2);
    EXPECT_EQ (envelopes[2]->getNumNodes(), 2);

    // The entries are IDs 1 to 6 in menu order, from 150% down to 75%.
    const auto scales = itemsOf (RyxEditor::buildUiScaleMenu());
    const juce::StringArray texts{"150%", "125%", "100%", "85%", "80%", "75%"};
    ASSERT_EQ (scales.size(), (size_t) texts.size());
    for (int i = 0; i < texts.size(); ++i)
    {
        EXPECT_EQ (scales[(size_t) i].id, i + 1);
        EXPECT_EQ (scales[(size_t) i].text, texts[i]);
    }
    // clang-format off
    const std::pair<int, int> results[] = { { 4, 85 }, { 1, 150 }, { 6, 75 }, { 7, 100 }, { 99, 100 } };
    // clang-format on
    for (const auto& [id, percent] : results)
    {
        // The setting starts at 1, a value no result writes, so each check sees a fresh write. IDs
        // 1 to 6 store their menu's percent, and an ID outside that range, such as 7 or 99, stores
        // 100.
        settings().setValue (UiScaleSetting::key, 1);
        RyxEditor::uiScaleMenuResult (id, editor.get());
        EXPECT_EQ (settings().getIntValue (UiScaleSetting::key), percent) << id;
    }
    settings().setValue (UiScaleSetting::key, 80);
    RyxEditor::uiScaleMenuResult (0, editor.get());
    // ID 0 and a null editor both leave the stored 80.
    RyxEditor::uiScaleMenuResult (2, nullptr);
    EXPECT_EQ (settings().getIntValue (UiScaleSetting::key), 80);
}

TEST_F (RyxEditorMenusTest, ARightClickAndACtrlClickOpenTheSameMenu)
{
    // A popup click is the right button, or the left button with Ctrl; Ctrl alone with no button
    // is not.
    EXPECT_TRUE (RyxEditor::isPopupClick (juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (
        RyxEditor::isPopupClick (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    EXPECT_FALSE (RyxEditor::isPopupClick (juce::ModifierKeys::leftButtonModifier));
    EXPECT_FALSE (RyxEditor::isPopupClick (juce::ModifierKeys::ctrlModifier));

    auto* knob = find (*editor, "eqKnob1");
    ASSERT_NE (knob, nullptr);
    editor->setVisible (true);
    editor->addToDesktop (0);
    // The host stays in front and the window where it is: only the press opens and closes menus.
    editor->isInForeground = [] { return true; };
    // One tick in front records the window position, so the timer check does not close the menus
    // these presses open.
    editor->timerCallback();
    for (const auto mods :
         {juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
          juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)})
    {
        editor->mouseDown (press (*knob, mods));
        // dismissAllActiveMenus returns true only when a menu was open, which makes it the check
        // that the press opened one.
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << mods.getRawFlags();
        // Lets the dismissed menu go before the next press.
        runMessageLoopFor (30);
    }
    editor->mouseDown (press (*knob, juce::ModifierKeys::leftButtonModifier));
    runMessageLoopFor (30);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());

    // On a graphical envelope's curve Ctrl is the straightening key: only the right button opens
    // the curve's menu there.
    auto& curve = editor->gEnvPanels[0]->functionView;
    editor->mouseDown (
        press (curve, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    runMessageLoopFor (30);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    editor->mouseDown (press (curve, juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    runMessageLoopFor (30);

    // Shift with command (ctrl here) on the background: the UI-scale menu; deeper down, nothing.
    const auto scaleClick =
        juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier |
                            juce::ModifierKeys::commandModifier);
    // A right press with Shift and command on the editor's own background opens the UI-scale menu;
    // the same press on a child button opens nothing.
    editor->mouseDown (press (*editor, scaleClick));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    editor->mouseDown (press (*find (*editor, "masterBypassEQButton"), scaleClick));
    runMessageLoopFor (30);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    editor->removeFromDesktop();
}

TEST_F (RyxEditorMenusTest, EveryMenuStaysOpenUntilAnsweredHoweverTheLastOneEnded)
{
    const auto show = [] (RyxEditor& e) {
        // Menus open at the pointer, and a click outside is judged by where the pointer is: set it
        // down mid-screen, wherever earlier tests on this display left it.
        juce::Desktop::setMousePosition (
            juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea.getCentre());
        e.setVisible (true);
        e.addToDesktop (0);
        // The host window stays in front and where it is: JUCE's own watch of the focus is the
        // one that could close a menu here.
        e.isInForeground = [] { return true; };
        e.timerCallback();
    };
    // An open popup menu counts as one modal component, so this is the number of menus open.
    const auto open = [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); };
    show (*editor);

    const auto scaleClick =
        juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier |
                            juce::ModifierKeys::commandModifier);
    auto& bar = *editor->presetBar;
    const std::pair<const char*, std::function<void()>> menus[] = {
        {"knob",
         [&] {
             editor->mouseDown (press (*find (*editor, "eqKnob1"), juce::ModifierKeys::rightButtonModifier));
         }},
        {"ui scale", [&] { editor->mouseDown (press (*editor, scaleClick)); }},
        {"oscillator menu", [&] { editor->buttonClicked (&editor->wavetableMenuButton); }},
        {"settings menu", [&] { bar.buttonClicked (&bar.menuButton); }},
    };

    // A window of the process that takes the focus and goes, as a closed dialog does: the focus
    // is left on no window of the process.
    const auto dialogCameAndWent = [] {
        juce::Component dialog;
        dialog.setBounds (20, 20, 80, 60);
        dialog.setWantsKeyboardFocus (true);
        dialog.setVisible (true);
        dialog.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        dialog.grabKeyboardFocus();
        runMessageLoopFor (60);
        dialog.setVisible (false);
        runMessageLoopFor (60);
    };
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"escape",
         [] {
             // Escape is sent straight to the menu, which is the modal component at that moment.
             if (auto* menu = juce::Component::getCurrentlyModalComponent())
                 menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
         }},
        {"click outside",
         [] {
             // inputAttemptWhenModal is what JUCE calls on the modal component for a click outside
             // it.
             if (auto* menu = juce::Component::getCurrentlyModalComponent())
                 menu->inputAttemptWhenModal();
         }},
        {"another window", dialogCameAndWent},
        {"window moved", [] { juce::PopupMenu::dismissAllActiveMenus(); }},
    };

    // Each of the four endings is tried on each of the four menus, sixteen runs in all.
    for (const auto& [ending, end] : endings)
        for (const auto& [menu, openMenu] : menus)
        {
            openMenu();
            // JUCE looks at the focus twenty times a second.
            runMessageLoopFor (200);
            // After 200 ms the menu must still be open, as exactly one modal component.
            EXPECT_EQ (open(), 1) << menu << " after " << ending;
            end();
            // The result is not checked here; the next line reports a menu that did not close.
            runMessageLoopUntil ([&] { return open() == 0; });
            EXPECT_EQ (open(), 0) << menu << " ended by " << ending;
        }

    // An editor closed under its menu: the menu's answer finds no editor and does nothing; the
    // next editor's menus open as before.
    menus[0].second();
    // The editor goes while its knob menu is open; the dismiss that follows sends the answer to an
    // editor that no longer exists.
    editor.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    runMessageLoopUntil ([&] { return open() == 0; });
    EXPECT_EQ (open(), 0);
    editor = makeEditor();
    show (*editor);
    // A dialog passing before the menu opens must not stop the next editor's menu from staying
    // open.
    dialogCameAndWent();
    editor->mouseDown (press (*find (*editor, "eqKnob1"), juce::ModifierKeys::rightButtonModifier));
    runMessageLoopFor (200);
    EXPECT_EQ (open(), 1);
    juce::PopupMenu::dismissAllActiveMenus();
    // Lets the dismissed menu close before the editor leaves the desktop.
    runMessageLoopFor (30);
    editor->removeFromDesktop();
}
