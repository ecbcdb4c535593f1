#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <unistd.h>

/** Files and folders that a downloaded pack or a user's own library can hold where a reader
    expects a plain file or folder: each made in place of the file named (its folder created). */
namespace HostileFiles
{
inline bool prepare (const juce::File& file)
{
    file.deleteFile();
    return file.getParentDirectory().createDirectory().wasOk();
}

/** A link to /dev/zero: its size reads 0, and it never ends. */
inline bool linkToDevZero (const juce::File& file)
{
    return prepare (file) && ::symlink ("/dev/zero", file.getFullPathName().toRawUTF8()) == 0;
}

/** A named pipe with no writer: opening it for reading waits for one. */
inline bool fifo (const juce::File& file)
{
    return prepare (file) && ::mkfifo (file.getFullPathName().toRawUTF8(), 0644) == 0;
}

/** A sparse file of the given size, holding nothing but zeros. */
inline bool sparse (const juce::File& file, juce::int64 size)
{
    return prepare (file) && file.create().wasOk() &&
           ::truncate (file.getFullPathName().toRawUTF8(), size) == 0;
}

/** Two links back up to the folder's parent, as a library holding links to its parent does. */
inline bool linksBackUp (const juce::File& folder)
{
    return folder.createDirectory().wasOk() &&
           ::symlink ("..", folder.getChildFile ("a").getFullPathName().toRawUTF8()) == 0 &&
           ::symlink ("..", folder.getChildFile ("b").getFullPathName().toRawUTF8()) == 0;
}

/** A chain of folders depth deep below folder ("d/d/d/..."); the deepest one. */
inline juce::File deepChain (const juce::File& folder, int depth)
{
    auto deepest = folder;
    juce::String relative;
    for (int i = 0; i < depth; ++i)
        relative << (i == 0 ? "d" : "/d");
    deepest = folder.getChildFile (relative);
    return deepest.createDirectory().wasOk() ? deepest : juce::File();
}
} // namespace HostileFiles
