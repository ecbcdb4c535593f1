#include "gui/skin/SkinImageReader.h"

#include "core/OutsideFile.h"
#include "gui/skin/SkinImageCheck.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include <png.h>

#include <jerror.h>
#include <jpeglib.h>

namespace
{
// libpng's limit on the memory of one ancillary chunk (a compressed text or colour profile).
constexpr png_alloc_size_t maxPngChunkBytes = 8 * 1024 * 1024;
// A progressive JPEG file has some ten scans; each one more walks the whole image again.
constexpr int maxJpegScans = 100;
// Enough for the coefficients of a progressive image of SkinImageCheck::maxPixels.
constexpr long maxJpegMemory = 128L * 1024 * 1024;

//==================================================================================================
struct PngSource
{
    const unsigned char* data;
    size_t size;
    size_t position;
};

void readPngBytes (png_structp png, png_bytep out, size_t count)
{
    auto* source = static_cast<PngSource*> (png_get_io_ptr (png));
    if (count > source->size - source->position)
        png_error (png, "file cut short");
    std::memcpy (out, source->data + source->position, count);
    source->position += count;
}

[[noreturn]] void onPngError (png_structp png, png_const_charp)
{
    png_longjmp (png, 1);
}

void onPngWarning (png_structp, png_const_charp)
{
}

/** libpng's part of a decode: the header, the framework's transforms (8 bits, RGB, an alpha byte
    after every pixel) and every row. Its errors jump back to the setjmp in this frame; the rows
    belong to the caller, and nothing with a destructor is made here. */
bool readPngRows (png_structp png, png_infop info, PngSource* source, png_bytepp rows, int width, int height,
                  bool* hasAlpha)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    png_set_read_fn (png, source, readPngBytes);
    png_set_user_limits (png, (png_uint_32) SkinImageCheck::maxSide, (png_uint_32) SkinImageCheck::maxSide);
    png_set_chunk_malloc_max (png, maxPngChunkBytes);
    png_read_info (png, info);

    png_uint_32 fileWidth = 0, fileHeight = 0;
    int bitDepth = 0, colourType = 0;
    png_get_IHDR (png, info, &fileWidth, &fileHeight, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (fileWidth != (png_uint_32) width || fileHeight != (png_uint_32) height)
        return false;

    if (bitDepth == 16)
        png_set_strip_16 (png);
    if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8)
        png_set_expand (png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb (png);

    png_bytep transparentAlpha = nullptr;
    png_color_16p transparentColour = nullptr;
    int transparentCount = 0;
    png_get_tRNS (png, info, &transparentAlpha, &transparentCount, &transparentColour);
    if (png_get_valid (png, info, PNG_INFO_tRNS) != 0)
        png_set_expand (png);
    *hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentCount != 0;

    png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling (png);
    png_read_update_info (png, info);
    if (png_get_rowbytes (png, info) != (size_t) width * 4)
        return false;

    png_read_image (png, rows);
    return true;
}

juce::Image decodePng (const unsigned char* data, size_t size, int width, int height)
{
    auto* png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (png == nullptr)
        return {};
    auto* info = png_create_info_struct (png);

    const auto lineBytes = (size_t) width * 4;
    juce::HeapBlock<png_byte> pixels (lineBytes * (size_t) height);
    juce::HeapBlock<png_bytep> rows ((size_t) height);
    PngSource source{data, size, 0};
    bool hasAlpha = false;
    bool decoded = false;
    if (info != nullptr && pixels != nullptr && rows != nullptr)
    {
        for (size_t y = 0; y < (size_t) height; ++y)
            rows[y] = pixels + lineBytes * y;
        decoded = readPngRows (png, info, &source, rows, width, height, &hasAlpha);
    }
    png_destroy_read_struct (&png, info != nullptr ? &info : nullptr, nullptr);
    if (!decoded)
        return {};

    // As the framework's reader makes it: premultiplied ARGB, or RGB for an opaque file.
    juce::Image image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, hasAlpha);
    image.getProperties()->set ("originalImageHadAlpha", image.hasAlphaChannel());
    const auto withAlpha = image.hasAlphaChannel();
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const auto* src = rows[(size_t) y];
        auto* dest = out.getLinePointer (y);
        for (int x = 0; x < width; ++x, src += 4, dest += out.pixelStride)
        {
            if (withAlpha)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (dest);
                pixel->setARGB (src[3], src[0], src[1], src[2]);
                pixel->premultiply();
            }
            else
            {
                reinterpret_cast<juce::PixelRGB*> (dest)->setARGB (0, src[0], src[1], src[2]);
            }
        }
    }
    return image;
}

//==================================================================================================
struct JpegErrors
{
    jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
};

[[noreturn]] void onJpegError (j_common_ptr info)
{
    std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
}

void onJpegMessage (j_common_ptr info, int level)
{
    // A file cut short, or image data that ends before the picture does: libjpeg would make up the
    // rest. Such a file is refused, as a cut PNG is; other warnings leave the picture whole.
    const auto code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        onJpegError (info);
}

void onJpegOutput (j_common_ptr)
{
}

void onJpegProgress (j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr> (info)->input_scan_number > maxJpegScans)
        onJpegError (info);
}

/** Where the rows of a JPEG go: one row of RGB, converted into the image's line of the same index. */
struct JpegTarget
{
    JSAMPLE* row;
    juce::uint8* firstLine;
    int lineStride, pixelStride;
    bool hasAlpha;
};

