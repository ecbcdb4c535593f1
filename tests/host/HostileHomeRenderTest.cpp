// The render tool, as a musician runs it, in a home whose folders hold what a downloaded pack or a
// user's own library can hold where a file is expected: links to /dev/zero, pipes, sparse files
// of gigabytes, a settings file of tens of thousands of names. Each run must end on its own with
// finite sound, in a few hundred megabytes.
#include "HostFixture.h"
#include "core/OutsideFile.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{
/** What a run of the tool came to: its exit, the most memory it held and what it printed. */
struct ToolRun
{
    int exitCode = -1; // -1: killed by a signal (signal says which)
    int signal = 0;
    bool overran = false; // killed here: it took minutes, or memory past what any run needs
    long maxResidentKb = 0;
    double seconds = 0.0;
    juce::String output;
};

// A run that passes these is stopped: far past the limits the tests check, well before a runaway
// read takes the machine's memory.
constexpr double overrunSeconds = 90.0;
constexpr long overrunResidentKb = 2L << 20;
constexpr long maxResidentKb = 300L << 10;
/** How many times the render of the plug-in's own state a state of long lists may take. */
constexpr double listCostFactor = 6.0;

long residentKb (pid_t pid)
{
    const auto status = juce::File ("/proc/" + juce::String (pid) + "/status").loadFileAsString();
    return status.fromFirstOccurrenceOf ("VmRSS:", false, false).trim().getLargeIntValue();
}

/** Runs the render tool with the arguments, its output in a file, and waits for it (stopping it
    should it overrun). Its peak memory comes from the kernel's record of the child. */
ToolRun runTool (const juce::StringArray& arguments)
{
    ToolRun run;
    const juce::TemporaryFile log (".log");
    std::vector<std::string> words{RYX_RENDER_TOOL};
    for (const auto& a : arguments)
        words.push_back (a.toStdString());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back (w.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, log.getFile().getFullPathName().toRawUTF8(),
                                      O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);
    pid_t pid = 0;
    const auto spawned = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    if (spawned != 0)
        return run;

    const auto start = juce::Time::getMillisecondCounterHiRes();
    int status = 0;
    struct rusage usage = {};
    for (;;)
    {
        const auto done = wait4 (pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        const auto elapsed = (juce::Time::getMillisecondCounterHiRes() - start) * 0.001;
        if (!run.overran && (elapsed > overrunSeconds || residentKb (pid) > overrunResidentKb))
        {
            run.overran = true;
            kill (pid, SIGKILL);
        }
        juce::Thread::sleep (20);
    }
    run.seconds = (juce::Time::getMillisecondCounterHiRes() - start) * 0.001;
    run.maxResidentKb = usage.ru_maxrss;
    if (WIFEXITED (status))
        run.exitCode = WEXITSTATUS (status);
    else if (WIFSIGNALED (status))
        run.signal = WTERMSIG (status);
    run.output = log.getFile().loadFileAsString();
    return run;
}

/** Whether every sample of the WAV file is finite; its loudest one in peak. */
bool isFinite (const juce::File& wav, float& peak)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (wav));
    if (reader == nullptr || reader->lengthInSamples < 1)
        return false;
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    peak = 0.0f;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto x = audio.getSample (ch, i);
            if (!std::isfinite (x))
                return false;
            peak = juce::jmax (peak, std::abs (x));
        }
    return true;
}

using Maker = std::function<bool (const juce::File&)>;

bool sparse4GB (const juce::File& f)
{
    return HostileFiles::sparse (f, (juce::int64) 4 << 30);
}

/** The plug-in's settings document holding count values of distinct names. */
std::string settingsWithValues (int count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
    for (int i = 0; i < count; ++i)
        text += "  <VALUE name=\"k" + std::to_string (i) + "\" val=\"1\"/>\n";
    return text + "</PROPERTIES>\n";
}

/** A hostile file at a path below the home, made by make. */
struct Case
{
    const char* what;
    const char* path;
    Maker make;
};
} // namespace

