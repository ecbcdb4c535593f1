/*
 * Filters files by extension and search text, and broadcasts a change only when setSearchText
 * stores a different text.
 */
#include "gui/oscillators/SimpleFileFilter.h"

SimpleFileFilter::SimpleFileFilter (const juce::String& desc, const juce::String& exts, bool directories)
    : juce::FileFilter (desc), extensions (exts), directoriesSuitable (directories)
{
}

bool SimpleFileFilter::isFileSuitable (const juce::File& file) const
{
    // Extensions are checked first, so the lock is taken only for files of a matching type.
    if (!file.hasFileExtension (extensions))
        return false;
    const auto text = getSearchText();
    // An empty search text lets every matching file pass.
    return text.isEmpty() || file.getFileNameWithoutExtension().containsIgnoreCase (text);
}

void SimpleFileFilter::setSearchText (const juce::String& text)
{
    {
        const juce::ScopedLock sl (lock);
        if (text == searchText)
            return;
        searchText = text;
    }
    // Sent after the lock is released, and never for an unchanged text.
    sendChangeMessage();
}

juce::String SimpleFileFilter::getSearchText() const
{
    const juce::ScopedLock sl (lock);
    return searchText;
}
