#include "core/XmlReader.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <string>

namespace
{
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
    for (const auto& c : xmlCases)
        EXPECT_EQ (XmlReader::parse (juce::String (c.text)) != nullptr, c.parses) << c.text;
}

TEST (XmlReader, HostStateReadsAsTheFrameworkWritesIt)
{
    juce::XmlElement root ("RYX");
    root.setAttribute ("name", "A sound <?with?> marks");
    juce::MemoryBlock state;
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

    EXPECT_EQ (XmlReader::parseFromBinary (nullptr, 0), nullptr);
    EXPECT_EQ (XmlReader::parseFromBinary (state.getData(), 8), nullptr);
}

TEST (XmlReader, BytesFromFilesAndHostStateAreDecodedAsAFileSoNoReaderSeesBrokenUtf8)
{
    for (const auto& c : decodingCases)
    {
        const auto state = hostState (c.bytes);
        for (const auto& read : {XmlReader::parse (c.bytes, std::strlen (c.bytes)),
                                 XmlReader::parseFromBinary (state.getData(), (int) state.getSize())})
        {
            ASSERT_NE (read, nullptr) << c.bytes;
            const auto value = read->getStringAttribute ("n");
            const auto* raw = value.toRawUTF8();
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
        EXPECT_EQ (XmlReader::isSafeForFrameworkReader (c.bytes.data(), c.bytes.size()), c.safeForFramework);
    }
    const std::string zeroThenBroken ("<a n=\"x\"/>\0\xf1", 12);
    EXPECT_NE (XmlReader::parse (zeroThenBroken.data(), zeroThenBroken.size()), nullptr);
}