class HostileHomeRender : public HostFixture
{
protected:
    // A private home with the factory content; the plug-in is loaded by the tool, not here.
    void SetUp() override
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("ryx-hostile-" + juce::Uuid().toString());
        home.createDirectory();
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ASSERT_NO_FATAL_FAILURE (installFactoryContent());
    }

    void TearDown() override
    {
        out.deleteFile();
        HostFixture::TearDown();
    }

    juce::File data (const juce::String& relative) const
    {
        return home.getChildFile (".local/share/Virelo Works/RYX 2").getChildFile (relative);
    }

    juce::File settings() const { return home.getChildFile (".config/Virelo Works/RYX 2/RYX 2.settings"); }

    /** Renders the built-in phrase with the arguments added. */
    ToolRun render (const juce::StringArray& more = {})
    {
        out.deleteFile();
        juce::StringArray arguments{"--plugin", RYX_VST3_BUNDLE, "--out", out.getFullPathName(), "--bpm",
                                    "240"};
        arguments.addArray (more);
        const auto run = runTool (arguments);
        std::cout << "    " << juce::String (run.seconds, 2) << " s, " << run.maxResidentKb / 1024 << " MB"
                  << std::endl;
        return run;
    }

    /** The run ended on its own and well, with finite sound and in bounded memory; audible when
        the first sound played untouched. */
    void expectAWellRun (const ToolRun& run, bool audible)
    {
        SCOPED_TRACE (run.output);
        EXPECT_FALSE (run.overran);
        EXPECT_EQ (run.signal, 0);
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_LT (run.maxResidentKb, maxResidentKb);
        EXPECT_FALSE (run.output.contains ("killing thread by force"));
        float peak = 0.0f;
        EXPECT_TRUE (isFinite (out, peak));
        if (audible)
        {
            EXPECT_GT (peak, 0.05f);
        }
    }

    /** The first sound's state from a plug-in loaded here, before anything hostile is made. */
    std::unique_ptr<juce::XmlElement> firstSoundState()
    {
        auto loaded = loadPlugin();
        if (loaded == nullptr || !HostedPlugin::waitUntilReady (*loaded, HostFixture::readyTimeoutMs))
            return nullptr;
        return stateOf (*loaded);
    }

    const juce::File out = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("ryx-hostile-" + juce::Uuid().toString() + ".wav");
};

TEST_F (HostileHomeRender, FilesInThePlugInsFoldersThatAreNoFilesOfOurs)
{
    // Each crashed or hung every start: the preset database read a link to /dev/zero until the
    // process died and a sparse file whole; the settings file as such a link died at 4.2 GB, as a
    // pipe never finished loading, and with 22,308 names took a minute or more.
    const auto manyNames = settingsWithValues (22308);
    const auto userPreset = "Presets/Sound Presets/User/X.SndPr";
    // clang-format off
    const Case cases[] = {
        {"a preset linked to /dev/zero", userPreset, HostileFiles::linkToDevZero},
        {"a sparse 4 GB preset",         userPreset, sparse4GB},
        {"a preset that is a pipe",      userPreset, HostileFiles::fifo},
        {"the settings linked to /dev/zero", nullptr, HostileFiles::linkToDevZero},
        {"the settings as a pipe",           nullptr, HostileFiles::fifo},
        {"sparse 4 GB settings",             nullptr, sparse4GB},
        {"settings of 22,308 names",         nullptr, [&] (const juce::File& f) {
             return f.getParentDirectory().createDirectory().wasOk()
                    && f.replaceWithData (manyNames.data(), manyNames.size()); }},
    };
    // clang-format on
    const HangGuard guard ("the render tool with hostile files in its home", std::chrono::seconds (900));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::cout << "  " << c.what << std::endl;
        const auto file = c.path != nullptr ? data (c.path) : settings();
        settings().getParentDirectory().deleteRecursively(); // no settings of an earlier run
        ASSERT_TRUE (c.make (file));

        // Twice: the first run sets a damaged settings file aside, the next reads the fresh one.
        expectAWellRun (render(), true);
        if (c.path == nullptr)
        {
            EXPECT_TRUE (settings().getSiblingFile ("RYX 2.settings.damaged").exists());
            EXPECT_TRUE (OutsideFile::isRegularFile (settings()));
        }
        expectAWellRun (render(), true);
        if (c.path != nullptr)
            file.deleteFile();
    }
}

