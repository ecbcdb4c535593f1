/*
 * The preset browser's chooser: six OneChooserList columns, one per tag column, some of them shown
 * side by side in slots. Slot 0 always holds categories. The other slots take their list from a
 * type code stored in stateTree, which also records each slot's chosen values as text joined by
 * ';'. A list's selection change is written into the tree and the PresetsList filter, then
 * rebroadcast. PresetsList changes refill the lists' values or dim the values that no longer pass
 * the filter. setState, restoreFromState and chooseSlotColumn rebuild the slots from the tree.
 */
#include "gui/presets/PresetChooserTableComponent.h"

#include "presets/PresetColumns.h"

namespace
{
constexpr const char* stateType = "chooserState";
constexpr const char* typeProperty = "type";
constexpr const char* selectedRowsProperty = "selectedRows";
} // namespace

PresetChooserTableComponent::PresetChooserTableComponent (PresetsList& database) : presetsList (&database)
{
    auto make = [&] (const char* name) {
        auto list = std::make_unique<OneChooserList> (database.getColumnValues (name), name);
        // Each list stays hidden until a slot takes it.
        addChildComponent (*list);
        list->addChangeListener (this);
        return list;
    };
    categoriesList = make (PresetColumns::categories);
    subCategoriesList = make (PresetColumns::subCategories);
    genresList = make (PresetColumns::genres);
    userTagsList = make (PresetColumns::userTags);
    bankList = make (PresetColumns::bank);
    authorList = make (PresetColumns::author);

    // Categories is fixed in slot 0, and setSlotColumn never reassigns that slot.
    slots[0] = categoriesList.get();
    categoriesList->setVisible (true);
    stateTree = createDefaultState();
    database.addListener (this);
}

PresetChooserTableComponent::~PresetChooserTableComponent()
{
    presetsList->removeListener (this);
    for (auto* list : allLists())
        list->removeChangeListener (this);
}

juce::ValueTree PresetChooserTableComponent::createDefaultState()
{
    juce::ValueTree state (stateType);
    // clang-format off
    const int types[numSlots] = { -1, genresType, subCategoriesType, bankType };
    // clang-format on
    for (int i = 0; i < numSlots; ++i)
    {
        juce::ValueTree column ("Column" + juce::String (i));
        if (types[i] >= 0)
            column.setProperty (typeProperty, types[i], nullptr);
        state.appendChild (column, nullptr);
    }
    return state;
}

void PresetChooserTableComponent::setState (juce::ValueTree state)
{
    // Accepts either the chooser element itself or a parent that holds it, such as the stored
    // browser state.
    if (!state.hasType (stateType))
        state = state.getChildWithName (stateType);
    // A missing or unreadable state falls back to the defaults.
    stateTree = state.isValid() ? state : createDefaultState();
    restoreFromState();
    sendChangeMessage();
}

void PresetChooserTableComponent::restoreFromState()
{
    // Hides every list except categories, before the slots show the lists they hold again.
    for (auto* list :
         {subCategoriesList.get(), genresList.get(), userTagsList.get(), bankList.get(), authorList.get()})
        list->setVisible (false);

    for (int slot = 1; slot < numSlots; ++slot)
        setSlotColumn (slot, getSlotType (slot));

    for (int slot = 0; slot < numSlots; ++slot)
        if (auto* list = slots[(size_t) slot])
        {
            const auto text = stateTree.getChild (slot)[selectedRowsProperty].toString();
            juce::StringArray tokens;
            // An empty text leaves the list as setSlotColumn left it, because setSelectedValues
            // ignores an empty request.
            if (text.isNotEmpty())
                tokens = OnePreset::splitList (text);
            list->setSelectedValues (tokens);
        }

    sendChangeMessage();
    resized();
}

int PresetChooserTableComponent::getSlotType (int slot) const
{
    // A child with no type property reads as 0, as slot 0 does.
    return (int) stateTree.getChild (slot).getProperty (typeProperty, 0);
}

void PresetChooserTableComponent::setSlotColumn (int slot, int typeCode)
{
    if (slot < 1 || slot >= numSlots)
        return;
    auto* list = listOfType (typeCode);
    // The list leaving a slot is reset to "All", so a hidden column stops narrowing the choice.
    // This also happens when the slot keeps the same list, before its saved values are restored.
    if (auto* previous = slots[(size_t) slot])
        previous->selectAll();
    slots[(size_t) slot] = list;
    if (list != nullptr)
        list->setVisible (true);
}

