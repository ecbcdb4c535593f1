/*
 * Finds files by name while ignoring letter case and compares paths the same way. pathIgnoringCase
 * walks a relative path one element at a time through childIgnoringCase, which returns the exact
 * child when it exists and scans the folder only otherwise.
 */
#include "platform/FileNameMatching.h"

juce::File FileNameMatching::childIgnoringCase (const juce::File& folder, const juce::String& name)
{
    const auto exact = folder.getChildFile (name);
    // When the folder is not a directory, the exact child is returned without a scan.
    if (exact.exists() || !folder.isDirectory())
        return exact;

    // The first match in the order the iterator yields wins.
    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        if (entry.getFile().getFileName().equalsIgnoreCase (name))
            return entry.getFile();

    return exact;
}

juce::File FileNameMatching::pathIgnoringCase (const juce::File& folder, const juce::String& relativePath)
{
    auto result = folder;
    for (const auto& element :
         juce::StringArray::fromTokens (relativePath.replaceCharacter ('\\', '/'), "/", {}))
    {
        if (element.isEmpty() || element == ".")
            continue;
        // ".." climbs to the parent; empty elements and "." leave the path unchanged.
        result = element == ".." ? result.getParentDirectory() : childIgnoringCase (result, element);
    }
    return result;
}

bool FileNameMatching::samePath (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName().equalsIgnoreCase (b.getFullPathName());
}

bool FileNameMatching::isInside (const juce::File& file, const juce::File& folder)
{
    const auto folderPath = folder.getFullPathName();
    if (folderPath.isEmpty())
        return false;
    // A trailing separator keeps "/a/bc" out of "/a/b".
    const auto prefix = folderPath.endsWithChar (juce::File::getSeparatorChar())
                            ? folderPath
                            : folderPath + juce::File::getSeparatorString();
    const auto path = file.getFullPathName();
    // The length test excludes the folder itself; "/A/B/c" is inside "/a/b", but "/a/b/" is not.
    return path.length() > prefix.length() && path.startsWithIgnoreCase (prefix);
}
