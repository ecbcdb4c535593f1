/*
 * Drives a browser of nested folders: two folder lists and an add button on the left, then one
 * SingleTreeColumn per opened folder level. A change report from a list or a column removes the
 * columns after the reporting one. It then opens a column for a chosen folder, or makes a chosen
 * file current and tells the change listeners. selectFile rebuilds the columns from code, keeping
 * those that already lead toward the file and walking the file system one level per column. The
 * arrow keys move the active column, and add and remove folder requests go to this class's own
 * listeners.
 */
#include "gui/oscillators/RyxOscTreeBrowser.h"

#include "core/FolderWalk.h"
#include "gui/oscillators/BrowserMetrics.h"
#include "gui/oscillators/SimpleFileFilter.h"
#include "platform/FileNameMatching.h"

namespace
{
bool holds (const juce::File& folder, const juce::File& file)
{
    return FileNameMatching::isInside (file, folder);
}
} // namespace

RyxOscTreeBrowser::RyxOscTreeBrowser (SimpleFileFilter* f, juce::TimeSliceThread& t) : filter (f), thread (t)
{
    rootFolders.addChangeListener (this);
    userFolders.addChangeListener (this);
    if (filter != nullptr)
        filter->addChangeListener (this);
    // The user list also reports row removal requests, through its own listener interface.
    userFolders.addListener (this);
    addAndMakeVisible (rootFolders);
    addAndMakeVisible (userFolders);
}

RyxOscTreeBrowser::~RyxOscTreeBrowser()
{
    if (filter != nullptr)
        filter->removeChangeListener (this);
    for (auto* column : columns)
        column->removeChangeListener (this);
    userFolders.removeListener (this);
    rootFolders.removeChangeListener (this);
    userFolders.removeChangeListener (this);
    addFolderButton.removeListener (this);
}

void RyxOscTreeBrowser::setRootFolders (const juce::File& factory, const juce::File& user,
                                        const juce::File& dlc)
{
    rootFolders.setFolders ({factory.getFullPathName(), user.getFullPathName(), dlc.getFullPathName()});
}

void RyxOscTreeBrowser::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::ScrollBar::backgroundColourId));
    // A scrollbar-wide strip, narrowed to the column's width, is filled down each column's right
    // edge.
    const int bar = getLookAndFeel().getDefaultScrollbarWidth();
    for (auto* column : columns)
    {
        const int w = juce::jmin (bar, column->getWidth());
        g.fillRect (column->getRight() - w, column->getY(), w, column->getHeight());
    }
}

void RyxOscTreeBrowser::resized()
{
    using namespace BrowserMetrics;
    const float s = scaleOf (*this);
    const int W = getWidth(), H = getHeight();
    const int left = juce::jmin (W, scaled (margin, s));
    const int strip = scaled (bottomStrip, s);
    const int usable = H < strip ? 0 : H - strip;
    const int r = juce::jmax (1, scaled (rowHeight, s));
    const int gapWidth = scaled (gap, s);
    const int c = W / numColumns;

    rootFolders.setRowHeight (r);
    userFolders.setRowHeight (r);
    const int f = juce::jmin (c, W - left);
    const int listWidth = juce::jmax (0, f - gapWidth);
    // The strip stacks the root list (three rows), a one-row gap, the button (one row) and the
    // user list, each cut to what is left; with 300 usable and rows of 20 the button sits at 80
    // and the user list takes 200 from 100.
    const int h1 = juce::jmin (3 * r, usable);
    int rest = usable - h1;
    const int g = juce::jmin (r, rest);
    rest -= g;
    const int b = juce::jmin (r, rest);
    rootFolders.setBounds (left, 0, listWidth, h1);
    addFolderButton.setBounds (left, h1 + g, listWidth, b);
    userFolders.setBounds (left, h1 + g + b, listWidth, rest - b);

    int x = left + f, w = W - left - f;
    for (auto* column : columns)
    {
        // Each column takes an equal share cut to the width remaining, so columns past the right
        // edge get zero width.
        const int cw = juce::jmax (0, juce::jmin (c, w));
        column->setBounds (x, 0, juce::jmax (0, cw - gapWidth), usable);
        column->list.setRowHeight (r);
        w -= cw;
        x += cw;
    }
}

