#include "core/XmlReader.h"

#include "core/OutsideFile.h"

#include <expat.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// As much of a file as the preset database reads for a root element's opening tag.
constexpr size_t openingTagBytes = 8192;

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

juce::String fromUtf8 (const char* text, size_t length)
{
    return juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + length));
}

bool isXmlWhitespace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/** Builds the framework's element tree from expat's events, one element a level on its own stack
    (never by recursion). Children are gathered per element and linked when it ends: appending to
    the framework's child list walks it, prepending does not. */
class TreeBuilder
{
public:
    enum class Mode
    {
        wholeDocument,
        openingTagOnly
    };

    explicit TreeBuilder (Mode m, const juce::StringArray& kept = {})
        : mode (m), attributesKept (kept), parser (XML_ParserCreate ("UTF-8"))
    {
        if (parser == nullptr)
            return;
        XML_SetUserData (parser, this);
        XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);
        XML_SetElementHandler (parser, startElement, endElement);
        XML_SetCharacterDataHandler (parser, characters);
        XML_SetCdataSectionHandler (parser, startCdata, endCdata);
        XML_SetProcessingInstructionHandler (parser, instruction);
        XML_SetStartDoctypeDeclHandler (parser, doctype);
        XML_SetEntityDeclHandler (parser, entityDeclaration);
    }

    ~TreeBuilder()
    {
        if (parser != nullptr)
            XML_ParserFree (parser);
    }

    /** Parses UTF-8 text; isFinal false reads only as far as the text goes (an opening tag). */
    std::unique_ptr<juce::XmlElement> build (const char* utf8, size_t length, bool isFinal)
    {
        if (parser == nullptr || length > XmlReader::maxDocumentBytes)
            return nullptr;

        // The declaration must open the text for expat; the framework allowed white space first.
        while (length > 0 && isXmlWhitespace (*utf8))
            ++utf8, --length;

        const auto status = XML_Parse (parser, utf8, (int) length, isFinal ? 1 : 0);
        const bool stoppedAfterRoot =
            status == XML_STATUS_ERROR && rootComplete && XML_GetErrorCode (parser) == XML_ERROR_ABORTED;
        if (refused || (status == XML_STATUS_ERROR && !stoppedAfterRoot) || !rootComplete)
            return nullptr;
        return std::move (root);
    }

