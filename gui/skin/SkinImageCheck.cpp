#include "gui/skin/SkinImageCheck.h"

#include <cstring>

namespace
{
constexpr unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

juce::uint32 bigEndian32 (const unsigned char* p)
{
    return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
}

int bigEndian16 (const unsigned char* p)
{
    return (p[0] << 8) | p[1];
}

/** The first chunk of a PNG file must be IHDR, 13 bytes long, starting with width and height. */
SkinImageCheck::Header readPng (const unsigned char* bytes, size_t size)
{
    SkinImageCheck::Header header{SkinImageCheck::Format::png};
    constexpr size_t ihdrEnd = 8 + 8 + 13;
    if (size < ihdrEnd || bigEndian32 (bytes + 8) != 13 || std::memcmp (bytes + 12, "IHDR", 4) != 0)
        return header;

    const auto width = bigEndian32 (bytes + 16), height = bigEndian32 (bytes + 20);
    // The format allows up to 2^31 - 1; anything larger is no PNG size at all.
    constexpr juce::uint32 largest = 0x7fffffff;
    if (width <= largest && height <= largest)
    {
        header.width = (int) width;
        header.height = (int) height;
    }
    return header;
}

bool isStartOfFrame (int marker)
{
    // SOF0 to SOF15, but for DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

/** Walks the segments after SOI up to the first frame header; each segment's length is checked
    against the bytes there are. A file that reaches its scan or its end first has no size. */
SkinImageCheck::Header readJpeg (const unsigned char* bytes, size_t size)
{
    SkinImageCheck::Header header{SkinImageCheck::Format::jpeg};
    size_t pos = 2;
    while (pos < size)
    {
        if (bytes[pos] != 0xff)
            return header;
        while (pos < size && bytes[pos] == 0xff) // fill bytes
            ++pos;
        if (pos >= size)
            return header;

        const int marker = bytes[pos++];
        if (marker == 0x01 || marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7))
            continue; // markers without a segment
        if (marker == 0x00 || marker == 0xd9 || marker == 0xda)
            return header;

        if (size - pos < 2)
            return header;
        const auto length = (size_t) bigEndian16 (bytes + pos);
        if (length < 2 || length > size - pos)
            return header;

        if (isStartOfFrame (marker))
        {
            // Length, precision, height, width, components.
            if (length >= 8)
            {
                header.height = bigEndian16 (bytes + pos + 3);
                header.width = bigEndian16 (bytes + pos + 5);
            }
            return header;
        }
        pos += length;
    }
    return header;
}
} // namespace

SkinImageCheck::Header SkinImageCheck::read (const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    if (bytes == nullptr)
        return {};

    if (size >= sizeof (pngSignature) && std::memcmp (bytes, pngSignature, sizeof (pngSignature)) == 0)
        return readPng (bytes, size);

    if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return readJpeg (bytes, size);

    if (size >= 10 && std::memcmp (bytes, "GIF8", 4) == 0)
    {
        const auto littleEndian16 = [bytes] (size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
        return {Format::gif, littleEndian16 (6), littleEndian16 (8)};
    }

    return {};
}

bool SkinImageCheck::isDecodable (const Header& header)
{
    if (header.format != Format::png && header.format != Format::jpeg)
        return false;
    if (header.width < 1 || header.height < 1 || header.width > maxSide || header.height > maxSide)
        return false;
    return (juce::int64) header.width * header.height <= maxPixels;
}
