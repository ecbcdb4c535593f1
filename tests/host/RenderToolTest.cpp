// The render tool as a musician runs it: its options, the states it takes and refuses, and what
// it prints.
#include "HostFixture.h"

namespace
{
// exitCode stays -1 when the tool could not be started or did not finish within 120 seconds.
struct ToolRun
{
    int exitCode = -1;
    juce::String output;
};

// Runs the tool at RYX_RENDER_TOOL with the given arguments. Its stdout and stderr are gathered
// together into one string that the tests search.
ToolRun render (const juce::StringArray& arguments)
{
    juce::StringArray command{RYX_RENDER_TOOL};
    command.addArray (arguments);
    juce::ChildProcess process;
    ToolRun run;
    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    run.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish (120000))
        run.exitCode = (int) process.getExitCode();
    return run;
}

/** The rendered file's loudest sample after its first tenth of a second (the gain's ramp). */
float peakAfterTheStart (const juce::File& wav)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (wav));
    // Returning -1 means a missing or unreadable file can never match a check for 0.0 or a
    // positive peak.
    if (reader == nullptr)
        return -1.0f;
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    // At 48 kHz the first 4800 samples are skipped. The magnitude is taken over every channel from
    // there to the end.
    const int start = (int) (reader->sampleRate * 0.1);
    return audio.getMagnitude (start, audio.getNumSamples() - start);
}
} // namespace

TEST (RenderTool, HelpPrintsTheUsageAndAnUnknownOptionIsAnError)
{
    const juce::String bundle (RYX_VST3_BUNDLE);
    struct Case
    {
        juce::StringArray arguments;
        bool succeeds;
        const char* says;
    };
    // Each row gives the arguments, whether an exit code of 0 is expected, and a piece of text the
    // output must contain.
    const Case cases[] = {
        {{"--help"}, true, "usage: ryx_render"},
        {{"-h"}, true, "usage: ryx_render"},
        {{"--plugin", bundle, "--speed", "2"}, false, "unknown option --speed"},
        {{bundle}, false, "unknown option"},
        {{"--plugin", bundle, "--state"}, false, "--state needs a value"},
        {{"--out", "x.wav"}, false, "no plug-in given"},
        {{"--plugin", bundle, "--bpm", "0"}, false, "invalid tempo"},
    };
    for (const auto& c : cases)
    {
        const auto run = render (c.arguments);
        // The trace attaches the command line and everything the tool printed to any failure
        // within this case.
        SCOPED_TRACE (c.arguments.joinIntoString (" ") + "\n" + run.output);
        EXPECT_EQ (run.exitCode == 0, c.succeeds);
        EXPECT_TRUE (run.output.contains (c.says));
        // An error names the tool on its line; the usage alone does not.
        EXPECT_EQ (run.output.contains ("ryx_render: "), !c.succeeds);
    }
}

// Each test renders to its own temporary WAV at 240 bpm, with factory content installed. TearDown
// deletes that WAV before the base fixture tears down.
class RenderToolStates : public WithFactoryContent<HostFixture>
{
protected:
    ToolRun renderWith (const juce::StringArray& more)
    {
        juce::StringArray arguments{"--plugin", RYX_VST3_BUNDLE, "--out", out.getFullPathName(), "--bpm",
                                    "240"};
        arguments.addArray (more);
        return render (arguments);
    }

    juce::File file (const char* name) const { return home.getChildFile (name); }

    // The UUID in the name keeps tests running side by side from writing to the same file.
    const juce::File out = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("ryx-render-" + juce::Uuid().toString() + ".wav");

    void TearDown() override
    {
        out.deleteFile();
        WithFactoryContent<HostFixture>::TearDown();
    }
};

TEST_F (RenderToolStates, RefusesAFileThatIsNotAStateOfThePlugIn)
{
    // The fixed seed 7 makes every run write the same 4096 bytes.
    juce::MemoryBlock noise (4096);
    juce::Random random (7);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) random.nextInt (256);
    file ("noise.bin").replaceWithData (noise.getData(), noise.getSize());
    file ("words.txt").replaceWithText ("a musician's notes, not a state");
    file ("other.xml")
        .replaceWithText ("<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"a\" val=\"1\"/></PROPERTIES>");
    // A document the framework's reader would never finish.
    file ("instruction.xml").replaceWithText ("<a><?p?>text</a>");
    // A host's saved state of some other plug-in.
    {
        juce::MemoryBlock inner;
        // The nested form is built by packing the foreign plug-in's XML in the framework's binary
        // form. That is base64-encoded inside an IComponent element under VST3PluginState, and the
        // whole is packed again.
        juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SomeoneElse"), inner);
        juce::XmlElement host ("VST3PluginState");
        host.createNewChildElement ("IComponent")->addTextElement (inner.toBase64Encoding());
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (host, blob);
        file ("other-host.bin").replaceWithData (blob.getData(), blob.getSize());
    }

    // missing.xml is never written, so a path to no file must be refused in the same way as the
    // others.
    for (const auto* name :
         {"noise.bin", "words.txt", "other.xml", "instruction.xml", "other-host.bin", "missing.xml"})
    {
        const auto run = renderWith ({"--state", file (name).getFullPathName()});
        SCOPED_TRACE (juce::String (name) + "\n" + run.output);
        EXPECT_NE (run.exitCode, 0);
        EXPECT_TRUE (run.output.contains ("ryx_render: ") && run.output.contains ("state"));
        // A refused state must not leave a rendered file behind.
        EXPECT_FALSE (out.existsAsFile());
    }
}

TEST_F (RenderToolStates, AppliesTheStateInEveryFormItIsWritten)
{
    // A baseline render without a state must be audible after the ramp. Against it, the silent
    // results below show that the state was applied.
    const auto plain = renderWith ({});
    ASSERT_EQ (plain.exitCode, 0) << plain.output;
    EXPECT_GT (peakAfterTheStart (out), 0.05f);
    // How a musician reads the speed.
    EXPECT_TRUE (plain.output.contains ("rendered ") && (plain.output.contains ("faster than real time)") ||
                                                         plain.output.contains ("slower than real time)")))
        << plain.output;

    // The first sound with its output at the bottom of its range: silent once the gain has moved.
    auto state = stateOf (*plugin);
    ASSERT_NE (state, nullptr);
    auto* values = state->getChildByName ("pluginParameters");
    ASSERT_NE (values, nullptr);
    values->setAttribute ("outGain", -1000.0);

    // The same edited state is written in three forms: plain XML, the framework's binary XML, and
    // whatever getStateInformation returns once setState has loaded it into the hosted plug-in.
    state->writeTo (file ("own.xml"));
    juce::MemoryBlock binary;
    juce::AudioProcessor::copyXmlToBinary (*state, binary);
    file ("own.bin").replaceWithData (binary.getData(), binary.getSize());
    ASSERT_NO_FATAL_FAILURE (setState (*plugin, *state));
    juce::MemoryBlock host;
    plugin->getStateInformation (host);
    file ("host.bin").replaceWithData (host.getData(), host.getSize());

    for (const auto* name : {"own.xml", "own.bin", "host.bin"})
    {
        // Deleting the file first means each peak is read from this run's file and not from the
        // previous one.
        out.deleteFile();
        const auto run = renderWith ({"--state", file (name).getFullPathName()});
        SCOPED_TRACE (juce::String (name) + "\n" + run.output);
        ASSERT_EQ (run.exitCode, 0);
        // Exactly 0.0 is expected, so any remaining output after the ramp counts as the state not
        // taking effect.
        EXPECT_EQ (peakAfterTheStart (out), 0.0f);
    }
}