private:
    struct Level
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    static TreeBuilder& of (void* userData) { return *static_cast<TreeBuilder*> (userData); }

    /** False past maxElements (text elements count too). */
    bool countElement() { return ++numElements <= XmlReader::maxElements; }

    bool isKept (const char* attributeName) const
    {
        for (const auto& name : attributesKept)
            if (std::strcmp (name.toRawUTF8(), attributeName) == 0)
                return true;
        return false;
    }

    void refuse()
    {
        refused = true;
        XML_StopParser (parser, XML_FALSE);
    }

    /** Counts distinct names by their hashes in a small open-addressed table, as the framework
        pools them (a collision only lets a document count fewer names). False past maxNames. */
    bool countName (const char* name)
    {
        juce::uint64 hash = 14695981039346656037ull; // FNV-1a
        for (auto* c = name; *c != 0; ++c)
            hash = (hash ^ (juce::uint8) *c) * 1099511628211ull;
        hash |= 1; // 0 marks a free slot

        if (2 * (numNames + 1) > names.size())
            growNames();
        const auto mask = names.size() - 1;
        for (auto i = (size_t) (hash >> 7) & mask;; i = (i + 1) & mask)
        {
            if (names[i] == hash)
                return true;
            if (names[i] == 0)
            {
                names[i] = hash;
                return ++numNames <= (size_t) XmlReader::maxNames;
            }
        }
    }

    void growNames()
    {
        std::vector<juce::uint64> old (juce::jmax ((size_t) 256, 2 * names.size()), 0);
        old.swap (names);
        const auto mask = names.size() - 1;
        for (const auto hash : old)
            if (hash != 0)
                for (auto i = (size_t) (hash >> 7) & mask;; i = (i + 1) & mask)
                    if (names[i] == 0)
                    {
                        names[i] = hash;
                        break;
                    }
    }

    /** The framework's element looks through all its attributes each time one is set; its own
        reader appends them in constant time. An element with many attributes (a sound's
        parameters) is therefore read by it from a flat opening tag written here from what expat
        has checked: names it must read exactly as written (or it fails), values without an
        ampersand or a double quote, so no entity and no nesting ever reaches it. Null when the
        element does not qualify or the framework does not read every attribute back. */
    static std::unique_ptr<juce::XmlElement> withManyAttributes (const XML_Char** attributes, int count)
    {
        constexpr int fewAttributes = 16;
        if (count <= fewAttributes)
            return nullptr;

        std::string tag ("<x");
        for (auto** a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2)
        {
            if (std::strpbrk (a[1], "&\"") != nullptr)
                return nullptr;
            tag.append (" ").append (a[0]).append ("=\"").append (a[1]).append ("\"");
        }
        tag.append ("/>");

        auto element = juce::parseXML (fromUtf8 (tag.data(), tag.size()));
        if (element == nullptr || element->getNumAttributes() != count || element->getNumChildElements() != 0)
            return nullptr;
        return element;
    }

    /** The text gathered since the last tag, as the framework keeps it: only when it holds more
        than white space. */
    void flushText()
    {
        if (!text.empty() && textHasContent && !levels.empty())
        {
            if (!countElement())
                return refuse();
            levels.back().children.push_back (std::unique_ptr<juce::XmlElement> (
                juce::XmlElement::createTextElement (fromUtf8 (text.data(), text.size()))));
        }
        text.clear();
        textHasContent = false;
    }

    static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& b = of (userData);
        if (b.refused)
            return;
        if ((int) b.levels.size() >= XmlReader::maxDepth)
            return b.refuse();
        b.flushText();

        if (b.refused || !b.countElement() || !b.countName (name))
            return b.refuse();
        int count = 0;
        for (auto** a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2)
            if (++count > XmlReader::maxAttributesPerElement || !b.countName (a[0]))
                return b.refuse();

        if (b.mode == Mode::openingTagOnly)
        {
            // Only the names asked for become the framework's names.
            b.root = std::make_unique<juce::XmlElement> (juce::String (juce::CharPointer_UTF8 (name)));
            for (auto** a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2)
                if (b.isKept (a[0]))
                    b.root->setAttribute (juce::String (juce::CharPointer_UTF8 (a[0])),
                                          fromUtf8 (a[1], std::strlen (a[1])));
            b.rootComplete = true;
            XML_StopParser (b.parser, XML_FALSE);
            return;
        }

        auto element = withManyAttributes (attributes, count);
        if (element == nullptr)
        {
            element = std::make_unique<juce::XmlElement> ("x");
            for (auto** a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2)
                element->setAttribute (juce::Identifier (juce::CharPointer_UTF8 (a[0]),
                                                         juce::CharPointer_UTF8 (a[0] + std::strlen (a[0]))),
                                       fromUtf8 (a[1], std::strlen (a[1])));
        }
        element->setTagName (juce::CharPointer_UTF8 (name));
        b.levels.push_back ({std::move (element), {}});
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        auto& b = of (userData);
        if (b.refused || b.levels.empty())
            return;
        b.flushText();

        auto level = std::move (b.levels.back());
        b.levels.pop_back();
        for (auto child = level.children.rbegin(); child != level.children.rend(); ++child)
            level.element->prependChildElement (child->release());

        if (!b.levels.empty())
        {
            b.levels.back().children.push_back (std::move (level.element));
            return;
        }
        b.root = std::move (level.element);
        b.rootComplete = true;
        XML_StopParser (b.parser, XML_FALSE); // what follows the root is not read
    }

    static void XMLCALL characters (void* userData, const XML_Char* s, int length)
    {
        auto& b = of (userData);
        if (b.refused || b.levels.empty())
            return;
        b.text.append (s, (size_t) length);
        if (b.inCdata)
            return;
        for (int i = 0; i < length && !b.textHasContent; ++i)
            b.textHasContent = !isXmlWhitespace (s[i]);
    }

    static void XMLCALL startCdata (void* userData)
    {
        auto& b = of (userData);
        b.flushText();
        b.inCdata = true;
    }

    static void XMLCALL endCdata (void* userData)
    {
        auto& b = of (userData);
        b.textHasContent = true; // a CDATA section is kept whatever it holds
        b.flushText();
        b.inCdata = false;
    }

    static void XMLCALL instruction (void* userData, const XML_Char*, const XML_Char*)
    {
        of (userData).refuse();
    }

    static void XMLCALL doctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        of (userData).refuse();
    }

    static void XMLCALL entityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int,
                                           const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        of (userData).refuse();
    }

    const Mode mode;
    const juce::StringArray attributesKept;
    XML_Parser parser;
    std::vector<Level> levels;
    std::unique_ptr<juce::XmlElement> root;
    std::vector<juce::uint64> names;
    size_t numNames = 0;
    int numElements = 0;
    std::string text;
    bool textHasContent = false, inCdata = false, refused = false, rootComplete = false;
};

