/*
 * Walks the skin folder file by file and sums the pixels each image header claims. The walk stops
 * at the first file past the file limit or the first image past the pixel budget.
 */
#include "gui/skin/SkinImageBudget.h"

#include "core/FolderWalk.h"
#include "core/OutsideFile.h"
#include "gui/skin/SkinImageCheck.h"

namespace
{
/** The pixels a file would decode to, from its first bytes: 0 for anything not decoded. */
juce::int64 claimedPixels (const juce::File& file)
{
    juce::MemoryBlock head;
    if (!OutsideFile::readStart (file, SkinImageBudget::headBytes, head))
        return 0;
    auto header = SkinImageCheck::read (head.getData(), head.getSize());
    // The JPEG frame header is looked for further on only when the 64 bytes held none and the file
    // was at least that long. A shorter read was the whole file.
    if (header.format == SkinImageCheck::Format::jpeg && header.width == 0 &&
        head.getSize() == SkinImageBudget::headBytes)
    {
        if (!OutsideFile::readStart (file, SkinImageBudget::jpegHeadBytes, head))
            return 0;
        header = SkinImageCheck::read (head.getData(), head.getSize());
        // Its size may lie further on, where the decoder would find it.
        if (header.width == 0 && head.getSize() == SkinImageBudget::jpegHeadBytes)
            return SkinImageCheck::maxPixels;
    }
    // A GIF, an unknown format or an out-of-bounds size counts as no image, because the reader
    // would not decode it.
    return SkinImageCheck::isDecodable (header) ? (juce::int64) header.width * header.height : 0;
}
} // namespace

SkinImageBudget::Total SkinImageBudget::measure (const juce::File& skinFolder)
{
    Total total;
    FolderWalk::walk (skinFolder, true, FolderWalk::Find::files, [&total] (const FolderWalk::Entry& entry) {
        // Every file counts, images or not, so the 20001st file ends the walk.
        if (++total.files > maxFiles)
        {
            total.fits = false;
            return false;
        }
        if (const auto pixels = claimedPixels (entry.file); pixels > 0)
        {
            ++total.images;
            total.pixels += pixels;
            // The image that crosses the budget stays in the total the caller sees.
            if (total.pixels > maxPixels)
            {
                total.fits = false;
                return false;
            }
        }
        return true;
    });
    return total;
}
