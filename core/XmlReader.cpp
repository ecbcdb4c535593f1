#include "core/XmlReader.h"

#include <cstring>
#include <limits>

namespace
{
// As much of a file as the framework reads for a root element's opening tag.
constexpr int openingTagBytes = 8192;

bool startsWithUtf16ByteOrderMark (const void* data, size_t size)
{
    return size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data) ||
                         juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data));
}

/** The length of the bytes without a UTF-8 sequence that the end cuts short. */
size_t withoutCutCharacter (const char* bytes, size_t size)
{
    for (size_t back = 1; back <= juce::jmin ((size_t) 4, size); ++back)
    {
        const auto byte = (unsigned char) bytes[size - back];
        if ((byte & 0xc0) == 0x80)
            continue; // a continuation byte: its lead is further back
        const size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

// Works on the stored bytes: text read from outside may hold broken UTF-8, which the string
// class's own searches cannot walk safely.
const char* find (const char* from, const char* end, char first, char second)
{
    for (auto* p = from; p + 1 < end; ++p)
        if (p[0] == first && p[1] == second)
            return p;
    return nullptr;
}
} // namespace

bool XmlReader::isSafeToParse (const juce::String& text)
{
    const auto* begin = text.toRawUTF8();
    const auto* end = begin + std::strlen (begin);
    while (begin < end && juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) (unsigned char) *begin))
        ++begin;

    if (find (begin, juce::jmin (end, begin + 2), '<', '?') != nullptr)
    {
        const auto* endOfDeclaration = find (begin + 2, end, '?', '>');
        if (endOfDeclaration == nullptr)
            return true; // the reader stops at the end of the text
        begin = endOfDeclaration + 2;
    }
    return find (begin, end, '<', '?') == nullptr;
}

std::unique_ptr<juce::XmlElement> XmlReader::parse (const juce::String& text)
{
    return isSafeToParse (text) ? juce::parseXML (text) : nullptr;
}

std::unique_ptr<juce::XmlElement> XmlReader::parse (const juce::File& file)
{
    juce::MemoryBlock data;
    if (!file.loadFileAsData (data))
        return nullptr;
    return parse (data.getData(), data.getSize());
}

std::unique_ptr<juce::XmlElement> XmlReader::parse (const void* data, size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes > (size_t) std::numeric_limits<int>::max())
        return nullptr;
    return parse (decode (data, sizeInBytes));
}

juce::String XmlReader::decode (const void* data, size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes == 0 || sizeInBytes > (size_t) std::numeric_limits<int>::max())
        return {};
    if (startsWithUtf16ByteOrderMark (data, sizeInBytes))
        return juce::String::createStringFromData (data, (int) sizeInBytes);

    // The framework's UTF-8 check stops at a zero byte and lets broken bytes behind it through.
    const auto* bytes = static_cast<const char*> (data);
    const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, sizeInBytes));
    const auto length = zero != nullptr ? (size_t) (zero - bytes) : sizeInBytes;
    return juce::String::createStringFromData (bytes, (int) length);
}

bool XmlReader::isSafeForFrameworkReader (const void* data, size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes > (size_t) std::numeric_limits<int>::max())
        return false;
    if (startsWithUtf16ByteOrderMark (data, sizeInBytes))
        return true;
    const auto* bytes = static_cast<const char*> (data);
    return std::memchr (bytes, 0, sizeInBytes) == nullptr &&
           juce::CharPointer_UTF8::isValidString (bytes, (int) sizeInBytes);
}

std::unique_ptr<juce::XmlElement> XmlReader::parseOpeningTag (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return nullptr;

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, openingTagBytes);
    auto size = data.getSize();
    if (!in.isExhausted() && !startsWithUtf16ByteOrderMark (data.getData(), size))
        size = withoutCutCharacter (static_cast<const char*> (data.getData()), size);

    const auto text = decode (data.getData(), size);
    if (!isSafeToParse (text))
        return nullptr;
    return juce::XmlDocument (text).getDocumentElement (true);
}

std::unique_ptr<juce::XmlElement> XmlReader::parseFromBinary (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356; // the framework's copyXmlToBinary header
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return nullptr;

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return nullptr;
    return parse (juce::addBytesToPointer (data, 8), (size_t) juce::jmin (sizeInBytes - 8, length));
}