void RyxOscTreeBrowser::addColumn (const juce::File& folder)
{
    auto* column = columns.add (new SingleTreeColumn (filter, thread, folder));
    addAndMakeVisible (column);
    column->addChangeListener (this);
    resized();
    repaint();
}

void RyxOscTreeBrowser::removeColumn (SingleTreeColumn* column)
{
    column->removeChangeListener (this);
    // Cleared before the column is deleted so that activeColumn never refers to a freed column.
    if (activeColumn == column)
        activeColumn = nullptr;
    columns.removeObject (column);
    resized();
    repaint();
}

void RyxOscTreeBrowser::removeColumnsAfter (SingleTreeColumn* column)
{
    // nullptr, or a column not in the array (indexOf gives -1), removes every column; otherwise
    // the columns up to and including column stay.
    const int keep = column == nullptr ? 0 : columns.indexOf (column) + 1;
    while (columns.size() > keep)
        removeColumn (columns.getLast());
}

void RyxOscTreeBrowser::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == filter)
    {
        for (auto* column : columns)
            column->contents.refresh();
        return;
    }
    // For a list or any other source no column stays active, so removeColumnsAfter below clears
    // every column.
    activeColumn = nullptr;
    juce::File chosen;
    if (auto* column = dynamic_cast<SingleTreeColumn*> (source);
        column != nullptr && columns.contains (column))
    {
        chosen = column->selectedFile;
        activeColumn = column;
    }
    else if (source == &rootFolders || source == &userFolders)
    {
        auto& list = *static_cast<TreeViewListBox*> (source);
        chosen = juce::File (list.folderAt (list.selectedRow));
        // An empty row or a path that is no longer a folder returns without touching the columns.
        if (list.folderAt (list.selectedRow).isEmpty() || !chosen.isDirectory())
            return;
        (&list == &rootFolders ? userFolders : rootFolders).deselectAllRows();
    }
    removeColumnsAfter (activeColumn);
    // A chosen folder opens as the new last column, right after the reporting one.
    if (chosen.isDirectory())
    {
        addColumn (chosen);
        return;
    }
    // A chosen entry that is neither folder nor file only leaves the trimmed columns.
    if (chosen.existsAsFile() && !FileNameMatching::samePath (chosen, currentFile))
    {
        currentFile = chosen;
        sendChangeMessage();
    }
}

void RyxOscTreeBrowser::removeFolderRequested (int row)
{
    listeners.call ([this, row] (Listener& l) { l.removeFolderRequested (this, row); });
}

void RyxOscTreeBrowser::buttonClicked (juce::Button* button)
{
    if (button == &addFolderButton)
        listeners.call ([this] (Listener& l) { l.addFolderRequested (this); });
}

int RyxOscTreeBrowser::openFolderHolding (TreeViewListBox& folders, const juce::File& file)
{
    // Rows are tried from the top, so the first listed folder holding the file opens.
    for (int row = 0; row < folders.folders.size(); ++row)
    {
        const juce::File folder (folders.folderAt (row));
        if (folders.folderAt (row).isNotEmpty() && holds (folder, file))
        {
            folders.selectQuietly (row);
            folders.scrollToEnsureRowIsOnscreen (row);
            addColumn (folder);
            return row;
        }
    }
    return -1;
}

