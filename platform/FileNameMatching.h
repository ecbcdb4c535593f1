#pragma once

#include <juce_core/juce_core.h>

/** File-name lookups that ignore letter case, for the places where stored names must find
    their files on a case-sensitive file system as they would on a case-insensitive one. */
class FileNameMatching
{
public:
    /** The child of folder named name: the exact match when it exists, else the first entry
        whose name equals name ignoring case, else the exact (non-existing) child. */
    static juce::File childIgnoringCase (const juce::File& folder, const juce::String& name);

    /** Resolves a relative path one element at a time with childIgnoringCase. */
    static juce::File pathIgnoringCase (const juce::File& folder, const juce::String& relativePath);

    /** Two files are the same when their full paths are equal ignoring letter case. */
    static bool samePath (const juce::File& a, const juce::File& b);

    /** Whether file lies inside folder at any depth, paths compared ignoring case (the folder
        itself is not inside itself). */
    static bool isInside (const juce::File& file, const juce::File& folder);

private:
    FileNameMatching() = delete;
};
