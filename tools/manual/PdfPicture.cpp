/*
 * Wraps an image in a one-page PDF 1.4. compressedRgb lays the pixels over white and deflates
 * them. make writes five numbered objects (catalog, page tree, page, image, content stream) and
 * then a cross-reference table of their byte offsets, and write saves the result. Object numbers
 * follow the order of the object and stream calls, so the fixed references such as "2 0 R" and "4
 * 0 R" hold only while the calls keep this order.
 */
#include "PdfPicture.h"

namespace
{
/** The pixels as rows of RGB bytes, top row first, over white; zlib-compressed. */
juce::MemoryBlock compressedRgb (const juce::Image& image)
{
    juce::MemoryOutputStream packed;
    {
        juce::GZIPCompressorOutputStream zlib (packed, 9); // zlib framing, as FlateDecode reads
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        // One row buffer of 3 bytes per pixel is reused: 2400 bytes for an 800-pixel-wide image.
        juce::HeapBlock<juce::uint8> row ((size_t) image.getWidth() * 3);
        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                // The pixel's alpha is blended over white, so a fully transparent pixel becomes
                // white and an opaque one keeps its colour.
                const auto c = juce::Colours::white.overlaidWith (pixels.getPixelColour (x, y));
                row[(size_t) x * 3] = c.getRed();
                row[(size_t) x * 3 + 1] = c.getGreen();
                row[(size_t) x * 3 + 2] = c.getBlue();
            }
            zlib.write (row.get(), (size_t) image.getWidth() * 3);
        }
    }
    // The compressor's scope has closed by here, so its last bytes are already flushed into
    // packed.
    return packed.getMemoryBlock();
}
} // namespace

juce::MemoryBlock PdfPicture::make (const juce::Image& image)
{
    const int w = image.getWidth(), h = image.getHeight();
    const auto pixels = compressedRgb (image);
    // cm scales the unit square that an image fills to w by h points, one point per pixel.
    const juce::String drawing = "q " + juce::String (w) + " 0 0 " + juce::String (h) + " 0 0 cm /Im0 Do Q";

    juce::MemoryOutputStream out;
    juce::Array<juce::int64> offsets;
    auto object = [&] (const juce::String& body) {
        // After the add, the count of offsets is the new object's 1-based number.
        offsets.add (out.getPosition());
        out << juce::String (offsets.size()) << " 0 obj\n" << body << "\nendobj\n";
    };
    auto stream = [&] (const juce::String& dictionary, const void* data, size_t size) {
        offsets.add (out.getPosition());
        out << juce::String (offsets.size()) << " 0 obj\n"
            << "<< " << dictionary << " /Length " << juce::String ((juce::int64) size) << " >>\nstream\n";
        out.write (data, size);
        out << "\nendstream\nendobj\n";
    };

    // Each object starts on a line of its own and every stream gives its length directly: simple
    // readers walk the file line by line.
    out << "%PDF-1.4\n";
    object ("<< /Type /Catalog /Pages 2 0 R >>");
    object ("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + juce::String (w) + " " + juce::String (h) +
            "] /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>");
    stream ("/Type /XObject /Subtype /Image /Width " + juce::String (w) + " /Height " + juce::String (h) +
                " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
            pixels.getData(), pixels.getSize());
    stream ({}, drawing.toRawUTF8(), drawing.getNumBytesAsUTF8());

    const auto xref = out.getPosition();
    // Entry 0 is the free-list head, hence a Size of count + 1; each entry is exactly 20 bytes,
    // with offsets padded to ten digits.
    out << "xref\n0 " << juce::String (offsets.size() + 1) << "\n0000000000 65535 f \n";
    for (const auto offset : offsets)
        out << juce::String (offset).paddedLeft ('0', 10) << " 00000 n \n";
    out << "trailer\n<< /Size " << juce::String (offsets.size() + 1) << " /Root 1 0 R >>\nstartxref\n"
        << juce::String (xref) << "\n%%EOF\n";
    return out.getMemoryBlock();
}

bool PdfPicture::write (const juce::Image& image, const juce::File& file)
{
    // An invalid image leaves the file untouched.
    if (!image.isValid())
        return false;
    const auto bytes = make (image);
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}
