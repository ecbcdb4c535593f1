/*
 * Tests XmlReader, which parses XML from strings, byte ranges, files and host state blocks,
 * decodes bytes to text, and says whether a text is safe to hand to the framework's own reader or
 * parser. Trees are compared against the framework's writer and parser output. Byte cases cover
 * UTF-8, byte order marks, a Windows-1252 fallback and UTF-16. Refusals cover processing
 * instructions past the declaration, doctypes and entities, and documents past the depth, name,
 * element and size bounds. The opening-tag read of a preset file keeps only the attributes asked
 * for. Hostile inputs run under a HangGuard with a 20-second limit.
 */
#include "core/XmlReader.h"
#include "support/HangGuard.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <string>

namespace
{
// A text and whether XmlReader::parse should return a tree for it.
struct XmlCase
{
    const char* text;
    bool parses;
};

// clang-format off
const XmlCase xmlCases[] = {
    {"<a x=\"1\"><b/></a>",                                           true},
    {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a><b/>text</a>", true},
    {"  \n<?xml version=\"1.0\"?><a/>",                               true},
    {"<a>&lt;?p?&gt; in text</a>",                                    true},
    // The framework's reader never returns from these.
    {"<a><?p?>text</a>",                                              false},
    {"<?xml version=\"1.0\"?><a><b/><?xml version=\"1.0\"?>\n=\"0\"</a>", false},
};

// Raw bytes and the two characters that attribute n must decode to.
struct DecodingCase
{
    const char* bytes;
    juce::juce_wchar first, second; // the attribute's characters
};

// Bytes decode as the framework decodes a file.
const DecodingCase decodingCases[] = {
    {"<a n=\"\xc3\xa9x\"/>",             0xe9,   'x'},  // valid UTF-8
    {"\xef\xbb\xbf<a n=\"\xc3\xa9x\"/>", 0xe9,   'x'},  // the same after a byte order mark
    {"<a n=\"\xbb.\"/>",                 0xbb,   '.'},  // broken UTF-8: Windows-1252
    {"<a n=\"\x80\xc3\"/>",              0x20ac, 0xc3}, // a stray continuation byte, a cut sequence
};
// clang-format on

/** The framework's binary form around the bytes, as a host hands them back. */
juce::MemoryBlock hostState (const char* bytes)
{
    // Wraps the bytes the way the framework stores XML in host state: a fixed header value, the
    // byte count, the bytes, then a zero byte.
    juce::MemoryBlock state;
    juce::MemoryOutputStream out (state, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) std::strlen (bytes));
    out.write (bytes, std::strlen (bytes));
    out.writeByte (0);
    out.flush();
    return state;
}
} // namespace

TEST (XmlReader, AProcessingInstructionPastTheDeclarationIsRefusedAndTheRestParses)
{
    // Only whether a tree comes back is checked. The refused cases are ones the framework's reader
    // never returns from, so XmlReader must turn them away itself.
    for (const auto& c : xmlCases)
        EXPECT_EQ (XmlReader::parse (juce::String (c.text)) != nullptr, c.parses) << c.text;
}

TEST (XmlReader, HostStateReadsAsTheFrameworkWritesIt)
{
    juce::XmlElement root ("RYX");
    root.setAttribute ("name", "A sound <?with?> marks");
    juce::MemoryBlock state;
    // Written with the framework's own copyXmlToBinary, so parseFromBinary must read that format
    // back equivalent, attribute order included. The marks inside the attribute are escaped text,
    // not an instruction.
    juce::AudioProcessor::copyXmlToBinary (root, state);

    const auto read = XmlReader::parseFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isEquivalentTo (&root, false));

    // A damaged state whose text holds an instruction before text is refused, not parsed forever.
    juce::MemoryBlock damaged;
    juce::MemoryOutputStream out (damaged, false);
    const juce::String text ("<RYX><?p?>text</RYX>");
    out.writeInt (0x21324356);
    out.writeInt (text.getNumBytesAsUTF8() + 1);
    out << text;
    out.writeByte (0);
    out.flush();
    EXPECT_EQ (XmlReader::parseFromBinary (damaged.getData(), (int) damaged.getSize()), nullptr);

    // A null block and one of only 8 bytes, which holds just the header and the length, must both
    // be refused.
    EXPECT_EQ (XmlReader::parseFromBinary (nullptr, 0), nullptr);
    EXPECT_EQ (XmlReader::parseFromBinary (state.getData(), 8), nullptr);
}