std::unique_ptr<juce::XmlElement> build (const juce::String& text, TreeBuilder::Mode mode, bool isFinal,
                                         const juce::StringArray& attributesKept = {})
{
    const auto* utf8 = text.toRawUTF8();
    return TreeBuilder (mode, attributesKept).build (utf8, std::strlen (utf8), isFinal);
}

/** Bytes that are clean UTF-8 already (nearly every file) are parsed where they lie, the same
    text that decoding them would give; anything else is decoded first. */
std::unique_ptr<juce::XmlElement> buildFromBytes (const char* bytes, size_t size, TreeBuilder::Mode mode,
                                                  bool isFinal, const juce::StringArray& attributesKept = {})
{
    if (size > XmlReader::maxDocumentBytes)
        return nullptr;
    if (XmlReader::isSafeForFrameworkReader (bytes, size) && !startsWithUtf16ByteOrderMark (bytes, size))
    {
        if (size >= 3 && std::memcmp (bytes, "\xef\xbb\xbf", 3) == 0)
            bytes += 3, size -= 3;
        return TreeBuilder (mode, attributesKept).build (bytes, size, isFinal);
    }
    return build (XmlReader::decode (bytes, size), mode, isFinal, attributesKept);
}
} // namespace

std::unique_ptr<juce::XmlElement> XmlReader::parse (const juce::String& text)
{
    return build (text, TreeBuilder::Mode::wholeDocument, true);
}

std::unique_ptr<juce::XmlElement> XmlReader::parse (const juce::File& file)
{
    juce::MemoryBlock data;
    if (!OutsideFile::read (file, maxDocumentBytes, data))
        return nullptr;
    return parse (data.getData(), data.getSize());
}

std::unique_ptr<juce::XmlElement> XmlReader::parse (const void* data, size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes > maxDocumentBytes)
        return nullptr;
    return buildFromBytes (static_cast<const char*> (data), sizeInBytes, TreeBuilder::Mode::wholeDocument,
                           true);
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

bool XmlReader::isSafeForFrameworkParser (const juce::String& text)
{
    if (text.length() > maxFrameworkTextLength)
        return false;
    // The framework's parser gives up at once on text that does not open with a tag.
    auto start = text.getCharPointer();
    start.incrementToEndOfWhitespace();
    return *start != '<' || parse (text) != nullptr;
}

std::unique_ptr<juce::XmlElement> XmlReader::parseOpeningTag (const juce::File& file,
                                                              const juce::StringArray& attributesKept)
{
    // One byte past the opening tag's share tells whether the file holds more.
    juce::MemoryBlock data;
    if (!OutsideFile::readStart (file, openingTagBytes + 1, data))
        return nullptr;
    const bool isWholeFile = data.getSize() <= openingTagBytes;
    auto size = juce::jmin (data.getSize(), openingTagBytes);
    if (!isWholeFile && !startsWithUtf16ByteOrderMark (data.getData(), size))
        size = withoutCutCharacter (static_cast<const char*> (data.getData()), size);

    return buildFromBytes (static_cast<const char*> (data.getData()), size, TreeBuilder::Mode::openingTagOnly,
                           isWholeFile, attributesKept);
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