TEST_F (HostileHomeRender, AStateNamingAPipeOrADeviceAsATableSampleSubWaveOrImpulse)
{
    // A pipe named as the impulse never returned from setting the state; named as a table,
    // sample or sub wave it held a loading thread in open(), which the unload killed by force.
    auto state = firstSoundState();
    ASSERT_NE (state, nullptr);
    auto* values = state->getChildByName ("pluginParameters");
    ASSERT_NE (values, nullptr);

    // clang-format off
    const struct { const char* what; Maker make; } kinds[] = {
        {"pipes",                HostileFiles::fifo},
        {"links to /dev/zero",   HostileFiles::linkToDevZero},
    };
    // clang-format on
    const HangGuard guard ("the render tool with a state naming hostile files", std::chrono::seconds (600));
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.what);
        std::cout << "  " << kind.what << std::endl;
        for (const auto* path : {"Waves/User/Main Osc/table.wav", "Waves/User/Sampler Osc/sample_C3.wav",
                                 "Waves/User/Main Osc/sub.flac", "Presets/IR Presets/User/F.wav"})
        {
            data (path).deleteFile();
            ASSERT_TRUE (kind.make (data (path)));
        }

        values->setAttribute ("mainOscsFiles", "Waves/User/Main Osc/table.wav;;");
        values->setAttribute ("samplerOscsFiles", "Waves/User/Sampler Osc/sample_C3.wav;;");
        values->setAttribute ("subOscsFiles", "Waves/User/Main Osc/sub.flac;;");
        values->setAttribute ("inserts", "26;0;0;0;0");
        values->setAttribute ("InsertFx1Active", 1);
        values->deleteAllChildElementsWithTagName ("insert0");
        values->createNewChildElement ("insert0")->setAttribute ("IR", "IR Presets/User/F.wav");
        const auto stateFile = home.getChildFile ("state.xml");
        ASSERT_TRUE (state->writeTo (stateFile));

        expectAWellRun (render ({"--state", stateFile.getFullPathName()}), false);
    }
}

TEST_F (HostileHomeRender, TheToolsOwnInputsAreReadOnceAndBounded)
{
    // A state or MIDI file linked to /dev/zero was read until the tool died, a pipe waited for a
    // writer for good, and a state of any size was read whole. Each is refused as a file that is
    // no state (or no MIDI file) is: a message and a failing exit.
    const auto hugeState = home.getChildFile ("huge.xml");
    {
        // A well-formed document far larger than any state.
        juce::FileOutputStream stream (hugeState);
        ASSERT_TRUE (stream.openedOk());
        stream << "<RYX2><pluginParameters/>";
        const auto line = juce::String::repeatedString ("<a/>", 1 << 10) + "\n";
        for (int i = 0; i < 6000; ++i)
            stream << line;
        stream << "</RYX2>";
    }
    // clang-format off
    const struct { const char* what; const char* option; const char* name; Maker make; } cases[] = {
        {"a state linked to /dev/zero", "--state", "zero.xml",   HostileFiles::linkToDevZero},
        {"a state that is a pipe",      "--state", "pipe.xml",   HostileFiles::fifo},
        {"a sparse 4 GB state",         "--state", "sparse.xml", sparse4GB},
        {"a 24 MB state",               "--state", "huge.xml",   [] (const juce::File&) { return true; }},
        {"a MIDI file linked to /dev/zero", "--midi", "zero.mid",   HostileFiles::linkToDevZero},
        {"a MIDI file that is a pipe",      "--midi", "pipe.mid",   HostileFiles::fifo},
        {"a sparse 4 GB MIDI file",         "--midi", "sparse.mid", sparse4GB},
    };
    // clang-format on
    const HangGuard guard ("the render tool with hostile inputs", std::chrono::seconds (600));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::cout << "  " << c.what << std::endl;
        const auto file = home.getChildFile (c.name);
        ASSERT_TRUE (c.make (file));
        const auto run = render ({c.option, file.getFullPathName()});
        SCOPED_TRACE (run.output);
        EXPECT_FALSE (run.overran);
        EXPECT_EQ (run.signal, 0);
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_TRUE (
            run.output.contains ("ryx_render: ") &&
            run.output.contains (juce::String (c.option) == "--state" ? "is not a state" : "MIDI file"));
        EXPECT_LT (run.maxResidentKb, maxResidentKb);
        EXPECT_FALSE (out.existsAsFile());
    }
}

