// RyxEditor's context menus: a knob's MIDI learn and modulation sources, a wheel's destinations,
// a G-Env's copy and clear, and the UI scale. Every menu is asynchronous; its result reaches a
// static handler that holds the editor by weak reference, so a result after the editor has gone
// does nothing.
#include "gui/RyxEditor.h"

#include "gui/UiScaleSetting.h"
#include "gui/widgets/PopupMenuLauncher.h"
#include "synth/modulation/MatrixTree.h"

namespace
{
// These ids sit far above the matrix sections' ids, which count up from 1, so both kinds fit in
// one menu.
constexpr int setMidiLearnId = 1000, removeCcId = 1001;
// In each matrix section, the first id clears and the sources follow. In the source menu,
// destination i has id firstChoiceId + i.
constexpr int clearId = 1, firstChoiceId = 2;
// gEnvMenuResult reads any result below this id as a copy target.
constexpr int gEnvClearId = 4;
constexpr int menuItemHeight = 15;
// Menu ids 1 to 6 map to these in order, so id 1 gives 150%.
constexpr int uiScalePercents[] = {150, 125, 100, 85, 80, 75};
constexpr int fallbackPercent = 100;
constexpr const char* clearText = "- clear -";
constexpr const char* envelopeGainSuffix = "Gain (Env)";

juce::PopupMenu::Options atMouse()
{
    return juce::PopupMenu::Options().withMousePosition().withStandardItemHeight (menuItemHeight);
}

/** The texts of key in every row whose fixedKey equals fixedValue. */
juce::StringArray connected (const MatrixTree& matrix, const juce::Identifier& fixedKey,
                             const juce::String& fixedValue, const juce::Identifier& key)
{
    // Compares with exact text, and each matching row adds one entry, so duplicates may appear.
    juce::StringArray values;
    for (const auto& row : matrix.tree)
        if (row.getProperty (fixedKey).toString() == fixedValue)
            values.add (row.getProperty (key).toString());
    return values;
}

/** Empties every row that connects source to anything (or anything to dest, for a destination). */
void clearConnections (MatrixTree& matrix, const juce::Identifier& fixedKey, const juce::String& fixedValue)
{
    // A row is emptied by clearing both ends and resetting its amount to 1.
    for (const int row : matrix.findConnections (fixedKey, fixedValue))
        matrix.setConnection (row, {}, {}, 1.0f);
}

/** One rule for both menus: a connection of source and dest that exists goes (duplicates with
    it); otherwise a row holding the fixed end alone is completed, else a free row is taken, else
    nothing happens. fixedKey says which end the menu belongs to. */
void toggleConnection (MatrixTree& matrix, const juce::Identifier& fixedKey, const juce::String& source,
                       const juce::String& dest)
{
    // Example from the knob menu, with destination "Cutoff" and source "LFO 1": every row with
    // dest Cutoff is gathered, and all of them with source LFO 1 are emptied. If none was, the
    // first Cutoff row with an empty source is filled, and failing that, a free row.
    const bool bySource = fixedKey == MatrixTree::IDs::source;
    const auto& chosenKey = bySource ? MatrixTree::IDs::dest : MatrixTree::IDs::source;
    const auto& chosen = bySource ? dest : source;
    const auto rows = matrix.findConnections (fixedKey, bySource ? source : dest);

    bool removed = false;
    for (const int row : rows)
        if (matrix.tree.getChild (row).getProperty (chosenKey).toString() == chosen)
        {
            matrix.setConnection (row, {}, {}, 1.0f);
            removed = true;
        }
    if (removed)
        return;

    // Runs only when nothing was removed. It fills one half-empty row and stops.
    for (const int row : rows)
        if (matrix.tree.getChild (row).getProperty (chosenKey).toString().isEmpty())
        {
            matrix.setConnection (row, source, dest, 1.0f);
            return;
        }

    // Returns -1 when no row is free, and then the choice is dropped silently.
    const int free = matrix.findFreeConnection();
    if (free >= 0)
        matrix.setConnection (free, source, dest, 1.0f);
}
} // namespace

