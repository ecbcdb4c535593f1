/*
 * Keeps a modulation-matrix document as a value tree of connection rows. Construction and
 * restoreFromXml pad it with default rows, and setConnection fills one row. The find methods
 * search the rows by any property. restoreFromXml builds the replacement tree on the side and
 * assigns it in one step. The destination menu groups destinations under section names by text
 * prefix, and it is rebuilt only when the list of destination names changes.
 */
#include "synth/modulation/MatrixTree.h"

#include "synth/modulation/MatrixDepth.h"

namespace
{
// A sub-menu item with this ending (an oscillator's envelope gain) is shown but not selectable.
const juce::String disabledDestinationEnding = "Gain (Env)";
} // namespace

// buildTargetMenu uses the first name that prefixes a destination's text, ignoring case, so this
// order decides the section when two prefixes could match.
juce::StringArray getModulationSectionNames()
{
    juce::StringArray names;
    const auto addNumbered = [&names] (const char* prefix, int first, int last) {
        for (int i = first; i <= last; ++i)
            names.add (prefix + juce::String (i));
    };
    addNumbered ("Osc ", 1, 3);
    addNumbered ("Sampler ", 4, 6);
    addNumbered ("Filter ", 1, 2);
    addNumbered ("LFO ", 1, 3);
    addNumbered ("G-Env ", 1, 3);
    addNumbered ("Insert FX ", 1, 5);
    addNumbered ("Send FX ", 1, 2);
    addNumbered ("MOD ENV ", 1, 4);
    names.add ("FILTER ENV ");
    names.add ("AMP ENV ");
    names.add ("EQ ");
    return names;
}

MatrixTree::MatrixTree (const juce::Identifier& type, int rows) : tree (type), rowCount (rows)
{
    addMissingConnections();
}

juce::ValueTree MatrixTree::createDefaultRow()
{
    juce::ValueTree row (IDs::connection);
    row.setProperty (IDs::source, juce::String(), nullptr);
    row.setProperty (IDs::dest, juce::String(), nullptr);
    row.setProperty (IDs::depth, 1.0, nullptr);
    row.setProperty (IDs::invert, false, nullptr);
    row.setProperty (IDs::active, true, nullptr);
    row.setProperty (IDs::readonlysource, false, nullptr);
    row.setProperty (IDs::readonlydestination, false, nullptr);
    return row;
}

void MatrixTree::padRows (juce::ValueTree& document, int rows)
{
    // Only appends; rows past the count are kept.
    while (document.getNumChildren() < rows)
        document.appendChild (createDefaultRow(), nullptr);
}

void MatrixTree::addMissingConnections()
{
    padRows (tree, rowCount);
}

void MatrixTree::setConnection (int row, const juce::String& source, const juce::String& dest, float depth)
{
    // An index past the end gives an invalid child. addChild then appends, so the new row lands at
    // the current end.
    auto r = tree.getChild (row);
    if (!r.isValid())
    {
        r = juce::ValueTree (IDs::connection);
        tree.addChild (r, row, nullptr);
    }
    r.setProperty (IDs::source, source, nullptr);
    r.setProperty (IDs::dest, dest, nullptr);
    r.setProperty (IDs::depth, (double) depth, nullptr);
    r.setProperty (IDs::invert, false, nullptr);
    r.setProperty (IDs::active, true, nullptr);
    r.setProperty (IDs::readonlysource, false, nullptr);
    r.setProperty (IDs::readonlydestination, false, nullptr);
}

int MatrixTree::findFreeConnection() const
{
    // An invalid tree reads as full.
    if (!tree.isValid())
        return -1;
    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        const auto row = tree.getChild (i);
        // A row counts as free only when both names are empty; a row naming only a source is in
        // use.
        if (row[IDs::source].toString().isEmpty() && row[IDs::dest].toString().isEmpty())
            return i;
    }
    return -1;
}

juce::Array<int> MatrixTree::findConnections (const juce::Identifier& property, const juce::var& value) const
{
    juce::Array<int> rows;
    for (int i = 0; i < tree.getNumChildren(); ++i)
        if (tree.getChild (i)[property] == value)
            rows.add (i);
    return rows;
}