TEST_F (HostileHomeRender, LibrariesThatLinkBackUpOrNestDeep)
{
    // Two links back up in the tables' user folder hung the plug-in's creation for good, and the
    // same in the impulses' folder the convolution's constructor once a state used it; a chain of
    // 1,000 folders took minutes, each folder walked again from inside the first walk.
    for (const auto* folder : {"Waves/User/Main Osc", "Waves/User/Sampler Osc", "Presets/IR Presets/User"})
    {
        ASSERT_TRUE (HostileFiles::linksBackUp (data (folder).getChildFile ("pack")));
        ASSERT_NE (HostileFiles::deepChain (data (folder).getChildFile ("chain"), 1000), juce::File());
    }

    auto state = firstSoundState();
    ASSERT_NE (state, nullptr);
    auto* values = state->getChildByName ("pluginParameters");
    ASSERT_NE (values, nullptr);
    values->setAttribute ("inserts", "26;0;0;0;0");
    values->setAttribute ("InsertFx1Active", 1);
    const auto stateFile = home.getChildFile ("state.xml");
    ASSERT_TRUE (state->writeTo (stateFile));

    const HangGuard guard ("the render tool over libraries that link back up", std::chrono::seconds (300));
    std::cout << "  the built-in phrase" << std::endl;
    expectAWellRun (render(), true);
    std::cout << "  a state using the convolution" << std::endl;
    expectAWellRun (render ({"--state", stateFile.getFullPathName()}), true);
}

TEST_F (HostileHomeRender, HostStatesOfMillionsOfEntries)
{
    // States a host handed back cost gigabytes and took up to a minute to set. Past the reader's
    // bounds each is refused as a damaged state is (the tool says it is no state of the plug-in);
    // within them only what the plug-in keeps is built, in seconds and a few hundred megabytes.
    auto state = firstSoundState();
    ASSERT_NE (state, nullptr);
    const auto own = state->toString();
    const auto closing = "</" + state->getTagName() + ">";

    // The plug-in's own state with count copies of child before its end.
    const auto withMany = [&] (const char* name, const juce::String& child, int count) {
        const auto file = home.getChildFile (name);
        juce::FileOutputStream stream (file);
        stream << own.upToLastOccurrenceOf (closing, false, false);
        for (int i = 0; i < count; ++i)
            stream << child;
        stream << closing << "\n";
        return file;
    };
    // The plug-in's own state with count children made by make at the start of its list.
    const auto withLongList = [&] (const char* name, const char* list, int count,
                                   const std::function<juce::XmlElement*(int)>& make) {
        juce::XmlElement copy (*state);
        auto* parent = copy.getChildByName (list);
        EXPECT_NE (parent, nullptr);
        if (parent != nullptr)
            for (int i = count; --i >= 0;) // prepended from the last: appending walks the list
                parent->prependChildElement (make (i));
        const auto file = home.getChildFile (name);
        EXPECT_TRUE (copy.writeTo (file));
        return file;
    };
    const auto connection = [] (int i) {
        auto* e = new juce::XmlElement ("connection");
        e->setAttribute ("dest", "d" + juce::String (i));
        e->setAttribute ("hidden", 1);
        return e;
    };
    const auto node = [] (int i) {
        auto* e = new juce::XmlElement ("node");
        e->setAttribute ("x", 1.0 - i / 90000.0);
        e->setAttribute ("y", (i % 3) / 2.0);
        return e;
    };

    // clang-format off
    const struct { const char* what; juce::File file; bool isTaken; } cases[] = {
        {"500,000 arpeggiator entries", withMany ("arp.xml", "<NoteEntries>" +
             juce::String::repeatedString ("<n/>", 500000) + "</NoteEntries>", 1), false},
        {"1,000,000 text elements",     withMany ("text.xml", "<t>x</t>", 1000000), false},
        {"90,000 matrix connections",   withLongList ("matrix.xml", "ModMatrix", 90000, connection), true},
        {"90,000 curve nodes",          withLongList ("curve.xml", "GEnv0", 90000, node), true},
    };
    // clang-format on
    const HangGuard guard ("the render tool with host states of long lists", std::chrono::seconds (300));

    // The control: the plug-in's own state, rendered the same way on this machine, now. A long
    // list costs a few times that at most; one set quadratically cost it many times over.
    std::cout << "  the plug-in's own state" << std::endl;
    const auto ownFile = home.getChildFile ("own.xml");
    ASSERT_TRUE (state->writeTo (ownFile));
    const auto control = render ({"--state", ownFile.getFullPathName()});
    expectAWellRun (control, true);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::cout << "  " << c.what << std::endl;
        const auto run = render ({"--state", c.file.getFullPathName()});
        EXPECT_LT (run.seconds, listCostFactor * control.seconds) << "own state: " << control.seconds << " s";
        if (c.isTaken)
        {
            expectAWellRun (run, true);
            continue;
        }
        SCOPED_TRACE (run.output);
        EXPECT_FALSE (run.overran);
        EXPECT_EQ (run.signal, 0);
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_TRUE (run.output.contains ("is not a state"));
        EXPECT_LT (run.maxResidentKb, maxResidentKb);
    }
}
