/*
 * Shows the database's visible presets in a three-column table and keeps the table's selection on
 * the database's current preset. Each read of the visible list holds database->listLock only long
 * enough to copy out a preset pointer, a name or a rating, and painting happens after the lock is
 * released. A header click reaches TableModel::sortOrderChanged, which asks the database to sort.
 * The database answers with presetsListSorted, which refreshes the table and writes the sort
 * column and direction into state. Selecting a row makes its preset current, and changes of the
 * current preset, of the sort or of visibility select that preset's row again.
 */
#include "gui/presets/PresetListComponent.h"

#include "gui/WriteFailureAlert.h"
#include "gui/presets/ChooserListBoxModel.h"
#include "gui/presets/RatingStarsComponent.h"
#include "gui/widgets/RyxLookAndFeel.h"

namespace
{
constexpr const char* stateType = "presetListState";
constexpr const char* sortColumnProperty = "sortColumnId";
constexpr const char* forwardsProperty = "isSortedForwards";
constexpr int numStars = 5;
} // namespace

PresetListComponent::PresetListComponent (PresetsList& presets) : database (&presets)
{
    model = std::make_unique<TableModel> (*this, presets);
    auto& header = table.getHeader();
    // Read from the header before any column exists, so the tree starts with sort column 0 and
    // with both properties present.
    state = juce::ValueTree (stateType);
    state.setProperty (sortColumnProperty, header.getSortColumnId(), nullptr);
    state.setProperty (forwardsProperty, header.isSortedForwards(), nullptr);

    table.setHeaderHeight (34);
    table.setRowHeight (22);
    table.getViewport()->setScrollBarsShown (true, false);

    using Flags = juce::TableHeaderComponent::ColumnPropertyFlags;
    constexpr int shown = Flags::visible | Flags::appearsOnColumnMenu | Flags::sortable;
    // clang-format off
    header.addColumn ("PRESET",   presetColumn,   220, 220, 220, shown | Flags::resizable | Flags::sortedForwards);
    header.addColumn ("CATEGORY", categoryColumn, 110, 110, 110, shown);
    header.addColumn ("RATING",   ratingColumn,    80,  80,  80, shown);
    // clang-format on
    table.setModel (model.get());
    addAndMakeVisible (table);

    header.addListener (this);
    presets.addListener (this);
    refresh();
}

PresetListComponent::~PresetListComponent()
{
    database->removeListener (this);
    table.getHeader().removeListener (this);
    table.setModel (nullptr);
}

// Maps through keys[columnId - 1]: the preset column, id 2, gives key 1 and the rating column, id
// 1, gives key 2. An id outside 1 to 3 gives 0, which sortOrderChanged ignores.
int PresetListComponent::sortKeyOfColumn (int columnId)
{
    // clang-format off
    constexpr int keys[] = { 2, 1, 3 }; // rating, name, first category
    // clang-format on
    return columnId >= 1 && columnId <= 3 ? keys[columnId - 1] : 0;
}

void PresetListComponent::refresh()
{
    // Has the header send its current sort again, so a changed list is put back into the order the
    // header shows.
    table.getHeader().reSortTable();
    table.updateContent();
    table.repaint();
    selectCurrentPresetRow();
}

void PresetListComponent::selectCurrentPresetRow()
{
    const auto current = database->getCurrentPreset();
    if (current == nullptr)
        return;
    int row = -1;
    {
        const juce::ScopedLock lock (database->listLock);
        row = database->indexOfVisiblePreset (current.get());
    }
    // The current preset is filtered out of the visible list, so no row stays highlighted.
    if (row < 0)
    {
        table.deselectAllRows();
        return;
    }
    // While a mouse button is down the row is selected without scrolling, so the table does not
    // move under a click or drag in progress.
    const bool mouseHeld = isMouseButtonDown (true);
    table.selectRow (row, mouseHeld, true);
    if (!mouseHeld)
        table.scrollToEnsureRowIsOnscreen (row);
}

