/*
 * Shows a list of folder paths and serves as its own list model, so the row count, painting and
 * clicks all read the folders array. Selections the user makes reach the change listeners, one
 * message per real change. selectQuietly presets selectedRow, so the same row coming back through
 * selectedRowsChanged is dropped. In the added-folders mode a right-click offers removal, which
 * goes to Listener objects rather than to the change listeners.
 */
#include "gui/oscillators/TreeViewListBox.h"

#include "gui/oscillators/BrowserMetrics.h"
#include "gui/widgets/PopupMenuLauncher.h"
#include "gui/widgets/RyxLookColourDefaults.h"

TreeViewListBox::TreeViewListBox (bool parentName) : juce::ListBox ({}, nullptr), showsParentName (parentName)
{
    setModel (this);
}

void TreeViewListBox::setFolders (const juce::StringArray& paths)
{
    folders = paths;
    // Rows are re-read here only while the list is visible.
    if (isVisible())
        updateContent();
}

void TreeViewListBox::selectQuietly (int row)
{
    // Stored before selecting, so when selectedRowsChanged receives this row it matches and sends
    // nothing.
    selectedRow = row;
    if (row < 0)
        deselectAllRows();
    else
        selectRow (row);
}

void TreeViewListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    const float s = BrowserMetrics::scaleOf (*this);
    // At scale 1 this leaves an 8-pixel strip at the right unpainted: width 200 gives w 192.
    const int w = juce::jmax (0, width - BrowserMetrics::scaled (8.0f, s));
    if (row % 2 != 0)
    {
        g.setColour (juce::Colour (0x08ffffff));
        g.fillRect (0, 0, w, height);
    }
    if (isSelected)
    {
        g.setColour (findColour (RyxLookColourDefaults::fileRowSelectedBackgroundColourId));
        g.fillRect (0, 0, w, height);
    }
    const auto colour = findColour (isSelected ? RyxLookColourDefaults::fileRowSelectedTextColourId
                                               : RyxLookColourDefaults::fileRowTextColourId);
    g.setColour (colour);
    if (auto* look = dynamic_cast<RyxLookAndFeel*> (&getLookAndFeel()))
        g.setFont (look->presetsBrowsersFont);

    juce::String text;
    if (juce::isPositiveAndBelow (row, folders.size()))
    {
        const juce::File folder (folders[row]);
        text = (showsParentName ? folder.getParentDirectory() : folder).getFileNameWithoutExtension();
    }
    // The arrow takes a square of side min(height, w) at the right and the text the rest after a
    // 4-pixel inset: height 20 and w 192 give text width 168 and an arrow box at x 172, reduced by
    // 6 on each side to 8 by 8.
    const int a = juce::jmin (height, w);
    g.drawText (text, 4, 0, juce::jmax (w - a - 4, 0), height, juce::Justification::centredLeft, true);

    juce::Path arrow;
    arrow.addTriangle (0.0f, 1.0f, 0.5f, 0.5f, 0.0f, 0.0f);
    const auto box = juce::Rectangle<float> ((float) (w - a), 0.0f, (float) a, (float) height).reduced (6.0f);
    if (!box.isEmpty())
        g.fillPath (arrow, arrow.getTransformToScaleToFit (box, true, juce::Justification::centredRight));
}

void TreeViewListBox::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown() || showsParentName)
        return;
    juce::PopupMenu menu;
    menu.addItem (1, "Remove Folder");
    // The menu result arrives later, so the callback checks through a SafePointer that the list
    // still exists and uses the row captured at the click.
    PopupMenuLauncher::show (
        menu,
        juce::PopupMenu::Options()
            .withItemThatMustBeVisible (1)
            .withMinimumWidth (100)
            .withMaximumNumColumns (1)
            .withStandardItemHeight (12),
        *this, [safe = juce::Component::SafePointer<TreeViewListBox> (this), row] (int result) {
            if (safe != nullptr && result == 1)
                safe->listeners.call ([row] (Listener& l) { l.removeFolderRequested (row); });
        });
}

void TreeViewListBox::selectedRowsChanged (int row)
{
    // Only a real change is broadcast.
    if (row == selectedRow)
        return;
    selectedRow = row;
    sendChangeMessage();
}
