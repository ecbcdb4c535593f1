/*
 * Turns a path named in a layout into a file that stays inside one skin. resolve joins a relative
 * path to the folder, collapses "." and ".." as text, and keeps the result only when it lies below
 * the skin found by skinFolderOf. A folder outside skinsFolder is its own limit.
 */
#include "gui/skin/SkinPaths.h"

#include "core/DataFolders.h"
#include "platform/AppSupportRoots.h"

namespace
{
/** The path with "." and ".." steps taken textually; empty when ".." climbs above the root. */
juce::String normalisedPath (const juce::String& absolutePath)
{
    juce::StringArray kept;
    for (const auto& part : juce::StringArray::fromTokens (absolutePath, "/", ""))
    {
        // Empty parts come from doubled or trailing slashes. For example, "/a//b/./c" keeps a, b
        // and c.
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..")
        {
            // Climbing above the root, as "/a/../.." does, gives an empty string, which resolve
            // turns into no file.
            if (kept.isEmpty())
                return {};
            kept.remove (kept.size() - 1);
            continue;
        }
        kept.add (part);
    }
    // If every part is dropped, the result is "/".
    return "/" + kept.joinIntoString ("/");
}
} // namespace

juce::File SkinPaths::skinsFolder()
{
    return AppSupportRoots::getSystemRoot()
        .getChildFile (DataFolderNames::company)
        .getChildFile (DataFolderNames::product)
        .getChildFile ("GUI");
}

bool SkinPaths::isSkinName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && !name.containsAnyOf ("/\\") &&
           !name.containsChar (0);
}

juce::File SkinPaths::skinFolderOf (const juce::File& folder)
{
    const auto skins = skinsFolder();
    if (!folder.isAChildOf (skins))
        return folder;

    auto skin = folder;
    // This ends because the folder is a child of skins. For example, skins/Dark/layouts/main
    // climbs to skins/Dark.
    while (skin.getParentDirectory() != skins)
        skin = skin.getParentDirectory();
    return skin;
}

juce::File SkinPaths::resolve (const juce::File& folder, const juce::String& path)
{
    // "~" would expand to the home folder; a layout never means it.
    if (path.isEmpty() || path.startsWithChar ('~') || path.containsChar (0))
        return {};

    // An absolute path is taken as it is. It still has to pass the skin check below.
    const auto joined = path.startsWithChar ('/') ? path : folder.getFullPathName() + "/" + path;
    const auto normalised = normalisedPath (joined);
    if (normalised.isEmpty())
        return {};

    const juce::File file (normalised);
    return file.isAChildOf (skinFolderOf (folder)) ? file : juce::File();
}

juce::File SkinPaths::highResolutionVariant (const juce::File& file)
{
    return file.getSiblingFile (file.getFileNameWithoutExtension() + "@2" + file.getFileExtension());
}