void PresetListComponent::restoreState (juce::ValueTree saved)
{
    // Accepts the presetListState tree itself or a tree that holds it as a child. With neither,
    // the defaults read back the header's own sort.
    if (!saved.hasType (stateType))
        saved = saved.getChildWithName (stateType);
    auto& header = table.getHeader();
    const int id = (int) saved.getProperty (sortColumnProperty, header.getSortColumnId());
    // Id 0 means no column was sorted, so the header keeps its sort. For example, a saved id of 1
    // with isSortedForwards false sorts by rating backwards, which reaches the database as key 2.
    if (id < 1)
        return;
    const bool forwards = (bool) saved.getProperty (forwardsProperty, header.isSortedForwards());
    header.setSortColumnId (id, forwards);
    selectCurrentPresetRow();
}

int PresetListComponent::rateRow (int row, int rating)
{
    OnePreset::Ptr preset;
    {
        const juce::ScopedLock lock (database->listLock);
        preset = database->getVisiblePreset (row);
    }
    if (preset == nullptr)
        return rating;
    // The rating is clamped first, so -1 becomes 0 and anything above OnePreset::maxRating becomes
    // maxRating.
    preset->setRating (juce::jlimit (0, OnePreset::maxRating, rating));
    // If the preset holds a value other than the clamped one, its file was not rewritten, and the
    // alert shows the details of the failed write.
    if (preset->rating != juce::jlimit (0, OnePreset::maxRating, rating))
        WriteFailureAlert::tell (*this, WriteFailureAlert::ratingNotSaved, preset->lastWrite);
    return preset->rating;
}

void PresetListComponent::presetsListChanged (PresetsList*)
{
    refresh();
}

void PresetListComponent::presetsListSorted (PresetsList*)
{
    refresh();
    storeSortState();
}

void PresetListComponent::storeSortState()
{
    auto& header = table.getHeader();
    int id = 0;
    bool forwards = true;
    // Searches every column, hidden ones too. When none of them is the sort column, the tree gets
    // id 0 and forwards true.
    for (int i = 0; i < header.getNumColumns (false); ++i)
    {
        const int columnId = header.getColumnIdOfIndex (i, false);
        if (header.getSortColumnId() == columnId)
        {
            id = columnId;
            forwards = header.isSortedForwards();
            break;
        }
    }
    // A property is written only when it is missing or different, so after this call the tree
    // always holds both.
    if ((int) state[sortColumnProperty] != id || !state.hasProperty (sortColumnProperty))
        state.setProperty (sortColumnProperty, id, nullptr);
    if ((bool) state[forwardsProperty] != forwards || !state.hasProperty (forwardsProperty))
        state.setProperty (forwardsProperty, forwards, nullptr);
}

void PresetListComponent::currentPresetChanged (PresetsList*, OnePreset*)
{
    selectCurrentPresetRow();
}

void PresetListComponent::tableSortOrderChanged (juce::TableHeaderComponent*)
{
    selectCurrentPresetRow();
}

void PresetListComponent::visibilityChanged()
{
    if (isVisible() && database->getCurrentPreset() != nullptr)
        selectCurrentPresetRow();
}

void PresetListComponent::resized()
{
    // Every size follows the scale. At 1.5 the margin is 3, the header 51, the rows 33 and the
    // scroll bar 15 pixels; jmax keeps rows at least 1 pixel high.
    const float s = ChooserListBoxModel::scaleOf (*this);
    const int m = juce::roundToInt (2.0f * s);
    table.setBounds (getLocalBounds()
                         .reduced (m)
                         .withWidth (juce::jmax (0, getWidth() - 2 * m))
                         .withHeight (juce::jmax (0, getHeight() - 2 * m)));
    table.setHeaderHeight (juce::roundToInt (34.0f * s));
    table.setRowHeight (juce::jmax (1, juce::roundToInt (22.0f * s)));
    table.getViewport()->setScrollBarThickness ((int) ((float) scrollBarThickness * s));
}

//==============================================================================
PresetListComponent::TableModel::TableModel (PresetListComponent& list, PresetsList& presets)
    : owner (&list), database (&presets)
{
}

int PresetListComponent::TableModel::getNumRows()
{
    const juce::ScopedLock lock (database->listLock);
    // Zero rows until the scan has finished, so a partly filled list is never shown.
    return database->hasFinishedScan() ? database->getNumVisiblePresets() : 0;
}

