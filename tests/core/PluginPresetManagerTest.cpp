/*
 * Tests how the preset manager loads preset files. A load on the message thread applies the custom
 * state and the parameter values once and makes the file current. A missing file, a folder, a pipe
 * or a device only becomes current, and a file that is not XML or is too large changes nothing. A
 * request from another thread is applied later, on the loader's thread, while the message thread
 * pumps. The fixture registers a LoaderLog in SetUp and removes it in TearDown, so every test can
 * read the sequence of notifications.
 */
#include "core/PluginPresetManager.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"
#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// Records every notification in arrival order, so a test can compare the whole sequence of files
// and modified flags, not just the last one.
struct LoaderLog : PluginPresetManager::Listener
{
    void presetFileChanged (PluginPresetManager*, const juce::File& f) override { files.add (f); }
    void hasBeenModifiedChanged (PluginPresetManager*, bool m) override { modified.add (m); }
    juce::Array<juce::File> files;
    juce::Array<bool> modified;
};

class PresetLoaderTest : public ::testing::Test
{
protected:
    // Declared before the processor, so the roots exist when the processor is built and still
    // exist when it is destroyed.
    TempDataRoots roots;
    TestProcessor processor;
    LoaderLog log;

    void SetUp() override { processor.getPresetManager().addListener (&log); }
    void TearDown() override { processor.getPresetManager().removeListener (&log); }

    // Uses the root name AnyRoot rather than the processor's tag, so the first test also shows
    // that a preset file is applied whatever its root is called; gain is written in plain units.
    juce::File writePreset (const juce::String& name, const juce::String& custom, float gainPlain)
    {
        auto f = roots.folder().getChildFile (name);
        f.replaceWithText ("<AnyRoot custom=\"" + custom + "\"><pluginParameters gain=\"" +
                           juce::String (gainPlain) + "\"/></AnyRoot>");
        return f;
    }
    PluginPresetManager& loader() { return processor.getPresetManager(); }
};
} // namespace

// customLoads counts calls to loadCustomStateFromXml. A second load of the file that is already
// current is skipped, unless the modified flag is set; the forced reload then clears the flag.
TEST_F (PresetLoaderTest, SameFileTwiceLoadsOnceUnlessModified)
{
    const auto f = writePreset ("a.SndPr", "a", -3.0f);
    loader().loadPresetFile (f);
    EXPECT_EQ (processor.customLoads, 1);
    EXPECT_EQ (processor.customValue, "a"); // another root name is still applied
    EXPECT_EQ (loader().getCurrentPresetFile(), f);

    loader().loadPresetFile (f);
    EXPECT_EQ (processor.customLoads, 1);

    loader().setHasBeenModified (true);
    loader().loadPresetFile (f);
    EXPECT_EQ (processor.customLoads, 2);
    EXPECT_FALSE (loader().hasBeenModified());
}

// Neither a missing file nor a folder is read. Each still becomes current and is reported to
// listeners, while the modified flag keeps the true set before the loop.
TEST_F (PresetLoaderTest, MissingFileAndFolderOnlyBecomeCurrent)
{
    loader().setHasBeenModified (true);
    for (const auto& f : {roots.folder().getChildFile ("missing.SndPr"), roots.folder()})
    {
        loader().loadPresetFile (f);
        EXPECT_EQ (loader().getCurrentPresetFile(), f);
        EXPECT_EQ (log.files.getLast(), f);
    }
    EXPECT_EQ (processor.customLoads, 0);
    EXPECT_TRUE (loader().hasBeenModified());
}

TEST_F (PresetLoaderTest, APipeOrADeviceOnlyBecomesCurrentAndAHugeFileChangesNothing)
{
    // As a missing file: never opened (a pipe waits for a writer in open(), /dev/zero never
    // ends). A sparse file of gigabytes is read no further than the largest preset.
    const auto pipe = roots.folder().getChildFile ("pipe.SndPr");
    const auto zero = roots.folder().getChildFile ("zero.SndPr");
    const auto huge = roots.folder().getChildFile ("huge.SndPr");
    ASSERT_TRUE (HostileFiles::fifo (pipe));
    ASSERT_TRUE (HostileFiles::linkToDevZero (zero));
    // Shifting 4 left by 30 gives 4,294,967,296 bytes: a sparse file of 4 GiB that takes almost no
    // disk space.
    ASSERT_TRUE (HostileFiles::sparse (huge, (juce::int64) 4 << 30));

    const HangGuard guard ("loading a pipe, a device or a sparse file as a preset",
                           std::chrono::seconds (60));
    loader().setHasBeenModified (true);
    for (const auto& f : {pipe, zero})
    {
        loader().loadPresetFile (f);
        EXPECT_EQ (loader().getCurrentPresetFile(), f);
    }
    EXPECT_TRUE (loader().hasBeenModified());

    // On the loader's thread.
    std::thread other ([&] { loader().loadPresetFile (huge); });
    other.join();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return !loader().isLoading(); }));
    EXPECT_EQ (processor.customLoads, 0);
    // The oversized file is neither applied nor made current, unlike the pipe and the device
    // above.
    EXPECT_NE (loader().getCurrentPresetFile(), huge);
}

