/*
 * Checks where the data folders resolve while a TempDataRoots object is in scope, and which
 * folders each lookup creates on disk. The root getters only compute paths. The presets lookup
 * builds the maker and product folders and reuses a presets folder that already exists in other
 * case. The child and folder lookups create every missing parent and give the same path when
 * called again.
 */
#include "core/DataFolders.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

TEST (DataFolders, RootsNeverTouchTheDisk)
{
    TempDataRoots roots;
    EXPECT_EQ (getUserAppSupportRoot(), roots.userRoot());
    EXPECT_EQ (getSystemAppSupportRoot(), roots.systemRoot());
    // Both roots still being absent after the getters ran shows the getters build paths without
    // creating anything.
    EXPECT_FALSE (roots.userRoot().exists());
    EXPECT_FALSE (roots.systemRoot().exists());
}

TEST (DataFolders, PresetsFolderCreatesMakerAndProductButNotPresets)
{
    TempDataRoots roots;
    const auto presets = getPresetsFolder();
    // The path is maker, then product, then Presets, joined under the system root.
    EXPECT_EQ (presets, roots.systemRoot().getChildFile ("Virelo Works/RYX 2/Presets"));
    EXPECT_TRUE (roots.systemRoot().getChildFile ("Virelo Works/RYX 2").isDirectory());
    // Only the parents exist afterwards, and the Presets folder itself is left uncreated.
    EXPECT_FALSE (presets.exists());
}

TEST (DataFolders, PresetsFolderFindsAnExistingFolderInOtherCase)
{
    TempDataRoots roots;
    // Spelled "presets", this folder differs from the expected name only by case, and the lookup
    // must return it rather than a second folder.
    const auto lower = getSystemAppSupportFolder ("Virelo Works", "RYX 2").getChildFile ("presets");
    ASSERT_TRUE (lower.createDirectory());
    EXPECT_EQ (getPresetsFolder(), lower);
}

TEST (DataFolders, ChildrenAreCreatedWithTheirParentsAndOnlyOnce)
{
    TempDataRoots roots;
    // One call creates both "A" and "A/B".
    const auto nested = getUserAppSupportChild ("A/B");
    EXPECT_TRUE (nested.isDirectory());
    EXPECT_TRUE (roots.userRoot().getChildFile ("A").isDirectory());

    const auto first = getSystemAppSupportFolder ("Virelo Works", "RYX 2");
    // The folder already exists from the first call, and the second call must still give the same
    // File.
    const auto second = getSystemAppSupportFolder ("Virelo Works", "RYX 2");
    EXPECT_EQ (first, second);
    EXPECT_EQ (first, roots.systemRoot().getChildFile ("Virelo Works/RYX 2"));
    EXPECT_EQ (getUserAppSupportFolder ("Virelo Works", "RYX 2"),
               roots.userRoot().getChildFile ("Virelo Works/RYX 2"));
}
