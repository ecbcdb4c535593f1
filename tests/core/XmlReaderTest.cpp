#include "core/XmlReader.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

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
// clang-format on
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

TEST (XmlReader, AHostStateWithBrokenUtf8ReadsItsBytesAsWindows1252)
{
    // The framework's parser read past the end of a quoted value holding broken UTF-8.
    const char text[] = "<RYX name=\"Caf\xe9\" other=\"\xff\xfe\xfd\"><b/></RYX>";
    juce::MemoryBlock state;
    juce::MemoryOutputStream out (state, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) sizeof (text));
    out.write (text, sizeof (text));
    out.flush();

    const auto read = XmlReader::parseFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getStringAttribute ("name"), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
    EXPECT_NE (read->getChildByName ("b"), nullptr);
}
