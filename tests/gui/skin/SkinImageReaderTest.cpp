#include "gui/skin/SkinImageReader.h"
#include "DamagedImageFiles.h"
#include "gui/skin/SkinImageCheck.h"
#include "support/HangGuard.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>

#include <vector>

namespace
{
/** A 5 x 3 picture through libpng's own writer, in a layout the framework's writer never makes:
    grey, palettes, 16 bits. Every pixel differs; the alpha runs from 0 to 255. */
juce::MemoryBlock libpngFile (png_uint_32 format)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 5;
    image.height = 3;
    image.format = format;
    const auto colourMapped = (format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    const auto linear = (format & PNG_FORMAT_FLAG_LINEAR) != 0;
    const auto channels = (size_t) PNG_IMAGE_SAMPLE_CHANNELS (format);
    const auto pixels = (size_t) (image.width * image.height);

    std::vector<png_uint_16> wide;
    std::vector<png_byte> narrow, colourMap;
    for (size_t i = 0; i < pixels * channels; ++i)
    {
        const auto value = (int) ((i * 37 + 11) % 256);
        wide.push_back ((png_uint_16) (value * 257));
        narrow.push_back ((png_byte) value);
    }
    if (colourMapped)
    {
        image.colormap_entries = (png_uint_32) pixels;
        colourMap = narrow;
        narrow.clear();
        for (size_t i = 0; i < pixels; ++i)
            narrow.push_back ((png_byte) i);
    }
    const void* buffer = linear ? (const void*) wide.data() : (const void*) narrow.data();
    const void* map = colourMapped ? colourMap.data() : nullptr;

    png_alloc_size_t size = 0;
    png_image_write_to_memory (&image, nullptr, &size, 0, buffer, 0, map);
    juce::MemoryBlock file (size);
    EXPECT_NE (png_image_write_to_memory (&image, file.getData(), &size, 0, buffer, 0, map), 0);
    file.setSize (size);
    return file;
}

/** A grey 8 x 8 progressive JPEG of the given number of DC scans, each one bit of Huffman code. */
juce::MemoryBlock progressiveJpeg (int scans)
{
    using DamagedImageFiles::bytes, DamagedImageFiles::joined;
    auto file = bytes ({0xff, 0xd8, 0xff, 0xdb, 0x00, 0x43, 0x00});
    for (int i = 0; i < 64; ++i)
        file.append ("\x01", 1);
    file =
        joined (file, bytes ({0xff, 0xc2, 0x00, 0x0b, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, 0x00}));
    file = joined (file, bytes ({0xff, 0xc4, 0x00, 0x14, 0x00, 0x01, 0, 0, 0, 0, 0,
                                 0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0x00}));
    for (int i = 0; i < scans; ++i)
        file = joined (file, bytes ({0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x7f}));
    return joined (file, bytes ({0xff, 0xd9}));
}

/** The JPEG with its scan asking for Huffman tables it never defined. */
juce::MemoryBlock withUndefinedTables (juce::MemoryBlock jpeg)
{
    auto* data = static_cast<juce::uint8*> (jpeg.getData());
    for (size_t i = 0; i + 6 < jpeg.getSize(); ++i)
        if (data[i] == 0xff && data[i + 1] == 0xda)
        {
            data[i + 6] = 0x33;
            break;
        }
    return jpeg;
}

juce::MemoryBlock withByteFlipped (juce::MemoryBlock data, size_t at)
{
    static_cast<juce::uint8*> (data.getData())[at] ^= 0xff;
    return data;
}

/** A 64 x 48 PNG of random pixels: its compressed data fills most of the file. */
juce::MemoryBlock noisyPng()
{
    juce::Image image (juce::Image::ARGB, 64, 48, true);
    juce::Random random (7);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::Image decode (const juce::MemoryBlock& data)
{
    return SkinImageReader::decode (data.getData(), data.getSize());
}

/** How many times the decoding of a sound picture of a million pixels a damaged file may take. */
constexpr double decodeCostFactor = 4.0;
} // namespace

TEST (SkinImageReader, DecodesEveryLayoutAsTheFrameworksReaderDoes)
{
    const struct
    {
        const char* what;
        juce::MemoryBlock file;
    } cases[] = {
        {"ARGB, half transparent", DamagedImageFiles::png (4, 3, juce::Colour (0x80ff8020))},
        {"RGB", DamagedImageFiles::png (4, 3, juce::Colours::teal, false)},
        {"grey", libpngFile (PNG_FORMAT_GRAY)},
        {"grey and alpha", libpngFile (PNG_FORMAT_GA)},
        {"RGBA", libpngFile (PNG_FORMAT_RGBA)},
        {"palette", libpngFile (PNG_FORMAT_RGB_COLORMAP)},
        {"palette with alpha", libpngFile (PNG_FORMAT_RGBA_COLORMAP)},
        {"16 bits", libpngFile (PNG_FORMAT_LINEAR_RGB_ALPHA)},
        {"JPEG", DamagedImageFiles::jpeg (9, 7, juce::Colours::orange)},
    };
    for (const auto& c : cases)
    {
        const auto ours = decode (c.file);
        const auto theirs = juce::ImageFileFormat::loadFrom (c.file.getData(), c.file.getSize());
        ASSERT_TRUE (theirs.isValid()) << c.what;
        ASSERT_TRUE (ours.isValid()) << c.what;
        EXPECT_EQ (ours.getFormat(), theirs.getFormat()) << c.what;
        ASSERT_EQ (ours.getBounds(), theirs.getBounds()) << c.what;
        EXPECT_EQ (ours.getProperties()->getWithDefault ("originalImageHadAlpha", -1),
                   theirs.getProperties()->getWithDefault ("originalImageHadAlpha", -2))
            << c.what;
        int differing = 0;
        for (int y = 0; y < ours.getHeight(); ++y)
            for (int x = 0; x < ours.getWidth(); ++x)
                differing += ours.getPixelAt (x, y) != theirs.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << c.what;
    }
    // The picture itself, not only agreement.
    EXPECT_EQ (decode (DamagedImageFiles::png (2, 2, juce::Colour (0xffff8020))).getPixelAt (1, 1),
               juce::Colour (0xffff8020));
    EXPECT_EQ (decode (progressiveJpeg (5)).getPixelAt (7, 7), juce::Colour (0xff808080));
}

TEST (SkinImageReader, ADamagedOrOversizedFileGivesANullImageQuickly)
{
    using DamagedImageFiles::cut;
    const auto png = DamagedImageFiles::png (64, 48, juce::Colours::orange);
    const auto noisy = noisyPng();
    const auto jpeg = DamagedImageFiles::jpeg (64, 48);
    const auto iendSize = (size_t) 12;

    const struct
    {
        const char* what;
        juce::MemoryBlock file;
        bool decodes;
    } cases[] = {
        {"PNG", noisy, true},
        {"PNG cut after its header", cut (noisy, 41), false},
        {"PNG cut in half", cut (noisy, noisy.getSize() / 2), false},
        {"PNG cut inside its last data", cut (noisy, noisy.getSize() - iendSize - 8), false},
        {"PNG whose pixels are all there, its end marker cut", cut (noisy, noisy.getSize() - iendSize), true},
        {"PNG with a damaged data byte", withByteFlipped (noisy, noisy.getSize() / 2), false},
        {"PNG claiming 60000 x 60000", DamagedImageFiles::pngClaiming (png, 60000, 60000), false},
        {"PNG claiming more pixels than it holds", DamagedImageFiles::pngClaiming (png, 4000, 4000), false},
        {"JPEG", jpeg, true},
        {"JPEG cut in half", cut (jpeg, jpeg.getSize() / 2), false},
        {"JPEG claiming 60000 x 60000", DamagedImageFiles::jpegClaiming (jpeg, 60000, 60000), false},
        {"JPEG claiming 20000 x 20000", DamagedImageFiles::jpegClaiming (jpeg, 20000, 20000), false},
        {"JPEG claiming more pixels than it holds", DamagedImageFiles::jpegClaiming (jpeg, 4000, 4000),
         false},
        {"JPEG asking for tables it lacks", withUndefinedTables (jpeg), false},
        {"JPEG of a few scans", progressiveJpeg (5), true},
        {"JPEG of hundreds of scans", progressiveJpeg (300), false},
        {"GIF", DamagedImageFiles::bytes ({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}), false},
    };
    const HangGuard guard ("decoding damaged images", std::chrono::seconds (30));

    // The control: a sound picture of a million pixels, decoded here and now. No file here costs
    // more than a few times that; one decoded at the size it claims costs hundreds of times as
    // much (the check lets through 16 million pixels at most).
    const auto control = DamagedImageFiles::png (1024, 1024);
    const auto controlStart = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (decode (control).isValid());
    const auto controlMs = juce::Time::getMillisecondCounterHiRes() - controlStart;

    for (const auto& c : cases)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        EXPECT_EQ (decode (c.file).isValid(), c.decodes) << c.what;
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, decodeCostFactor * controlMs)
            << c.what << "; a sound picture of a million pixels took " << controlMs << " ms";
    }
}

