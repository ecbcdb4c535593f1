/*
 * Checks that SkinImageCheck::read finds a format and the claimed width and height from the first
 * bytes of a buffer. It also checks that isDecodable then judges from that header alone. Each
 * table case runs through both calls: well-formed files, files cut short, files whose headers
 * claim other sizes, and data that is not an image. The limit cases come in pairs, one at the
 * limit and one just past it.
 */
#include "gui/skin/SkinImageCheck.h"
#include "DamagedImageFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Wraps the characters of a C string without its terminator.
juce::MemoryBlock text (const char* s)
{
    return {s, strlen (s)};
}

// Overwrites the four bytes after the 8-byte PNG signature and the first chunk's 4-byte length.
// These are the first chunk's type, so the file no longer starts with IHDR. The block is taken by
// value, so the shared png stays intact.
juce::MemoryBlock withChunkType (juce::MemoryBlock png, const char* type)
{
    std::memcpy (static_cast<char*> (png.getData()) + 12, type, 4);
    return png;
}
} // namespace

TEST (SkinImageCheck, KnowsTheFormatAndSizeFromTheBytesAndRefusesWhatIsTooLarge)
{
    using DamagedImageFiles::bytes, DamagedImageFiles::cut, DamagedImageFiles::jpegClaiming,
        DamagedImageFiles::joined, DamagedImageFiles::pngClaiming;
    using Format = SkinImageCheck::Format;
    // Small, sound files from the helper. The claiming and cut variants in the table are built
    // from these.
    const auto png = DamagedImageFiles::png (3, 2);
    const auto jpeg = DamagedImageFiles::jpeg (5, 4);
    // A bare frame segment that the JPEG cases place after other segments. Cut to 8 bytes, it ends
    // inside itself.
    const auto frame = bytes ({0xff, 0xc0, 0x00, 0x0b, 0x08, 0x00, 0x05, 0x00, 0x06, 0x01, 0x01, 0x11, 0x00});

    // The expected width and height are what the header claims even when the file is refused, as
    // for 60000 x 60000. When no size can be read, as in cut files, they are 0 x 0.
    struct Case
    {
        const char* what;
        juce::MemoryBlock data;
        Format format;
        int width, height;
        bool decodable;
    };
    // clang-format off
    const Case cases[] = {
        { "PNG", png, Format::png, 3, 2, true },
        { "PNG signature alone", cut (png, 8), Format::png, 0, 0, false },
        { "PNG cut inside IHDR", cut (png, 20), Format::png, 0, 0, false },
        { "PNG starting with another chunk", withChunkType (png, "IDAT"), Format::png, 0, 0, false },
        { "PNG 0 wide", pngClaiming (png, 0, 5), Format::png, 0, 5, false },
        { "PNG 60000 x 60000", pngClaiming (png, 60000, 60000), Format::png, 60000, 60000, false },
        { "PNG wider than the format", pngClaiming (png, 0x80000000u, 1), Format::png, 0, 0, false },
        { "PNG like our tallest strip", pngClaiming (png, 40, 34496), Format::png, 40, 34496, true },
        { "PNG at the longest side", pngClaiming (png, 1, 65536), Format::png, 1, 65536, true },
        { "PNG past the longest side", pngClaiming (png, 1, 65537), Format::png, 1, 65537, false },
        { "PNG at the most pixels", pngClaiming (png, 4096, 4096), Format::png, 4096, 4096, true },
        { "PNG past the most pixels", pngClaiming (png, 4097, 4096), Format::png, 4097, 4096, false },
        { "JPEG", jpeg, Format::jpeg, 5, 4, true },
        { "JPEG 60000 x 60000", jpegClaiming (jpeg, 60000, 60000), Format::jpeg, 60000, 60000, false },
        { "JPEG 20000 x 20000", jpegClaiming (jpeg, 20000, 20000), Format::jpeg, 20000, 20000, false },
        { "JPEG 0 high", jpegClaiming (jpeg, 5, 0), Format::jpeg, 5, 0, false },
        { "JPEG cut before its frame", cut (jpeg, 20), Format::jpeg, 0, 0, false },
        { "JPEG frame cut short", joined (bytes ({0xff, 0xd8}), cut (frame, 8)), Format::jpeg, 0, 0, false },
        { "JPEG segment past the end", bytes ({0xff, 0xd8, 0xff, 0xe0, 0xff, 0xff, 0x00}),
          Format::jpeg, 0, 0, false },
        { "JPEG segment of length 0", joined (bytes ({0xff, 0xd8, 0xff, 0xe0, 0x00, 0x00}), frame),
          Format::jpeg, 0, 0, false },
        { "JPEG scan before a frame", joined (bytes ({0xff, 0xd8, 0xff, 0xda, 0x00, 0x02}), frame),
          Format::jpeg, 0, 0, false },
        { "JPEG tables, fill bytes and a restart before the frame",
          joined (bytes ({0xff, 0xd8, 0xff, 0xc4, 0x00, 0x03, 0x00, 0xff, 0xff, 0xd0}), frame),
          Format::jpeg, 6, 5, true },
        { "progressive JPEG",
          bytes ({0xff, 0xd8, 0xff, 0xc2, 0x00, 0x0b, 0x08, 0x00, 0x10, 0x00, 0x20, 0x01, 0x01, 0x11, 0x00}),
          Format::jpeg, 32, 16, true },
        { "GIF", joined (text ("GIF89a"), bytes ({0x0a, 0x00, 0x05, 0x00})), Format::gif, 10, 5, false },
        { "PNG in letters only", text ("xPNG\r\n\x1a\n0000IHDR"), Format::unknown, 0, 0, false },
        { "text", text ("not an image"), Format::unknown, 0, 0, false },
        { "nothing", {}, Format::unknown, 0, 0, false },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // read gets only a pointer and a byte count. An empty block gives size 0, which must read
        // as unknown.
        const auto header = SkinImageCheck::read (c.data.getData(), c.data.getSize());
        EXPECT_EQ (header.format, c.format) << c.what;
        EXPECT_EQ (header.width, c.width) << c.what;
        EXPECT_EQ (header.height, c.height) << c.what;
        // isDecodable sees only the parsed header, so a GIF with a readable size is still refused.
        EXPECT_EQ (SkinImageCheck::isDecodable (header), c.decodable) << c.what;
    }
    // A null pointer with a non-zero size must give unknown and not be read from.
    EXPECT_EQ (SkinImageCheck::read (nullptr, 100).format, Format::unknown);
}