/** libjpeg's part of a decode, from creating the decompressor to the last row. Its errors (and the
    warnings and limits above) jump back to the setjmp in this frame; everything it fills belongs to
    the caller, and nothing with a destructor is made here. The caller destroys the decompressor. */
bool readJpegRows (jpeg_decompress_struct* decoder, jpeg_progress_mgr* progress, const unsigned char* data,
                   size_t size, int width, int height, const JpegTarget* target)
{
    if (setjmp (reinterpret_cast<JpegErrors*> (decoder->err)->jump) != 0)
        return false;

    jpeg_create_decompress (decoder);
    decoder->progress = progress;
    decoder->mem->max_memory_to_use = maxJpegMemory;
    jpeg_mem_src (decoder, data, (unsigned long) size);
    jpeg_read_header (decoder, TRUE);
    if (decoder->image_width != (JDIMENSION) width || decoder->image_height != (JDIMENSION) height)
        return false;

    decoder->out_color_space = JCS_RGB;
    jpeg_start_decompress (decoder);
    if (decoder->output_width != (JDIMENSION) width || decoder->output_height != (JDIMENSION) height ||
        decoder->output_components != 3)
        return false;

    while (decoder->output_scanline < decoder->output_height)
    {
        auto* dest = target->firstLine + (size_t) decoder->output_scanline * (size_t) target->lineStride;
        JSAMPROW row = target->row;
        if (jpeg_read_scanlines (decoder, &row, 1) != 1)
            return false;
        for (int x = 0; x < width; ++x, row += 3, dest += target->pixelStride)
        {
            if (target->hasAlpha)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (dest);
                pixel->setARGB (0xff, row[0], row[1], row[2]);
                pixel->premultiply();
            }
            else
            {
                reinterpret_cast<juce::PixelRGB*> (dest)->setARGB (0xff, row[0], row[1], row[2]);
            }
        }
    }
    return true;
}

juce::Image decodeJpeg (const unsigned char* data, size_t size, int width, int height)
{
    // As the framework's reader makes it: RGB.
    juce::Image image (juce::Image::RGB, width, height, false);
    image.getProperties()->set ("originalImageHadAlpha", false);
    juce::HeapBlock<JSAMPLE> row ((size_t) width * 3);
    if (row == nullptr)
        return {};

    bool decoded = false;
    {
        const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
        const JpegTarget target{row, out.data, out.lineStride, out.pixelStride, image.hasAlphaChannel()};

        JpegErrors errors{};
        jpeg_std_error (&errors.manager);
        errors.manager.error_exit = onJpegError;
        errors.manager.emit_message = onJpegMessage;
        errors.manager.output_message = onJpegOutput;
        jpeg_progress_mgr progress{};
        progress.progress_monitor = onJpegProgress;

        jpeg_decompress_struct decoder{};
        decoder.err = &errors.manager;
        decoded = readJpegRows (&decoder, &progress, data, size, width, height, &target);
        jpeg_destroy_decompress (&decoder);
    }
    return decoded ? image : juce::Image();
}
} // namespace

//==================================================================================================
juce::Image SkinImageReader::decode (const void* data, size_t size)
{
    const auto header = SkinImageCheck::read (data, size);
    if (!SkinImageCheck::isDecodable (header))
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data);
    return header.format == SkinImageCheck::Format::png
               ? decodePng (bytes, size, header.width, header.height)
               : decodeJpeg (bytes, size, header.width, header.height);
}

juce::Image SkinImageReader::loadFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (!OutsideFile::read (file, (size_t) SkinImageCheck::maxFileBytes, data) || data.isEmpty())
        return {};
    return decode (data.getData(), data.getSize());
}

juce::Image SkinImageReader::getFromFile (const juce::File& file)
{
    // The framework's ImageCache::getFromFile keys a file by its path's hash: the same key here
    // lets either one find what the other stored.
    const auto key = file.hashCode64();
    auto image = juce::ImageCache::getFromHashCode (key);
    if (image.isNull() && !failures.isKnown (file, key))
    {
        image = loadFile (file);
        juce::ImageCache::addImageToCache (image, key); // a null image is not stored
        if (image.isNull())
            failures.add (file, key);
    }
    return image;
}

//==================================================================================================
SkinImageReader::Failures SkinImageReader::failures;

SkinImageReader::Failures::Version SkinImageReader::Failures::versionOf (const juce::File& file)
{
    // A file written anew (the framework replaces a file by renaming a new one onto it) has
    // another inode; one changed in place, another size or time.
    struct stat info = {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    return {(juce::int64) info.st_ino, (juce::int64) info.st_size,
            (juce::int64) info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec};
}

bool SkinImageReader::Failures::isKnown (const juce::File& file, juce::int64 key)
{
    const juce::ScopedLock lock (mutex);
    const auto found = versions.find (key);
    return found != versions.end() && found->second == versionOf (file);
}

void SkinImageReader::Failures::add (const juce::File& file, juce::int64 key)
{
    const juce::ScopedLock lock (mutex);
    if (versions.size() >= maxKept)
        versions.clear();
    versions[key] = versionOf (file);
}

juce::Image SkinImageReader::getFromMemory (const void* data, int size)
{
    // As ImageCache::getFromMemory keys built-in data: by its address.
    const auto key = (juce::int64) (juce::pointer_sized_int) data;
    auto image = juce::ImageCache::getFromHashCode (key);
    if (image.isNull() && data != nullptr && size > 0)
    {
        image = decode (data, (size_t) size);
        juce::ImageCache::addImageToCache (image, key);
    }
    return image;
}