TEST (SkinImageReader, AFileThatGaveNoPictureIsNotReadAgainUntilItIsWrittenAgain)
{
    // Every control that shows a damaged skin's knob asks for it: reading it each time made the
    // editor take seconds to open. Here the file is mended in place and given back its size and
    // time, which no writer does: still taken for the damaged file, it is not read again.
    const TempDataRoots roots;
    const auto file = roots.folder().getChildFile ("knob.png");
    const auto whole = noisyPng();
    ASSERT_TRUE (DamagedImageFiles::write (file, withByteFlipped (whole, whole.getSize() / 2)));
    EXPECT_FALSE (SkinImageReader::getFromFile (file).isValid());

    const auto pathName = file.getFullPathName();
    const auto* path = pathName.toRawUTF8();
    struct stat damaged = {};
    ASSERT_EQ (::stat (path, &damaged), 0);
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.setPosition (0));
        ASSERT_TRUE (out.write (whole.getData(), whole.getSize()));
    }
    const timespec times[] = {damaged.st_atim, damaged.st_mtim};
    ASSERT_EQ (::utimensat (AT_FDCWD, path, times, 0), 0);
    EXPECT_FALSE (SkinImageReader::getFromFile (file).isValid()) << "read again";

    // Written again: its time alone tells.
    const timespec later[] = {damaged.st_atim, {damaged.st_mtim.tv_sec + 1, damaged.st_mtim.tv_nsec}};
    ASSERT_EQ (::utimensat (AT_FDCWD, path, later, 0), 0);
    EXPECT_TRUE (SkinImageReader::getFromFile (file).isValid());
    juce::ImageCache::releaseUnusedImages();
}