TEST (XmlReader, BytesFromFilesAndHostStateAreDecodedAsAFileSoNoReaderSeesBrokenUtf8)
{
    for (const auto& c : decodingCases)
    {
        const auto state = hostState (c.bytes);
        // Both paths, raw bytes and the same bytes wrapped as host state, must decode alike.
        for (const auto& read : {XmlReader::parse (c.bytes, std::strlen (c.bytes)),
                                 XmlReader::parseFromBinary (state.getData(), (int) state.getSize())})
        {
            ASSERT_NE (read, nullptr) << c.bytes;
            const auto value = read->getStringAttribute ("n");
            const auto* raw = value.toRawUTF8();
            // Converted back to UTF-8, the attribute must be valid UTF-8, so no broken sequence
            // reaches later readers.
            EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (raw, (int) std::strlen (raw))) << c.bytes;
            ASSERT_EQ (value.length(), 2) << c.bytes;
            EXPECT_EQ (value[0], c.first) << c.bytes;
            EXPECT_EQ (value[1], c.second) << c.bytes;
        }
    }
}

TEST (XmlReader, TextEndsAtAZeroByteAndOnlyCleanBytesAreLeftToTheFrameworksOwnReader)
{
    // The framework's UTF-8 check stops at a zero byte, and its tokenisers then walk broken bytes
    // behind it past the end of their buffer.
    // clang-format off
    struct Case { std::string bytes; const char* text; bool safeForFramework; };
    const Case cases[] = {
        {std::string ("<a n=\"x\"/>"),                     "<a n=\"x\"/>",  true},
        {std::string ("<a n=\"x\"/>\0\xf1", 12),           "<a n=\"x\"/>",  false},
        {std::string ("<a n=\"\xc3\xa9\"/>"),              "<a n=\"\xc3\xa9\"/>", true},
        {std::string ("<a n=\"\xf1"),                      "<a n=\"\xc3\xb1", false}, // read as Windows-1252
        {std::string ("\xff\xfe<\0a\0/\0>\0", 10),         "<a/>",          true},  // UTF-16 by its mark
        {std::string(),                                    "",              true},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (XmlReader::decode (c.bytes.data(), c.bytes.size()),
                   juce::String (juce::CharPointer_UTF8 (c.text)));
        // Bytes after a zero byte are dropped by decode, but they still make the text unsafe for
        // the framework's reader. An empty input decodes to an empty string and counts as safe.
        EXPECT_EQ (XmlReader::isSafeForFrameworkReader (c.bytes.data(), c.bytes.size()), c.safeForFramework);
    }
    // parse still reads this input, stopping at the zero byte itself.
    const std::string zeroThenBroken ("<a n=\"x\"/>\0\xf1", 12);
    EXPECT_NE (XmlReader::parse (zeroThenBroken.data(), zeroThenBroken.size()), nullptr);
}

