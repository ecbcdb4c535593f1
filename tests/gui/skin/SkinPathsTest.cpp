/*
 * Checks where skins live, which names count as a skin name, how a layout's paths are resolved
 * without leaving their skin, and how an image's high-resolution name is built. TempDataRoots and
 * SkinTestFolder point the data roots at temporary folders, so each test starts from a fresh skins
 * folder.
 */
#include "gui/skin/SkinPaths.h"
#include "SkinTestFolder.h"
#include "gui/skin/EditorSkin.h"

#include <gtest/gtest.h>

TEST (SkinPaths, SkinsLiveInTheSharedDataFolder)
{
    TempDataRoots roots;
    EXPECT_EQ (SkinPaths::skinsFolder(), roots.systemRoot().getChildFile ("Virelo Works/RYX 2/GUI"));
    // SkinPaths only names the folder; asking EditorSkin for it is what makes it exist.
    EXPECT_FALSE (SkinPaths::skinsFolder().exists());
    EXPECT_TRUE (EditorSkin::getSkinsFolder().isDirectory());
    EXPECT_EQ (EditorSkin::getLayoutFile ("Default"),
               SkinPaths::skinsFolder().getChildFile ("Default/layout.xml"));
}

TEST (SkinPaths, ASkinNameIsOneFolderName)
{
    // A name that merely starts with dots is accepted, while empty names, "." and "..", and
    // anything holding a separator are refused.
    for (const auto* good : {"Default", "My Skin", "skin.v2", "..dots"})
        EXPECT_TRUE (SkinPaths::isSkinName (good)) << good;
    for (const auto* bad : {"", ".", "..", "../..", "a/b", "/etc", "a\\b"})
    {
        EXPECT_FALSE (SkinPaths::isSkinName (bad)) << bad;
        // An invalid skin name yields an empty File rather than a path.
        EXPECT_EQ (EditorSkin::getLayoutFile (bad), juce::File()) << bad;
    }
}

TEST (SkinPaths, PathsOfALayoutStayInsideItsSkin)
{
    SkinTestFolder folder ("Mine");
    const auto skin = folder.skin();
    const auto cmd = skin.getChildFile ("CMD");

    struct Case
    {
        juce::File base;
        const char* path;
        juce::File expected;
    };
    // An empty expected File means resolve refused the path. For example, "../knob.png" from CMD
    // lands back in the skin, but "../../Other/x.png" reaches a sibling skin and is refused.
    const Case cases[] = {
        {skin, "knob.png", skin.getChildFile ("knob.png")},
        {skin, "./Fonts/a.ttf", skin.getChildFile ("Fonts/a.ttf")},
        {skin, "Images/../knob.png", skin.getChildFile ("knob.png")},
        {cmd, "../knob.png", skin.getChildFile ("knob.png")}, // a sub-layout may share the skin's images
        {skin, skin.getChildFile ("knob.png").getFullPathName().toRawUTF8(), skin.getChildFile ("knob.png")},
        {skin, "../Other/knob.png", {}},
        {skin, "../../../../../etc/passwd", {}},
        {skin, "Images/../../Other/x.png", {}},
        {cmd, "../../Other/x.png", {}},
        {skin, "/etc/passwd", {}},
        {skin, "~/secret.png", {}},
        {skin, "", {}},
        {skin, ".", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (SkinPaths::resolve (c.base, c.path), c.expected) << c.path;
}

TEST (SkinPaths, ALayoutOutsideTheSkinsFolderKeepsToItsOwnFolder)
{
    TempDataRoots roots;
    const auto folder = roots.folder().getChildFile ("loose");
    // Outside the skins folder, the base folder itself is the bound.
    EXPECT_EQ (SkinPaths::resolve (folder, "img/a.png"), folder.getChildFile ("img/a.png"));
    EXPECT_EQ (SkinPaths::resolve (folder, "../a.png"), juce::File());
}

TEST (SkinPaths, HighResolutionVariants)
{
    const juce::File base ("/skins/x");
    EXPECT_EQ (SkinPaths::highResolutionVariant (base.getChildFile ("knob.png")),
               base.getChildFile ("knob@2.png"));
    EXPECT_EQ (SkinPaths::highResolutionVariant (base.getChildFile ("a.b.png")),
               base.getChildFile ("a.b@2.png"));
    EXPECT_EQ (SkinPaths::highResolutionVariant (base.getChildFile ("knob")), base.getChildFile ("knob@2"));
}