bool RyxOscTreeBrowser::selectFile (const juce::File& file)
{
    if (FileNameMatching::samePath (file, currentFile))
        return true;
    requestedFile = file;
    // An empty file only clears the deepest column's selection; the columns stay open.
    if (file == juce::File())
    {
        if (auto* last = columns.getLast())
            last->list.deselectAllFiles();
        currentFile = file;
        return true;
    }
    if (!columns.isEmpty() && holds (columns[0]->getFolder(), file))
    {
        activeColumn = columns[0];
        // Keeps the leading columns whose folders hold the file: with columns R, R/a, R/a/c and
        // file R/a/b/x.wav, R/a becomes active and R/a/c is removed.
        for (int i = 1; i < columns.size() && holds (columns[i]->getFolder(), file); ++i)
            activeColumn = columns[i];
        removeColumnsAfter (activeColumn);
    }
    else
    {
        activeColumn = nullptr;
        removeColumnsAfter (nullptr);
        rootFolders.selectQuietly (-1);
        userFolders.selectQuietly (-1);
        if (openFolderHolding (rootFolders, file) < 0)
        {
            // An added folder opens its column only; the file is not looked for inside it.
            openFolderHolding (userFolders, file);
            currentFile = file;
            return false;
        }
    }
    // Every path to here leaves at least one column open, which descendTo needs for
    // columns.getLast().
    return descendTo (file);
}

bool RyxOscTreeBrowser::descendTo (const juce::File& file)
{
    // Set before any check, so a file that cannot be reached still counts as current for the next
    // selectFile.
    currentFile = file;
    if (!file.existsAsFile())
        return false;
    // With column R and file R/a/b/x.wav, the first pass opens R/a, the second R/a/b, and the
    // third selects x.wav there.
    for (int depth = 0; depth < maxDescent; ++depth)
    {
        auto* last = columns.getLast();
        if (FileNameMatching::samePath (file.getParentDirectory(), last->getFolder()))
        {
            last->selectFile (file);
            // The arrows step from here.
            activeColumn = last;
            return true;
        }
        juce::File next;
        // The callback returns true until a subfolder holding file is found, then false, leaving
        // that subfolder in next.
        FolderWalk::walk (last->getFolder(), false, FolderWalk::Find::folders,
                          [&] (const FolderWalk::Entry& entry) {
                              if (holds (entry.file, file))
                                  next = entry.file;
                              return next == juce::File();
                          });
        // A folder on the way that cannot be read, or that the file system names otherwise,
        // ends the descent where it is.
        if (next == juce::File())
            return false;
        // Selected in the current last column before its own column is appended, so the path shows
        // one selection per level.
        last->selectFile (next);
        addColumn (next);
    }
    return false;
}

bool RyxOscTreeBrowser::keyPressed (const juce::KeyPress& key)
{
    // Both arrows return true even when nothing moves, so they are never passed on.
    if (key == juce::KeyPress::leftKey)
    {
        if (columns.isEmpty())
            return true;
        // Columns opened past the active one are removed before stepping back.
        if (columns.getLast() != activeColumn)
            removeColumnsAfter (activeColumn);
        if (columns.isEmpty())
        {
            rootFolders.grabKeyboardFocus();
            return true;
        }
        auto* last = columns.getLast();
        // The last column's selection is cleared, and focus and activeColumn move one column back,
        // or to the root list from the first column.
        last->selectFile (juce::File());
        if (columns.size() >= 2)
        {
            activeColumn = columns[columns.size() - 2];
            activeColumn->list.grabKeyboardFocus();
        }
        else
            rootFolders.grabKeyboardFocus();
        return true;
    }
    if (key == juce::KeyPress::rightKey)
    {
        auto* last = columns.getLast();
        if (last == nullptr)
            return true;
        // A deepest column with no selection but with files gets its first row selected on entry.
        if (last->list.getNumSelectedFiles() == 0 && last->contents.getNumFiles() > 0)
            last->list.selectRow (0);
        last->list.grabKeyboardFocus();
        activeColumn = last;
        return true;
    }
    // Other keys are left to the parent.
    return false;
}
