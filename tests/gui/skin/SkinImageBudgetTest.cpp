#include "gui/skin/SkinImageBudget.h"
#include "DamagedImageFiles.h"
#include "SkinTestFolder.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#ifndef RYX_BUILT_SKINS_DIR
#define RYX_BUILT_SKINS_DIR "skin/GUI"
#endif

namespace
{
/** A tiny PNG whose header claims a knob strip of 1024 x 16384 pixels, within the image check. */
juce::MemoryBlock claimedStrip()
{
    return DamagedImageFiles::pngClaiming (DamagedImageFiles::png (4, 4), 1024, 16384);
}

/** A JPEG whose frame header lies past the bytes the budget reads (four comments of 64 kB first). */
juce::MemoryBlock jpegWithItsSizeFarIn()
{
    const auto image = DamagedImageFiles::jpeg (8, 8);
    juce::MemoryBlock data (image.getData(), 2); // SOI
    for (int i = 0; i < 4; ++i)
    {
        data.append (DamagedImageFiles::bytes ({0xff, 0xfe, 0xff, 0xff}).getData(), 4);
        juce::MemoryBlock comment (0xffff - 2, true);
        data.append (comment.getData(), comment.getSize());
    }
    data.append (static_cast<const char*> (image.getData()) + 2, image.getSize() - 2);
    return data;
}
} // namespace

TEST (SkinImageBudget, TheFactorySkinIsFarWithinIt)
{
    const auto total = SkinImageBudget::measure (juce::File (RYX_BUILT_SKINS_DIR).getChildFile ("Default"));
    ASSERT_GT (total.images, 0);
    EXPECT_TRUE (total.fits);
    EXPECT_LT (total.pixels * 2, SkinImageBudget::maxPixels);
    EXPECT_LT (total.files * 10, SkinImageBudget::maxFiles);
    ::testing::Test::RecordProperty ("pixels", std::to_string (total.pixels));
    ::testing::Test::RecordProperty ("images", total.images);
    ::testing::Test::RecordProperty ("files", total.files);
}

TEST (SkinImageBudget, ImagesAreAddedUpFromWhatTheirHeadersClaim)
{
    SkinTestFolder folder;
    const auto skin = folder.skin();
    for (const auto* name : {"Images/a.png", "Images/b.png", "c@2.dat"})
        ASSERT_TRUE (DamagedImageFiles::write (skin.getChildFile (name), claimedStrip()));
    ASSERT_TRUE (DamagedImageFiles::write (skin.getChildFile ("small.jpg"), DamagedImageFiles::jpeg (8, 8)));

    // Nothing that would not be decoded counts, nor does anything that is no file; a link back up
    // is not walked again; none of it hangs.
    ASSERT_TRUE (DamagedImageFiles::write (
        skin.getChildFile ("huge.png"),
        DamagedImageFiles::pngClaiming (DamagedImageFiles::png (4, 4), 60000, 60000)));
    ASSERT_TRUE (DamagedImageFiles::write (
        skin.getChildFile ("anim.gif"),
        DamagedImageFiles::joined (DamagedImageFiles::bytes ({'G', 'I', 'F', '8', '9', 'a', 0, 4, 0, 4}),
                                   juce::MemoryBlock (64, true))));
    ASSERT_TRUE (skin.getChildFile ("layout.xml").replaceWithText ("<skin/>"));
    ASSERT_TRUE (HostileFiles::linkToDevZero (skin.getChildFile ("zero.png")));
    ASSERT_TRUE (HostileFiles::fifo (skin.getChildFile ("pipe.png")));
    ASSERT_TRUE (HostileFiles::linksBackUp (skin.getChildFile ("Images/Loop")));

    const auto strip = juce::int64 (1024) * 16384;
    {
        const HangGuard guard ("a skin holding pipes, devices and links back up", std::chrono::seconds (30));
        const auto total = SkinImageBudget::measure (skin);
        EXPECT_TRUE (total.fits);
        EXPECT_EQ (total.images, 4);
        EXPECT_EQ (total.pixels, 3 * strip + 64);
    }

    // Strips anywhere in the skin up to the budget fit; one more is past it, and so is a JPEG whose
    // size lies too far in to be read, which counts as the largest image there can be.
    auto pixels = 3 * strip + 64;
    for (int i = 0; pixels + strip <= SkinImageBudget::maxPixels; ++i, pixels += strip)
        ASSERT_TRUE (DamagedImageFiles::write (skin.getChildFile ("Arp/strip" + juce::String (i) + ".png"),
                                               claimedStrip()));
    EXPECT_TRUE (SkinImageBudget::fits (skin));
    const auto oneMore = skin.getChildFile ("Arp/one more.png");
    ASSERT_TRUE (DamagedImageFiles::write (oneMore, claimedStrip()));
    EXPECT_FALSE (SkinImageBudget::fits (skin));
    ASSERT_TRUE (oneMore.deleteFile());
    ASSERT_TRUE (DamagedImageFiles::write (skin.getChildFile ("far.jpg"), jpegWithItsSizeFarIn()));
    EXPECT_FALSE (SkinImageBudget::fits (skin));
}

TEST (SkinImageBudget, ASkinOfTooManyFilesIsPastIt)
{
    SkinTestFolder folder;
    const auto images = folder.skin().getChildFile ("Images");
    ASSERT_TRUE (images.createDirectory());
    for (int i = 0; i < SkinImageBudget::maxFiles; ++i)
        ASSERT_TRUE (images.getChildFile (juce::String (i) + ".txt").create());
    EXPECT_TRUE (SkinImageBudget::fits (folder.skin()));
    ASSERT_TRUE (images.getChildFile ("one more.txt").create());
    EXPECT_FALSE (SkinImageBudget::fits (folder.skin()));
}