TEST (SkinImageReader, FilesAreCachedWhereTheFrameworksGetFromFileLooks)
{
    const TempDataRoots roots;
    const auto file = roots.folder().getChildFile ("knob.png");
    ASSERT_TRUE (DamagedImageFiles::write (file, DamagedImageFiles::png (6, 5)));

    const auto image = SkinImageReader::getFromFile (file);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (SkinImageReader::getFromFile (file), image); // the same pixels, decoded once
    EXPECT_EQ (juce::ImageCache::getFromFile (file), image);

    // A refused file is not kept in the cache, and once mended it is read again.
    const auto cutFile = roots.folder().getChildFile ("cut.png");
    ASSERT_TRUE (
        DamagedImageFiles::write (cutFile, DamagedImageFiles::cut (DamagedImageFiles::png (6, 5), 40)));
    EXPECT_FALSE (SkinImageReader::getFromFile (cutFile).isValid());
    EXPECT_FALSE (SkinImageReader::getFromFile (cutFile).isValid());
    EXPECT_FALSE (juce::ImageCache::getFromHashCode (cutFile.hashCode64()).isValid());
    ASSERT_TRUE (DamagedImageFiles::write (cutFile, DamagedImageFiles::png (6, 5)));
    EXPECT_TRUE (SkinImageReader::getFromFile (cutFile).isValid());
    {
        // Changed in place to a cut file again, then mended in place: each state is seen.
        juce::FileOutputStream out (cutFile);
        ASSERT_TRUE (out.setPosition (0) && out.truncate().wasOk());
        const auto cut = DamagedImageFiles::cut (DamagedImageFiles::png (7, 5), 40);
        out.write (cut.getData(), cut.getSize());
    }
    juce::ImageCache::releaseUnusedImages();
    EXPECT_FALSE (SkinImageReader::getFromFile (cutFile).isValid());
    {
        juce::FileOutputStream out (cutFile);
        ASSERT_TRUE (out.setPosition (0) && out.truncate().wasOk());
        const auto whole = DamagedImageFiles::png (7, 5);
        out.write (whole.getData(), whole.getSize());
    }
    EXPECT_TRUE (SkinImageReader::getFromFile (cutFile).isValid());

    // A file larger than any skin image is not read, whatever its first bytes say.
    const auto large = roots.folder().getChildFile ("large.png");
    ASSERT_TRUE (DamagedImageFiles::write (large, DamagedImageFiles::png (6, 5)));
    {
        juce::FileOutputStream out (large);
        ASSERT_TRUE (out.setPosition (SkinImageCheck::maxFileBytes));
        out.writeByte (0);
    }
    EXPECT_FALSE (SkinImageReader::getFromFile (large).isValid());
    EXPECT_FALSE (SkinImageReader::getFromFile (roots.folder().getChildFile ("missing.png")).isValid());

    // Built-in images are cached by their address, as the framework caches them.
    const auto builtIn = DamagedImageFiles::png (3, 3);
    const auto fromMemory = SkinImageReader::getFromMemory (builtIn.getData(), (int) builtIn.getSize());
    ASSERT_TRUE (fromMemory.isValid());
    EXPECT_EQ (juce::ImageCache::getFromMemory (builtIn.getData(), (int) builtIn.getSize()), fromMemory);

    juce::ImageCache::releaseUnusedImages();
}