// Unlike a missing file, a file that exists but does not parse leaves the previous current file in
// place, and the gain keeps the 0.9 set before the load.
TEST_F (PresetLoaderTest, NonXmlChangesNothing)
{
    auto f = roots.folder().getChildFile ("broken.SndPr");
    f.replaceWithText ("this is not xml");
    processor.gain->setValue (0.9f);
    loader().loadPresetFile (f);
    EXPECT_EQ (processor.customLoads, 0);
    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.9f);
    EXPECT_NE (loader().getCurrentPresetFile(), f);
}

// Setting true twice notifies only once. While loadingState is true, a request to clear the flag
// is ignored, so edits made during an apply cannot mark the sound unmodified.
TEST_F (PresetLoaderTest, ModifiedFlagRules)
{
    loader().setHasBeenModified (true);
    loader().setHasBeenModified (true);
    EXPECT_EQ (log.modified, juce::Array<bool> ({true}));

    processor.loadingState = true;
    loader().setHasBeenModified (false);
    EXPECT_TRUE (loader().hasBeenModified());
    processor.loadingState = false;
}

TEST_F (PresetLoaderTest, RequestFromAnotherThreadIsAppliedOnTheLoaderThread)
{
    const auto f = writePreset ("threaded.SndPr", "threaded", -20.0f);
    std::atomic<bool> returned{false};
    std::atomic<int> loadsWhenReturned{-1};

    std::thread other ([&] {
        loader().loadPresetFile (f);
        loadsWhenReturned = processor.customLoads;
        returned = true;
    });
    other.join();
    EXPECT_EQ (loadsWhenReturned.load(), 0); // the message thread is not pumping: nothing applied yet

    EXPECT_TRUE (runMessageLoopUntil ([&] { return processor.customLoads == 1; }));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return !loader().isLoading(); }));
    EXPECT_EQ (processor.customValue, "threaded");
    // The preset stores a gain of -20 in plain units; a tolerance of 1e-3 allows for the round
    // trip through the normalised value.
    EXPECT_NEAR (processor.gain->getPlainValue(), -20.0f, 1e-3);
    EXPECT_EQ (loader().getCurrentPresetFile(), f);
}

TEST_F (PresetLoaderTest, GesturesReachTheHostOnlyFromTheMessageThread)
{
    // A host's wrapper may read its own state while it takes a gesture: a preset applied on the
    // loader's thread sets its values without gestures; on the message thread each is one gesture.
    struct HostLog : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override
        {
            gesture (true);
        }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override
        {
            gesture (false);
        }
        void gesture (bool begin)
        {
            if (!juce::MessageManager::existsAndIsCurrentThread())
                ++offMessageThread;
            ++(begin ? begins : ends);
        }
        // Atomic, because these callbacks may run on the loader's thread while the test thread
        // reads the counts.
        std::atomic<int> changes{0}, begins{0}, ends{0}, offMessageThread{0};
    };

    // Both paths must change every parameter exactly once. Only the message-thread path wraps each
    // change in a begin/end gesture pair, so begins is 0 for the loader thread and numParameters
    // otherwise.
    for (const bool fromAnotherThread : {true, false})
    {
        SCOPED_TRACE (fromAnotherThread ? "loader thread" : "message thread");
        HostLog host;
        processor.addListener (&host);
        const int loadsBefore = processor.customLoads;
        const auto f = writePreset (fromAnotherThread ? "threaded.SndPr" : "direct.SndPr", "x", -20.0f);
        if (fromAnotherThread)
            std::thread ([&] { loader().loadPresetFile (f); }).join();
        else
            loader().loadPresetFile (f);
        // Waits both for the custom load and for the end of loading before removing the listener,
        // so no late callback reaches a HostLog that is about to be destroyed.
        EXPECT_TRUE (runMessageLoopUntil (
            [&] { return processor.customLoads == loadsBefore + 1 && !loader().isLoading(); }));
        processor.removeListener (&host);

        const int numParameters = processor.getParameters().size();
        EXPECT_EQ (host.changes.load(), numParameters);
        EXPECT_EQ (host.offMessageThread.load(), 0);
        EXPECT_EQ (host.begins.load(), fromAnotherThread ? 0 : numParameters);
        EXPECT_EQ (host.ends.load(), host.begins.load());
    }
}

// Two requests are queued back to back, with no pumping between them. The test checks only the end
// state: b's custom value is applied and b is current.
TEST_F (PresetLoaderTest, NewestRequestFromAnotherThreadWins)
{
    const auto a = writePreset ("first.SndPr", "first", -20.0f);
    const auto b = writePreset ("second.SndPr", "second", -30.0f);
    std::thread other ([&] {
        loader().loadPresetFile (a);
        loader().loadPresetFile (b);
    });
    other.join();
    EXPECT_TRUE (
        runMessageLoopUntil ([&] { return processor.customValue == "second" && !loader().isLoading(); }));
    EXPECT_EQ (loader().getCurrentPresetFile(), b);
}

