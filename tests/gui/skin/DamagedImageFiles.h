#pragma once

#include <juce_graphics/juce_graphics.h>

/** Image files as a damaged skin brings them, made from the framework's own writers: cut short,
    or with a header that claims another size than the pixels that follow. */
namespace DamagedImageFiles
{
inline juce::MemoryBlock png (int width, int height, juce::Colour colour = juce::Colours::orange,
                              bool withAlpha = true)
{
    juce::Image image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock jpeg (int width, int height, juce::Colour colour = juce::Colours::orange)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (auto value : values)
    {
        const auto byte = (char) value;
        block.append (&byte, 1);
    }
    return block;
}

inline juce::MemoryBlock joined (juce::MemoryBlock first, const juce::MemoryBlock& second)
{
    first.append (second.getData(), second.getSize());
    return first;
}

inline juce::MemoryBlock cut (const juce::MemoryBlock& data, size_t size)
{
    return {data.getData(), juce::jmin (size, data.getSize())};
}

inline juce::uint32 crc32 (const juce::uint8* data, size_t size)
{
    juce::uint32 crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putBigEndian32 (juce::uint8* at, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = (juce::uint8) (value >> (24 - 8 * i));
}

/** The PNG with its IHDR claiming another size, its checksum made to match: only the size lies. */
inline juce::MemoryBlock pngClaiming (juce::MemoryBlock data, juce::uint32 width, juce::uint32 height)
{
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    putBigEndian32 (bytes + 16, width);
    putBigEndian32 (bytes + 20, height);
    putBigEndian32 (bytes + 29, crc32 (bytes + 12, 17)); // over the chunk's type and 13 bytes of data
    return data;
}

/** The JPEG with its frame header (SOF) claiming another size. */
inline juce::MemoryBlock jpegClaiming (juce::MemoryBlock data, int width, int height)
{
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    for (size_t pos = 2; pos + 9 < data.getSize();)
    {
        const int marker = bytes[pos + 1];
        const auto length = (size_t) ((bytes[pos + 2] << 8) | bytes[pos + 3]);
        if (marker == 0xc0 || marker == 0xc2)
        {
            bytes[pos + 5] = (juce::uint8) (height >> 8);
            bytes[pos + 6] = (juce::uint8) height;
            bytes[pos + 7] = (juce::uint8) (width >> 8);
            bytes[pos + 8] = (juce::uint8) width;
            break;
        }
        pos += 2 + length;
    }
    return data;
}

inline bool write (const juce::File& file, const juce::MemoryBlock& data)
{
    file.getParentDirectory().createDirectory();
    return file.replaceWithData (data.getData(), data.getSize());
}
} // namespace DamagedImageFiles