void MatrixTree::restoreFromXml (const juce::XmlElement& parent)
{
    const auto* element = parent.getChildByName (tree.getType());
    if (element == nullptr)
    {
        // With no stored element, the current rows are kept and only padded.
        addMissingConnections();
        return;
    }

    // A stored document holds no more rows than the matrix has, each with a usable depth, and
    // hidden rows are dropped before they are counted: the rows are walked once and only those
    // kept are built, however many the element holds. Values read as the framework's conversion
    // reads them; nothing below a row is kept, as no row has children.
    juce::NamedValueSet properties;
    // The element's own attributes become the new tree's properties.
    properties.setFromXmlAttributes (*element);
    juce::ValueTree loaded (element->getTagName());
    for (int i = 0; i < properties.size(); ++i)
        loaded.setProperty (properties.getName (i), properties.getValueAt (i), nullptr);

    for (const auto* child : element->getChildIterator())
    {
        // Stops once rowCount rows are kept; with 16 rows, an element holding 20 visible rows
        // keeps its first 16. Hidden rows never reach this count.
        if (loaded.getNumChildren() >= rowCount)
            break;
        if (child->isTextElement())
            continue;
        // The hidden flag is read from the attributes before the row is built, so skipped rows
        // cost no tree.
        properties.setFromXmlAttributes (*child);
        if ((bool) properties.getWithDefault (IDs::hidden, false))
            continue;
        auto row = juce::ValueTree::fromXml (*child);
        row.removeAllChildren (nullptr);
        // The depth is limited to −1 .. 1, and a NaN reads 1; a stored 2.5 becomes 1.0.
        if (row.hasProperty (IDs::depth))
            row.setProperty (IDs::depth, (double) readMatrixDepth (row), nullptr);
        loaded.appendChild (row, nullptr);
    }
    // Padding runs after filtering, so the result always has exactly rowCount rows.
    padRows (loaded, rowCount);

    // Replacing the tree tells every listening matrix, which rebuilds from these final rows.
    tree = loaded;
}

juce::PopupMenu MatrixTree::buildTargetMenu()
{
    juce::StringArray texts;
    for (auto* d : destinations)
        texts.add (d->displayName);
    // Same names in the same order: the cached menu is returned without rebuilding.
    if (texts == menuTexts)
        return menu;

    menuTexts = texts;
    const auto sections = getModulationSectionNames();
    menu.clear();
    menu.addItem (noDestinationItemId, juce::String::repeatedString ("-", 10), true);

    std::vector<juce::PopupMenu> subMenus ((std::size_t) sections.size());
    for (int d = 0; d < texts.size(); ++d)
    {
        const auto& text = texts[d];
        // Destination 0 is item 2, which leaves item 1 for the dashes.
        const int itemId = d + firstDestinationItemId;
        int section = -1;
        for (int s = 0; s < sections.size() && section < 0; ++s)
            if (text.startsWithIgnoreCase (sections[s]))
                section = s;

        // Texts matching no section are added at top level while the loop runs, so they come
        // before every section sub-menu.
        if (section < 0)
            menu.addItem (itemId, text, true);
        else
            subMenus[(std::size_t) section].addItem (itemId, text,
                                                     !text.endsWith (disabledDestinationEnding));
    }
    // Empty sections are left out; sub-menus follow the order of the section names.
    for (int s = 0; s < sections.size(); ++s)
        if (subMenus[(std::size_t) s].getNumItems() > 0)
            menu.addSubMenu (sections[s], subMenus[(std::size_t) s]);
    return menu;
}

void MatrixTree::addSource (RyxModulationSource* source)
{
    // A later source with a listed name is ignored, so the first one registered keeps the name.
    for (auto* s : sources)
        if (s->name == source->name)
            return;
    sources.add (source);
}

void MatrixTree::addDestination (RyxModulationDestination* destination)
{
    for (auto* d : destinations)
        if (d == destination || d->name == destination->name)
            return;
    destinations.add (destination);
}
