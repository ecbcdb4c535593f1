#pragma once

#include <juce_core/juce_core.h>

/** What an image file's bytes say before anything decodes them: the format, known from the content
    (the name of a skin's file proves nothing), and the size its header claims.

    A skin's images come from anywhere, and the system's decoders take a header's word for the size:
    a few bytes claiming 60000 x 60000 pixels would have them allocate gigabytes and decode for
    minutes. Only PNG and JPEG files whose header gives sides of 1 to maxSide and at most maxPixels
    pixels are decodable. GIF is refused: the framework's GIF reader trusts the file's LZW codes and
    code size and writes past its own tables. Pure function of the bytes; any thread. */
class SkinImageCheck
{
public:
    enum class Format
    {
        unknown,
        png,
        jpeg,
        gif
    };

    struct Header
    {
        Format format = Format::unknown;
        /** The size the header claims; 0 x 0 when it gives none that can be read. */
        int width = 0, height = 0;
    };

    /** Our own film strips are the longest images (the wheels' "@2" strips are 34496 pixels tall). */
    static constexpr int maxSide = 1 << 16;
    /** 64 MB decoded; our largest image (the editor's "@2" background) has 3.1 million. */
    static constexpr juce::int64 maxPixels = juce::int64 (1) << 24;
    /** Our largest image file is 0.7 MB. */
    static constexpr juce::int64 maxFileBytes = juce::int64 (32) << 20;

    /** Reads the format and the claimed size from the start of a file's bytes. */
    static Header read (const void* data, size_t size);

    /** PNG or JPEG with a claimed size inside the bounds. */
    static bool isDecodable (const Header& header);

private:
    SkinImageCheck() = delete;
};
