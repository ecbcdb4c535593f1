#include "core/XmlReader.h"

bool XmlReader::isSafeToParse (const juce::String& text)
{
    auto rest = text.trimStart();
    if (rest.startsWith ("<?"))
    {
        const int endOfDeclaration = rest.indexOf ("?>");
        if (endOfDeclaration < 0)
            return true; // the reader stops at the end of the text
        rest = rest.substring (endOfDeclaration + 2);
    }
    return !rest.contains ("<?");
}

std::unique_ptr<juce::XmlElement> XmlReader::parse (const juce::String& text)
{
    return isSafeToParse (text) ? juce::parseXML (text) : nullptr;
}

std::unique_ptr<juce::XmlElement> XmlReader::parse (const juce::File& file)
{
    // Read as the framework's own file parser reads: UTF-8, else Windows-1252.
    return parse (file.loadFileAsString());
}

std::unique_ptr<juce::XmlElement> XmlReader::parseFromBinary (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356; // the framework's copyXmlToBinary header
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return nullptr;

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return nullptr;
    return parse (
        juce::String::fromUTF8 (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, length)));
}