void PresetChooserTableComponent::chooseSlotColumn (int slot, int typeCode)
{
    if (slot < 1 || slot >= numSlots)
        return;
    auto child = stateTree.getChild (slot);
    if (!child.isValid())
        return;
    const int oldType = getSlotType (slot);
    // This is a swap: if another slot already shows the type, it takes this slot's old type, so no
    // list sits in two slots. For example, with genres, sub-categories and bank in slots 1 to 3,
    // choosing bank for slot 1 puts genres in slot 3.
    for (int i = 1; i < stateTree.getNumChildren(); ++i)
        if (i != slot && getSlotType (i) == typeCode)
        {
            stateTree.getChild (i).setProperty (typeProperty, oldType, nullptr);
            break;
        }
    child.setProperty (typeProperty, typeCode, nullptr);
    restoreFromState();
}

OneChooserList* PresetChooserTableComponent::listOfType (int typeCode) const
{
    switch (typeCode)
    {
        case bankType:
            return bankList.get();
        case userTagsType:
            return userTagsList.get();
        case genresType:
            return genresList.get();
        case subCategoriesType:
            return subCategoriesList.get();
        case authorType:
            return authorList.get();
        default:
            // Unknown codes give no list, which leaves the slot empty.
            return nullptr;
    }
}

std::array<OneChooserList*, 6> PresetChooserTableComponent::allLists() const
{
    return {categoriesList.get(), subCategoriesList.get(), genresList.get(),
            userTagsList.get(),   bankList.get(),          authorList.get()};
}

OneChooserList* PresetChooserTableComponent::getSlot (int slot) const
{
    // Slots out of range give null.
    return juce::isPositiveAndBelow (slot, numSlots) ? slots[(size_t) slot] : nullptr;
}

OneChooserList* PresetChooserTableComponent::getList (const juce::String& columnName) const
{
    for (auto* list : allLists())
        if (list->columnName == columnName)
            return list;
    return nullptr;
}

void PresetChooserTableComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A message from the database means the filtered presets changed, so each list dims the values
    // that are no longer available.
    if (source == presetsList)
    {
        for (auto* list : allLists())
            list->setAvailableValues (presetsList->getAvailableColumnValues (list->columnName));
        return;
    }
    for (auto* list : allLists())
        if (source == list)
            listSelectionChanged (*list);
}

void PresetChooserTableComponent::listSelectionChanged (OneChooserList& list)
{
    const auto chosen = list.getSelectedValues();
    // The choice is stored as text joined by ';', for restoreFromState to split back into values.
    for (int slot = 0; slot < numSlots; ++slot)
        if (slots[(size_t) slot] == &list)
            if (auto child = stateTree.getChild (slot); child.isValid())
                child.setProperty (selectedRowsProperty, chosen.joinIntoString (";"), nullptr);

    auto& filter = presetsList->getFilter();
    // Touches the filter only when it tracks this column and the choice differs, so an unchanged
    // choice is not set again.
    if (auto* selection = filter.selectionFor (list.columnName); selection != nullptr && *selection != chosen)
        filter.setSelection (list.columnName, chosen);
    sendChangeMessage();
}

void PresetChooserTableComponent::presetsListChanged (PresetsList* database)
{
    // A full rescan refills every list, and each list keeps its chosen values by text.
    for (auto* list : allLists())
        list->setValues (database->getColumnValues (list->columnName));
}

void PresetChooserTableComponent::columnValuesChanged (PresetsList* database, const juce::String& columnName)
{
    if (auto* list = getList (columnName))
        list->setValues (database->getColumnValues (columnName));
}

void PresetChooserTableComponent::resized()
{
    const float s = ChooserListBoxModel::scaleOf (*this);
    auto area = getLocalBounds();
    // Skips two scaled header bands, 24 and 20 high.
    area.removeFromTop (juce::roundToInt (24.0f * s));
    area.removeFromTop (juce::roundToInt (20.0f * s));
    const int strip = juce::roundToInt (152.0f * s);
    const int gap = juce::roundToInt (15.0f * s);
    for (auto* list : slots)
    {
        // Each slot takes a 152-wide strip, and its list leaves a 15-wide gap on the right. At
        // scale 2 that is a 304 strip holding a 274-wide list. An empty slot still takes up its
        // strip.
        auto column = area.removeFromLeft (strip);
        if (list != nullptr)
            list->setBounds (column.withWidth (juce::jmax (0, column.getWidth() - gap)));
    }
}