TEST (PresetLoader, DestructorStopsAWaitingPass)
{
    TempDataRoots roots;
    auto f = roots.folder().getChildFile ("p.SndPr");
    // A root with only a custom attribute is enough, because the pass must never get as far as
    // applying it.
    f.replaceWithText ("<RYX2 custom=\"x\"/>");
    auto processor = std::make_unique<TestProcessor>();
    std::thread other ([&] { processor->getPresetManager().loadPresetFile (f); });
    other.join();

    // The loader waits for the message-manager lock, which this thread holds by not pumping;
    // destroying the processor must stop it without applying anything and without hanging.
    const auto start = juce::Time::getMillisecondCounter();
    processor.reset();
    // The counter is unsigned, so the difference stays correct even if the counter wraps between
    // the two reads.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start,
               (juce::uint32) PluginPresetManager::stopTimeoutMs);
}

// The overridden name changes nothing here: the presets folder is the same path that StateTest
// expects for the plain processor.
TEST (PresetLoader, EffectUnitsShareTheSynthesiserPresetsFolder)
{
    TempDataRoots roots;
    struct Unit : TestProcessor
    {
        const juce::String getName() const override { return "Some Effect"; }
    } unit;
    EXPECT_EQ (unit.getPresetManager().presetsFolder,
               roots.systemRoot().getChildFile ("Virelo Works/RYX 2/Presets"));
}

TEST (PresetLoader, AStateReadWaitsForAPassInProgress)
{
    // A host may read the state on its own thread while a program it chose is applied on the
    // loader's thread: the read must see the whole preset, never half of it.
    struct SlowProcessor : TestProcessor
    {
        // Blocks the pass inside the custom-state load until release is signalled, capped at 5000
        // ms, so a state read can be attempted in the middle of the pass.
        void loadCustomStateFromXml (const juce::XmlElement& root) override
        {
            inPass = true;
            release.wait (5000);
            TestProcessor::loadCustomStateFromXml (root);
        }
        std::atomic<bool> inPass{false};
        juce::WaitableEvent release;
    };
    TempDataRoots roots;
    SlowProcessor processor;
    auto f = roots.folder().getChildFile ("slow.SndPr");
    f.replaceWithText ("<RYX2 custom=\"loaded\"/>");

    std::atomic<bool> readReturned{false}, returnedDuringPass{true}, done{false};
    juce::String customRead;
    std::thread host ([&] {
        processor.getPresetManager().loadPresetFile (f);
        // Spins until the loader's thread has entered the pass. Starting the reader any earlier
        // would not test a read during a pass.
        while (!processor.inPass)
            juce::Thread::sleep (1);
        std::thread reader ([&] {
            juce::MemoryBlock blob;
            processor.getStateInformation (blob);
            customRead = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize())
                             ->getStringAttribute ("custom");
            readReturned = true;
        });
        // After 100 ms the reader must still be blocked. returnedDuringPass starts as true, so if
        // this store never happened the test would fail.
        juce::Thread::sleep (100);
        returnedDuringPass = readReturned.load();
        processor.release.signal();
        reader.join();
        done = true;
    });
    // The pass runs with the message thread (this one) locked.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return done.load(); }, 10000));
    host.join();
    EXPECT_FALSE (returnedDuringPass.load());
    EXPECT_EQ (customRead, "loaded");
}

TEST (PresetLoader, ListenersAreNeverCalledOnTwoThreadsAtOnce)
{
    // A host restores its state on its own thread (the preset file becomes current) while the
    // message thread marks the sound modified. The first call waits inside its listener until
    // the second has had every chance to start.
    struct Overlap : PluginPresetManager::Listener
    {
        void presetFileChanged (PluginPresetManager*, const juce::File&) override { enter(); }
        void hasBeenModifiedChanged (PluginPresetManager*, bool) override { enter(); }
        // inside is incremented before it is tested, so a second concurrent entry sees 1 and
        // records the overlap. The 200 ms sleep keeps the first call inside its listener while the
        // main thread starts the second one.
        void enter()
        {
            if (inside++ > 0)
                overlapped = true;
            entered.signal();
            juce::Thread::sleep (200);
            --inside;
        }
        std::atomic<int> inside{0};
        std::atomic<bool> overlapped{false};
        juce::WaitableEvent entered;
    };
    TempDataRoots roots;
    TestProcessor processor;
    Overlap listener;
    auto& loader = processor.getPresetManager();
    loader.addListener (&listener);

    std::thread host ([&] { loader.setCurrentPresetFile (roots.folder().getChildFile ("a.SndPr")); });
    ASSERT_TRUE (listener.entered.wait (5000));
    // Negating the current flag guarantees a real change, so hasBeenModifiedChanged fires while
    // the host thread may still be inside presetFileChanged.
    loader.setHasBeenModified (!loader.hasBeenModified());
    host.join();
    loader.removeListener (&listener);
    EXPECT_FALSE (listener.overlapped.load());
}