//==================================================================================================
juce::PopupMenu RyxEditor::buildParameterMenu (const ParameterMenuTarget& target)
{
    juce::PopupMenu menu;
    // A negative controller means the parameter has no MIDI learn mapping.
    const int cc = ryxProcessor.getMidiLearn().getControllerFor (target.parameterID);
    if (cc < 0)
        menu.addItem (setMidiLearnId, "Set Midi Learn");
    else
        menu.addItem (removeCcId, "Remove CC: " + juce::String (cc));

    // Ids run on across matrices. For example, a first matrix with 3 sources uses 1 for clear and
    // 2 to 4 for sources, and the next matrix starts at 5. parameterMenuResult undoes this count.
    int id = clearId;
    for (auto* matrix : parameterMenuMatrices (target))
    {
        const auto sources =
            connected (*matrix, MatrixTree::IDs::dest, target.destination, MatrixTree::IDs::source);
        menu.addSeparator();
        menu.addItem (id++, clearText);
        for (auto* source : matrix->sources)
        {
            // The item is greyed when its name equals the destination ignoring case. It is ticked
            // when the source is already connected, matched ignoring case.
            const auto text = source->displayName.toUpperCase();
            menu.addItem (id++, text, !target.destination.equalsIgnoreCase (text),
                          sources.contains (text, true));
        }
    }
    return menu;
}

// The order of the list matters, because building and decoding the menu both walk it.
juce::Array<MatrixTree*> RyxEditor::parameterMenuMatrices (const ParameterMenuTarget& target)
{
    auto& synth = ryxProcessor.synth;
    // A macro knob, rendered per voice, may only be driven from the macro matrix.
    if (target.renderedPerVoice)
        return {synth.macroMatrixTree.get()};
    return {synth.modMatrixTree.get(), synth.macroMatrixTree.get()};
}

void RyxEditor::showParameterMenu (PluginParameter& parameter, RyxModulationDestination& destination)
{
    // The target is copied into the callback, so it stays valid after this call returns.
    const ParameterMenuTarget target{parameter.getParameterID(), destination.name,
                                     destination.isRenderedPerVoice()};
    PopupMenuLauncher::show (
        buildParameterMenu (target), atMouse(), *this,
        juce::ModalCallbackFunction::forComponent (&RyxEditor::parameterMenuResult, this, target));
}

void RyxEditor::parameterMenuResult (int result, RyxEditor* editor, ParameterMenuTarget target)
{
    // A result of 0 means the menu was dismissed. The editor pointer is null once the editor has
    // been deleted.
    if (result < 1 || editor == nullptr)
        return;
    if (result == removeCcId)
    {
        editor->ryxProcessor.getMidiLearn().removeMapping (target.parameterID);
        return;
    }
    if (result == setMidiLearnId)
    {
        editor->ryxProcessor.getMidiLearn().setLearnTarget (target.parameterID);
        return;
    }
    // Without a destination name, no matrix item acts.
    if (target.destination.isEmpty())
        return;

    // The same sections as the menu had, counted the same way.
    int position = result;
    for (auto* matrix : editor->parameterMenuMatrices (target))
    {
        const int items = matrix->sources.size() + 1;
        if (position > items)
        {
            position -= items;
            continue;
        }
        if (position == clearId)
            clearConnections (*matrix, MatrixTree::IDs::dest, target.destination);
        else
            toggleConnection (*matrix, MatrixTree::IDs::dest, matrix->sources[position - firstChoiceId]->name,
                              target.destination);
        return;
    }
}

//==================================================================================================
juce::PopupMenu RyxEditor::buildSourceTargetMenu (const juce::String& sourceName)
{
    auto& matrix = *ryxProcessor.synth.modMatrixTree;
    const auto dests = connected (matrix, MatrixTree::IDs::source, sourceName, MatrixTree::IDs::dest);
    // Each destination goes into the first section whose name begins its display name, ignoring
    // case. Destinations with no matching section go to the top level.
    const auto sections = getModulationSectionNames();
    std::vector<juce::PopupMenu> subMenus ((size_t) sections.size());

    juce::PopupMenu menu;
    menu.addItem (clearId, clearText);
    for (int i = 0; i < matrix.destinations.size(); ++i)
    {
        const auto* dest = matrix.destinations[i];
        const auto& description = dest->displayName;
        const bool ticked = dests.contains (dest->name, true);
        int section = 0;
        while (section < sections.size() && !description.startsWithIgnoreCase (sections[section]))
            ++section;
        if (section < sections.size())
            subMenus[(size_t) section].addItem (firstChoiceId + i, description.toUpperCase(),
                                                !description.endsWithIgnoreCase (envelopeGainSuffix), ticked);
        else
            menu.addItem (firstChoiceId + i, description.toUpperCase(), true, ticked);
    }
    // Sections with no items get no submenu.
    for (int s = 0; s < sections.size(); ++s)
        if (subMenus[(size_t) s].getNumItems() > 0)
            menu.addSubMenu (sections[s].toUpperCase(), subMenus[(size_t) s]);
    return menu;
}

