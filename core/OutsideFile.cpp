#include "core/OutsideFile.h"

#include "core/OutsideFileInputStream.h"

#include <sys/stat.h>

namespace
{
/** Reads up to limit bytes; wholeFileOnly refuses a file that holds more. */
bool readUpTo (const juce::File& file, size_t limit, bool wholeFileOnly, juce::MemoryBlock& result)
{
    result.reset();
    const auto input = OutsideFileInputStream::open (file);
    if (input == nullptr)
        return false;

    // One byte more than the bound tells a file that is too large, whatever its size claims.
    const auto wanted = wholeFileOnly ? limit + 1 : limit;
    size_t total = 0;
    while (total < wanted)
    {
        if (juce::Thread::currentThreadShouldExit())
        {
            result.reset();
            return false;
        }
        // Room doubles, so a large file is copied a few times only.
        const auto piece = juce::jmin (wanted - total, (size_t) OutsideFile::pieceBytes);
        if (result.getSize() < total + piece)
            result.setSize (juce::jmin (wanted, juce::jmax (total + piece, 2 * result.getSize())));
        const auto n = input->read (static_cast<char*> (result.getData()) + total, (int) piece);
        if (n <= 0)
            break;
        total += (size_t) n;
    }
    result.setSize (total);

    if (wholeFileOnly && result.getSize() > limit)
    {
        result.reset();
        return false;
    }
    return true;
}
} // namespace

bool OutsideFile::read (const juce::File& file, size_t maxBytes, juce::MemoryBlock& result)
{
    return readUpTo (file, maxBytes, true, result);
}

bool OutsideFile::readStart (const juce::File& file, size_t maxBytes, juce::MemoryBlock& result)
{
    return readUpTo (file, maxBytes, false, result);
}

bool OutsideFile::isRegularFile (const juce::File& file)
{
    struct stat info = {};
    const auto path = file.getFullPathName();
    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}