void PresetListComponent::TableModel::paintRowBackground (juce::Graphics& g, int row, int, int height,
                                                          bool selected)
{
    const int thickness = owner->table.getViewport()->getScrollBarThickness();
    // Odd rows get a faint white stripe, alpha 8 of 255, that ends 4 pixels short of the scroll
    // bar.
    if (row % 2 != 0)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 8));
        g.fillRect (0, 0, owner->getWidth() - thickness - 4, height);
    }
    // Drawn over the stripe and only across the preset and category columns, so the rating column
    // is never highlighted.
    if (selected)
    {
        auto& header = owner->table.getHeader();
        const int width = header.getColumnWidth (presetColumn) + header.getColumnWidth (categoryColumn);
        g.setColour (owner->findColour (ChooserListBoxModel::selectedRowColourId));
        g.fillRect (0, 0, width, height);
    }
}

void PresetListComponent::TableModel::paintCell (juce::Graphics& g, int row, int columnId, int, int height,
                                                 bool selected)
{
    if (columnId == ratingColumn)
        return;
    juce::String text;
    {
        const juce::ScopedLock lock (database->listLock);
        const auto preset = database->getVisiblePreset (row);
        if (preset == nullptr)
            return;
        // Only a copy of the text leaves the lock. A preset with no categories gives an empty
        // string, and then nothing is drawn.
        if (columnId == presetColumn)
            text = preset->name;
        else if (columnId == categoryColumn)
            text = preset->categories[0];
    }
    if (text.isEmpty())
        return;

    g.setColour (owner->findColour (selected ? ChooserListBoxModel::selectedRowTextColourId
                                             : ChooserListBoxModel::rowTextColourId));
    if (auto* look = dynamic_cast<RyxLookAndFeel*> (&owner->getLookAndFeel()))
        g.setFont (look->presetsBrowsersFont);
    else
        g.setFont (juce::Font());
    const int thickness = owner->table.getViewport()->getScrollBarThickness();
    // The text starts a third of the row height in, 7 pixels at a height of 22, and may be
    // squeezed to 90 percent width on one line before it is cut.
    g.drawFittedText (text, height / 3, 0, owner->getWidth() - height - thickness, height,
                      juce::Justification::centredLeft, 1, 0.9f);
}

juce::Component* PresetListComponent::TableModel::refreshComponentForCell (int row, int columnId, bool,
                                                                           juce::Component* existing)
{
    // The table owns the returned component, so a cell that needs none deletes what it had and
    // returns nullptr.
    if (columnId != ratingColumn)
    {
        delete existing;
        return nullptr;
    }
    auto* stars = dynamic_cast<RatingStarsComponent*> (existing);
    if (stars == nullptr)
    {
        delete existing;
        stars = new RatingStarsComponent (*owner, numStars);
    }
    int rating = 0;
    {
        const juce::ScopedLock lock (database->listLock);
        if (const auto preset = database->getVisiblePreset (row))
            rating = preset->rating;
    }
    stars->showRating (rating);
    // Rows are reused as the table scrolls, so the row is set on every refresh for the stars to
    // rate the right preset.
    stars->row = row;
    stars->columnId = ratingColumn;
    return stars;
}

void PresetListComponent::TableModel::cellDoubleClicked (int, int, const juce::MouseEvent&)
{
    // The first click has already selected the row and made its preset current; the double click
    // then hides the parent browser.
    if (auto* browser = owner->getParentComponent())
        browser->setVisible (false);
}

void PresetListComponent::TableModel::sortOrderChanged (int newSortColumnId, bool isForwards)
{
    if (const int key = sortKeyOfColumn (newSortColumnId); key != 0)
        database->sortBy (key, isForwards);
}

void PresetListComponent::TableModel::selectedRowsChanged (int lastRowSelected)
{
    // -1 means the selection was cleared, for example by deselectAllRows; the current preset is
    // kept.
    if (lastRowSelected == -1)
        return;
    OnePreset::Ptr preset;
    {
        const juce::ScopedLock lock (database->listLock);
        preset = database->getVisiblePreset (lastRowSelected);
    }
    database->setCurrentPreset (preset.get());
}