namespace
{
// Reserving up front avoids repeated regrowth for the 200000-piece texts below.
std::string repeated (const std::string& piece, int times)
{
    std::string text;
    text.reserve (piece.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Gives count empty attributes with distinct names a0, a1 and so on, so each one adds a new name.
std::string manyAttributes (int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "a" + std::to_string (i) + "=\"\" ";
    return text;
}

// Opens depth elements, then closes them all or leaves them all open.
std::string nested (int depth, bool closed)
{
    return repeated ("<a>", depth) + (closed ? repeated ("</a>", depth) : std::string());
}
} // namespace

TEST (XmlReader, HostileDocumentsAreRefusedWithoutRecursionOrEntityExpansion)
{
    // clang-format off
    const struct { const char* what; std::string text; } cases[] = {
        {"a self-naming entity",   R"(<!DOCTYPE r [<!ENTITY a "&xa;">]><RYX2>&a;</RYX2>)"},
        {"nested entities",        R"(<!DOCTYPE r [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
                                      <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]><r n="&c;">&c;</r>)"},
        {"an external entity",     R"(<!DOCTYPE r [<!ENTITY e SYSTEM "file:///etc/passwd">]><r>&e;</r>)"},
        {"a parameter entity",     R"(<!DOCTYPE r [<!ENTITY % p "<!ENTITY a 'x'>"> %p;]><r/>)"},
        {"an unused declaration",  R"(<?xml version="1.0"?><!DOCTYPE RYX2><RYX2/>)"},
        {"an undeclared entity",   "<r>&a;</r>"},
        {"deep nesting",           nested (100000, true)},
        {"deep unclosed nesting",  nested (100000, false)},
        {"one level too deep",     nested (XmlReader::maxDepth + 1, true)},
        {"too many names",         "<r " + manyAttributes (XmlReader::maxNames + 1) + "/>"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // Each case is also wrapped as host state, and must be refused on both paths. The
        // 100000-deep nestings would exhaust the stack of a reader that recursed per level.
        SCOPED_TRACE (c.what);
        const HangGuard guard (c.what, std::chrono::seconds (20));
        EXPECT_EQ (XmlReader::parse (c.text.data(), c.text.size()), nullptr);
        const auto state = hostState (c.text.c_str());
        EXPECT_EQ (XmlReader::parseFromBinary (state.getData(), (int) state.getSize()), nullptr);
    }

    // Exactly maxDepth levels still reads, so the bound is inclusive: maxDepth + 1 is the first
    // depth refused.
    const auto deepest = nested (XmlReader::maxDepth, true);
    const auto read = XmlReader::parse (deepest.data(), deepest.size());
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getTagName(), "a");
}

TEST (XmlReader, CharacterReferencesAndLongTextsReadInOnePass)
{
    // The framework's writer stores every non-ASCII character as a reference: a long name of our
    // own making reads back this way.
    constexpr int count = 200000;
    // 200000 references in the attribute and 400000 in the body. Resolving each reference by
    // rescanning or copying the text would be quadratic, and the guard would catch that as a hang.
    const auto text =
        "<RYX2 name=\"" + repeated ("&#233;", count) + "\">" + repeated ("&#8364;&amp;", count) + "</RYX2>";
    const HangGuard guard ("character references", std::chrono::seconds (20));
    const auto read = XmlReader::parse (text.data(), text.size());
    ASSERT_NE (read, nullptr);
    const auto name = read->getStringAttribute ("name");
    ASSERT_EQ (name.length(), count);
    EXPECT_EQ (name[count - 1], (juce::juce_wchar) 0xe9);
    const auto body = read->getAllSubText();
    // Each &#8364;&amp; pair yields two characters, so the body is 400000 characters long.
    ASSERT_EQ (body.length(), 2 * count);
    EXPECT_EQ (body.substring (0, 2), juce::String (juce::CharPointer_UTF8 ("\xe2\x82\xac&")));
}

TEST (XmlReader, TreesHaveTheFrameworkParsersShape)
{
    // clang-format off
    const struct { const char* text; const char* written; } cases[] = {
        // white space between elements is dropped, text and CDATA are kept, comments vanish
        {"<a>\n  <b x=\"1\"/>\n  <c>t<!-- note -->u &lt; v</c>\n</a>", "<a><b x=\"1\"/><c>tu &lt; v</c></a>"},
        {"<a>one<![CDATA[<raw> & ]]>two</a>",                           "<a>one&lt;raw&gt; &amp; two</a>"},
        {"\xef\xbb\xbf  <?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a n=\"&#x20AC;\"/>", "<a n=\"&#8364;\"/>"},
        // what follows the root element is not read, as before
        {"<a/><b/>garbage",                                             "<a/>"},
        {"<a><b/><c/><d/></a>",                                         "<a><b/><c/><d/></a>"},
    };
    // clang-format on
    const auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    // Single-line output with no header, so the written tree can be compared as a plain string.
    // Character references come out in decimal, so &#x20AC; is written as &#8364;.
    for (const auto& c : cases)
    {
        const auto read = XmlReader::parse (c.text, std::strlen (c.text));
        ASSERT_NE (read, nullptr) << c.text;
        EXPECT_EQ (read->toString (format), c.written) << c.text;
    }

    // CDATA sections are text elements of their own, as the framework made them.
    const auto parts = XmlReader::parse (juce::String ("<a>one<![CDATA[ ]]>two</a>"));
    ASSERT_NE (parts, nullptr);
    EXPECT_EQ (parts->getNumChildElements(), 3);
    EXPECT_EQ (parts->getChildElement (1)->getText(), " ");

    // Refused: empty input, whitespace only, an unclosed root, a mismatched close tag, a duplicate
    // attribute, bare text, and a reference to character 1.
    for (const char* broken : {"", "   ", "<a>", "<a></b>", "<a x=\"1\" x=\"2\"/>", "text", "<a>&#1;</a>"})
        EXPECT_EQ (XmlReader::parse (juce::String (broken)), nullptr) << broken;
}

TEST (XmlReader, TheOpeningTagReadRefusesWhatTheWholeReadRefuses)
{
    TempDataRoots roots;
    // clang-format off
    const struct { const char* what; std::string text; bool reads; } cases[] = {
        {"a preset's header",    "<?xml version=\"1.0\"?>\n<RYX2 name=\"x\" rating=\"2\"><child/>", true},
        {"the entity preset",    R"(<!DOCTYPE r [<!ENTITY a "&xa;">]><RYX2>&a;</RYX2>)",            false},
        {"a cut opening tag",    "<RYX2 name=\"x",                                                  false},
        {"a tag past the limit", "<RYX2 n=\"" + repeated ("x", 9000) + "\"/>",                      false},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const auto file = roots.userRoot().getChildFile ("X.SndPr");
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (c.text.data(), c.text.size()));
        // Only the opening tag is read, so a header whose element is never closed still reads. An
        // entity document, a cut tag and a 9000-character attribute are refused.
        const auto header = XmlReader::parseOpeningTag (file, {"rating"});
        EXPECT_EQ (header != nullptr, c.reads) << c.what;
        if (header != nullptr)
        {
            // The header carries no children, only the root's attributes.
            EXPECT_EQ (header->getNumChildElements(), 0) << c.what;
            EXPECT_EQ (header->getIntAttribute ("rating"), 2) << c.what;
        }
    }
}

TEST (XmlReader, TheOpeningTagReadKeepsOnlyTheAttributesAskedFor)
{
    // Every other name would join the framework's process-wide pool of names for good.
    TempDataRoots roots;
    const auto file = roots.userRoot().getChildFile ("X.SndPr");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    juce::String tag ("<RYX2 rating=\"3\" author=\"me\"");
    for (int i = 0; i < 600; ++i)
        tag << " n" << i << "=\"1\"";
    ASSERT_TRUE (file.replaceWithText (tag + "><pluginParameters/></RYX2>"));

    // Of the 602 attributes only rating and author are kept. genres is asked for but absent, so it
    // adds nothing.
    const auto header = XmlReader::parseOpeningTag (file, {"rating", "author", "genres"});
    ASSERT_NE (header, nullptr);
    EXPECT_TRUE (header->hasTagName ("RYX2"));
    EXPECT_EQ (header->getNumAttributes(), 2);
    EXPECT_EQ (header->getIntAttribute ("rating"), 3);
    EXPECT_EQ (header->getStringAttribute ("author"), "me");
}

TEST (XmlReader, RefusesDocumentsPastItsSizeAndElementBounds)
{
    // Builds a root with n empty children, n + 1 elements in all. maxElements - 1 children
    // therefore make exactly maxElements elements and read, while maxElements children are one too
    // many.
    const auto elements = [] (int n) {
        std::string text ("<r>");
        for (int i = 0; i < n; ++i)
            text += "<n/>";
        return text + "</r>";
    };
    // Each child is followed by a text element, so maxElements / 2 pairs plus the root come to one
    // element more than the bound.
    const auto texts = [] (int n) {
        std::string text ("<r>");
        for (int i = 0; i < n; ++i)
            text += "<n/>t";
        return text + "</r>";
    };
    // clang-format off
    const struct { const char* what; std::string text; bool reads; } cases[] = {
        {"as many elements as allowed",    elements (XmlReader::maxElements - 1),                   true},
        {"one element more",               elements (XmlReader::maxElements),                       false},
        {"text elements count too",        texts (XmlReader::maxElements / 2),                      false},
        {"one attribute past the size",    "<r a=\"" + repeated ("x", (int) XmlReader::maxDocumentBytes) + "\"/>", false},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_EQ (XmlReader::parse (c.text.data(), c.text.size()) != nullptr, c.reads) << c.what;
        // The String overload must give the same answers as the byte overload.
        EXPECT_EQ (XmlReader::parse (juce::String::fromUTF8 (c.text.data(), (int) c.text.size())) != nullptr,
                   c.reads)
            << c.what;
    }

    // A file past the size is refused by reading one byte more than the bound, whatever it holds.
    TempDataRoots roots;
    const auto file = roots.userRoot().getChildFile ("big.xml");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // This file reuses the attribute case, which is maxDocumentBytes of x's plus the tag, so it is
    // larger than the bound.
    const auto& big = cases[3].text;
    ASSERT_TRUE (file.replaceWithData (big.data(), big.size()));
    EXPECT_EQ (XmlReader::parse (file), nullptr);
}

// A text counts as safe only if the framework's parser would finish it in reasonable time. An
// entity loop, an instruction before text, 100000 unclosed levels, and 60000 references in one
// attribute are all marked unsafe.
TEST (XmlReader, OnlyTextTheFrameworksParserSurvivesIsSafeForIt)
{
    // clang-format off
    const struct { std::string text; bool safe; } cases[] = {
        {"1.2.3",                                                    true},
        {"Night <3",                                                 true},  // it gives up at once
        {"<RyxMidiMap cc7=\"gain\"/>",                               true},
        {R"(<!DOCTYPE r [<!ENTITY a "&xa;">]><RYX2>&a;</RYX2>)",     false},
        {"  <a><?p?>b</a>",                                          false},
        {nested (100000, false),                                     false},
        {"<a n=\"" + repeated ("&#233;", 60000) + "\"/>",            false}, // quadratic there
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (XmlReader::isSafeForFrameworkParser (juce::String (c.text)), c.safe)
            << c.text.substr (0, 60);
}
