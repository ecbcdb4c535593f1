#include "core/XmlReader.h"

#include <cstring>
#include <limits>

namespace
{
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
    return parse (file.loadFileAsString());
}

std::unique_ptr<juce::XmlElement> XmlReader::parse (const void* data, size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes > (size_t) std::numeric_limits<int>::max())
        return nullptr;
    return parse (juce::String::createStringFromData (data, (int) sizeInBytes));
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
