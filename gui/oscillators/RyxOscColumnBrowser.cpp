/*
 * Lays out a fixed row of single-folder columns and keeps at most one selected file among them. A
 * column's change report makes it the active column and deselects the others. If that column's
 * file differs from currentFile, the file becomes current and the listeners are told. A filter
 * change only refreshes every column's listing, and selectFile does the same selecting from code,
 * trying the active column first.
 */
#include "gui/oscillators/RyxOscColumnBrowser.h"

#include "gui/oscillators/BrowserMetrics.h"
#include "gui/oscillators/SimpleFileFilter.h"
#include "platform/FileNameMatching.h"

RyxOscColumnBrowser::RyxOscColumnBrowser (SimpleFileFilter* f, juce::TimeSliceThread& t)
    : filter (f), thread (t)
{
    if (filter != nullptr)
        filter->addChangeListener (this);
    for (int i = 0; i < BrowserMetrics::numColumns; ++i)
    {
        auto* column = columns.add (new OneDirListComp (filter, thread));
        addAndMakeVisible (column);
        column->addChangeListener (this);
    }
}

RyxOscColumnBrowser::~RyxOscColumnBrowser()
{
    if (filter != nullptr)
        filter->removeChangeListener (this);
    for (auto* column : columns)
        column->removeChangeListener (this);
    for (int i = columns.size(); --i >= 0;)
        columns.remove (i);
}

void RyxOscColumnBrowser::resized()
{
    using namespace BrowserMetrics;
    if (columns.isEmpty())
        return;
    const float s = scaleOf (*this);
    const int w = getWidth();
    const int left = juce::jmin (scaled (margin, s), w);
    const int height = juce::jmax (0, getHeight() - scaled (bottomStrip, s));
    const int gapWidth = scaled (gap, s);
    const int rows = juce::jmax (1, scaled (rowHeight, s));
    int x = left;
    for (auto* column : columns)
    {
        // Each column gets an equal share, cut to the width left of x; with width 600, margin 10
        // and six columns, the shares are 100 and the last gets 90.
        const int slot = juce::jmin (w / numColumns, juce::jmax (0, w - x));
        // The gap comes off each share's right side; a share narrower than the gap gives a
        // zero-width column.
        column->setBounds (x, 0, juce::jmax (0, slot - gapWidth), height);
        column->list.setRowHeight (rows);
        column->list.getViewport()->setSingleStepSizes (20, rows);
        column->list.updateContent();
        x += slot;
    }
}

void RyxOscColumnBrowser::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == filter)
    {
        for (auto* column : columns)
            column->contents.refresh();
        return;
    }
    // Any source other than the filter clears activeColumn first, so a report from something that
    // is not a column leaves none active and every column deselected.
    activeColumn = nullptr;
    for (auto* column : columns)
    {
        if (column == source)
        {
            activeColumn = column;
            if (column->selectedFile != currentFile)
            {
                currentFile = column->selectedFile;
                sendChangeMessage();
            }
        }
        else
            column->list.deselectAllFiles();
    }
}

bool RyxOscColumnBrowser::selectFile (const juce::File& file, bool notify)
{
    // A file already current returns at once, without being recorded as requested or touching the
    // columns.
    if (FileNameMatching::samePath (file, currentFile))
        return true;
    requestedFile = file;
    const auto holds = [&file] (OneDirListComp* column) {
        const auto& folder = column->contents.getDirectory();
        return folder != juce::File() && FileNameMatching::isInside (file, folder);
    };
    bool found = false;
    if (activeColumn != nullptr && holds (activeColumn))
    {
        activeColumn->showSelected (file, notify);
        found = true;
    }
    for (auto* column : columns)
    {
        // Once one column shows the file, every other column is deselected, so at most one column
        // holds a selection.
        if (found)
        {
            if (column != activeColumn)
                column->list.deselectAllFiles();
        }
        else if (holds (column))
        {
            column->showSelected (file, notify);
            activeColumn = column;
            found = true;
        }
        else
            column->list.deselectAllFiles();
    }
    // The file becomes current even when no column holds it, so asking for it again returns true.
    currentFile = file;
    return found;
}

void RyxOscColumnBrowser::setColumnFolder (int k, const juce::File& folder)
{
    auto* column = columns[k];
    if (column == nullptr)
        return;
    column->contents.setDirectory (folder, false, true);
    // Only the column's selectedFile is set here; its list's selection is not touched.
    if (folder != juce::File() && FileNameMatching::isInside (currentFile, folder))
        column->selectedFile = currentFile;
}
