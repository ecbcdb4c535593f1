// Stepping the browser's shown view to the previous or next file of an oscillator slot.
#include "gui/oscillators/OscsTablesBrowserComponent.h"

#include "platform/FileNameMatching.h"

namespace
{
/** The position of file among the entries of contents, or 0 when it is not listed. */
int positionIn (const FolderContentsList& contents, const juce::File& file)
{
    for (int i = contents.getNumFiles(); --i >= 0;)
        if (FileNameMatching::samePath (contents.getFile (i), file))
            return i;
    return 0;
}

bool inside (const juce::File& file, const FolderContentsList& contents)
{
    return contents.getDirectory() != juce::File() &&
           FileNameMatching::isInside (file, contents.getDirectory());
}

/** When the current file is gone, stepping starts from the file last asked for. */
template <typename View>
void repairCurrentFile (View& view)
{
    if ((view.currentFile.exists() && !view.currentFile.isDirectory()) || !view.requestedFile.existsAsFile())
        return;
    view.currentFile = view.requestedFile;
    for (auto* column : view.columns)
        if (inside (view.currentFile, column->contents))
        {
            view.activeColumn = column;
            return;
        }
}
/** The last file of the last column that lists any, or an empty file. */
juce::File lastListedFile (const RyxOscColumnBrowser& view)
{
    for (int k = view.columns.size(); --k >= 0;)
        if (const int m = view.columns[k]->contents.getNumFiles(); m > 0)
            return view.columns[k]->contents.getFile (m - 1);
    return {};
}
} // namespace

void OscsTablesBrowserComponent::stepFile (int slot, int delta)
{
    if (!juce::isPositiveAndBelow (slot, numSlots))
        return;
    if (viewToggleButton.getToggleState())
        stepTreeView (*treeViews[slot], delta);
    else
        stepColumnView (*columnViews[slot], delta);
    announce (slot, viewToggleButton.getToggleState() ? treeViews[slot]->currentFile
                                                      : columnViews[slot]->currentFile);
}

void OscsTablesBrowserComponent::stepTreeView (RyxOscTreeBrowser& view, int delta)
{
    if (delta == 0)
        return;
    repairCurrentFile (view);
    juce::File next;
    if (auto* column = view.activeColumn;
        column != nullptr && view.currentFile.exists() && inside (view.currentFile, column->contents))
    {
        const int n = column->contents.getNumFiles();
        if (n >= 1)
        {
            const int i = positionIn (column->contents, view.currentFile);
            next = column->contents.getFile (((n + delta + i) % n + n) % n);
        }
    }
    if (!view.selectFile (next) && !view.columns.isEmpty())
        view.selectFile (view.columns[0]->contents.getFile (0));
}

void OscsTablesBrowserComponent::stepColumnView (RyxOscColumnBrowser& view, int delta)
{
    if (delta == 0)
        return;
    repairCurrentFile (view);
    juce::File next;
    if (auto* column = view.activeColumn; column != nullptr && view.currentFile.existsAsFile())
    {
        const int n = column->contents.getNumFiles();
        if (inside (view.currentFile, column->contents) && n >= 1)
        {
            const int i = positionIn (column->contents, view.currentFile) + delta;
            if (i >= 0 && i < n)
                next = column->contents.getFile (i);
        }
        if (next == juce::File() || !next.exists())
        {
            // On to the neighbouring column, cyclically: its first file forwards, its last back.
            const int count = view.columns.size();
            const int j = ((view.columns.indexOf (column) + (delta > 0 ? 1 : -1)) % count + count) % count;
            next = juce::File();
            if (auto* neighbour = view.columns[j])
            {
                const int m = neighbour->contents.getNumFiles();
                if (m > 0)
                    next = neighbour->contents.getFile (delta > 0 ? 0 : m - 1);
            }
            // Past an empty column the list wraps at its ends, the same way in both directions:
            // forwards to the very first file (below), back to the very last one.
            if (next == juce::File() && delta < 0)
                next = lastListedFile (view);
        }
    }
    if (!view.selectFile (next, true) && !view.columns.isEmpty())
        view.selectFile (view.columns[0]->contents.getFile (0), true);
}