void RyxEditor::showSourceTargetMenu (const juce::String& sourceName)
{
    PopupMenuLauncher::show (
        buildSourceTargetMenu (sourceName), atMouse(), *this,
        juce::ModalCallbackFunction::forComponent (&RyxEditor::sourceTargetMenuResult, this, sourceName));
}

void RyxEditor::sourceTargetMenuResult (int result, RyxEditor* editor, juce::String sourceName)
{
    if (result < 1 || editor == nullptr)
        return;
    auto& matrix = *editor->ryxProcessor.synth.modMatrixTree;
    // Ids outside the destination range do nothing.
    if (result == clearId)
        clearConnections (matrix, MatrixTree::IDs::source, sourceName);
    else if (juce::isPositiveAndBelow (result - firstChoiceId, matrix.destinations.size()))
        toggleConnection (matrix, MatrixTree::IDs::source, sourceName,
                          matrix.destinations[result - firstChoiceId]->name);
}

//==================================================================================================
juce::PopupMenu RyxEditor::buildGEnvMenu (int gEnvIndex)
{
    juce::PopupMenu menu;
    // Copy targets use ids from 1, one above their index. The envelope's own slot is greyed.
    for (int target = 0; target < numSelectorPages; ++target)
        menu.addItem (target + 1, "Copy to " + juce::String (target + 1), target != gEnvIndex);
    menu.addItem (gEnvClearId, "Clear");
    return menu;
}

void RyxEditor::showGEnvMenu (int gEnvIndex)
{
    PopupMenuLauncher::show (
        buildGEnvMenu (gEnvIndex), atMouse(), *this,
        juce::ModalCallbackFunction::forComponent (&RyxEditor::gEnvMenuResult, this, gEnvIndex));
}

void RyxEditor::gEnvMenuResult (int result, RyxEditor* editor, int gEnvIndex)
{
    if (result < 1 || editor == nullptr)
        return;
    auto& gEnvs = editor->ryxProcessor.gEnvs;
    // OwnedArray's subscript returns null for an out-of-range index, so a stale index ends here.
    auto* source = gEnvs[gEnvIndex];
    if (source == nullptr)
        return;
    if (result < gEnvClearId)
    {
        // Copies the nodes from the clicked envelope into the target envelope.
        if (auto* target = gEnvs[result - 1])
            target->copyNodesFrom (*source);
    }
    else
        source->resetNodes();
}

//==================================================================================================
juce::PopupMenu RyxEditor::buildUiScaleMenu (const std::function<bool (int)>& fits)
{
    juce::PopupMenu menu;
    int id = 1;
    // With no fits test, every size is enabled.
    for (const int percent : uiScalePercents)
        menu.addItem (id++, juce::String (percent) + "%", fits == nullptr || fits (percent));
    return menu;
}

void RyxEditor::showUiScaleMenu()
{
    // A size whose window would not fit the screen is offered greyed.
    PopupMenuLauncher::show (buildUiScaleMenu ([this] (int percent) { return fitsOnScreen (percent); }),
                             atMouse(), *this,
                             juce::ModalCallbackFunction::forComponent (&RyxEditor::uiScaleMenuResult, this));
}

void RyxEditor::uiScaleMenuResult (int result, RyxEditor* editor)
{
    if (result < 1 || editor == nullptr)
        return;
    const int count = (int) std::size (uiScalePercents);
    // Ids past the table fall back to 100%.
    const int percent = result <= count ? uiScalePercents[result - 1] : fallbackPercent;
    // Only stores the setting; nothing here resizes the window.
    editor->settingsFile.setValue (UiScaleSetting::key, percent);
}
