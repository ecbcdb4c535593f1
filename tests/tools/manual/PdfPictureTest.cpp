#include "PdfPicture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
/** The document as bytes; offsets in it are the PDF's own byte offsets. */
std::string bytesOf (const juce::MemoryBlock& pdf)
{
    return std::string (static_cast<const char*> (pdf.getData()), pdf.getSize());
}

int numberAt (const std::string& s, size_t at)
{
    return std::stoi (s.substr (at, 12));
}
} // namespace

TEST (PdfPicture, TheImageGoesInLosslesslyOverWhiteAndTheIndexFindsEveryObject)
{
    juce::Image image (juce::Image::ARGB, 3, 2, true);
    image.setPixelAt (0, 0, juce::Colour (0xFF102030));
    image.setPixelAt (1, 0, juce::Colour (0xFFFFFFFF));
    image.setPixelAt (2, 0, juce::Colour (0x00000000)); // transparent: paper white
    image.setPixelAt (0, 1, juce::Colour (0x80000000)); // half black over white
    image.setPixelAt (1, 1, juce::Colour (0xFF00FF00));
    image.setPixelAt (2, 1, juce::Colour (0xFFFF0000));
    const auto pdf = bytesOf (PdfPicture::make (image));

    ASSERT_EQ (pdf.rfind ("%PDF-1.4\n", 0), 0u);
    EXPECT_EQ (pdf.substr (pdf.size() - 6), "%%EOF\n");
    EXPECT_NE (pdf.find ("/MediaBox [0 0 3 2]"), std::string::npos);
    const auto image0 = pdf.find ("/Width 3 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8");
    ASSERT_NE (image0, std::string::npos);

    // The cross-reference table points at each object's first line.
    const auto xref = (size_t) numberAt (pdf, pdf.rfind ("startxref\n") + 10);
    ASSERT_EQ (pdf.substr (xref, 9), "xref\n0 6\n");
    for (int object = 1; object <= 5; ++object)
    {
        const auto entry = xref + 9 + 20 * (size_t) object; // entries are 20 bytes each
        const auto offset = (size_t) numberAt (pdf, entry);
        EXPECT_EQ (pdf.substr (offset, 8), std::to_string (object) + " 0 obj\n") << object;
    }

    // The image stream inflates to the pixels laid over white, row by row from the top.
    const auto lengthAt = pdf.find ("/Length ", image0) + 8;
    const auto data = pdf.find ("stream\n", lengthAt) + 7;
    juce::MemoryInputStream packed (pdf.data() + data, (size_t) numberAt (pdf, lengthAt), false);
    juce::GZIPDecompressorInputStream inflate (packed);
    juce::MemoryBlock rgb;
    inflate.readIntoMemoryBlock (rgb);
    const int expected[] = {0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0x7F, 0x7F, 0x7F, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00};
    ASSERT_EQ (rgb.getSize(), std::size (expected));
    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_NEAR ((int) static_cast<const juce::uint8*> (rgb.getData())[i], expected[i], 1) << i;
}
