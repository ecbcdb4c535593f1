// What a player sends while a sound loads: the blocks keep it and play it once the sound is in,
// first and in order; an offline render waits for the sound instead. The loads run as a host's
// program change runs them, on the loader's thread while an audio thread renders, and are held
// where they have stopped the voices until the test lets them go, so that the window is certain.
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "tests/plugin/ProcessorTestSupport.h"

#include <atomic>
#include <functional>
#include <thread>

namespace LoadingMidiTests
{
using namespace SynthTest;

namespace
{
constexpr int blockSize = 256, sustainPedal = 64;
constexpr double rate = 48000.0;
/** The key held from before the load: the load stops it. */
constexpr int heldBefore = 84;

int blocksOf (double seconds)
{
    return (int) std::lround (seconds * rate / blockSize);
}

juce::MidiMessage on (int note)
{
    return juce::MidiMessage::noteOn (1, note, 0.8f);
}

juce::MidiMessage off (int note)
{
    return juce::MidiMessage::noteOff (1, note);
}

/** Waits for what another thread does; a hang guard only, never reached when all is well. */
void awaitOtherThread (const std::function<bool()>& ready)
{
    for (int waited = 0; !ready() && waited < 60000; ++waited)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

/** Lets loads pass again however a test ends. */
struct LoadHold
{
    LoadHold() { RyxAudioProcessor::holdLoadsForTestHosts = true; }
    ~LoadHold() { release(); }
    static void release() { RyxAudioProcessor::holdLoadsForTestHosts = false; }
    static bool reached() { return RyxAudioProcessor::loadsHeldForTestHosts.load() > 0; }
};

/** The harness's sound (a sine on oscillator 1, a short release) as a preset file, and an audio
    thread that renders blocks while the main thread runs the message loop the loader needs. */
class LoadingRun
{
public:
    LoadingRun()
    {
        h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
        setPlain (h.envelope (RyxAudioProcessor::ampEnvelope).release, 0.02f);
        juce::XmlElement root (p.getPresetTagName());
        p.saveParametersToXml (root);
        sound = p.getPresetManager().presetsFolder.getChildFile ("Loading Test.SndPr");
        EXPECT_TRUE (root.writeTo (sound));
    }

    /** Runs block (index, midi) on an audio thread for each block until it returns false, with
        the message loop running here meanwhile; the audio thread's allocations are counted. */
    void play (const std::function<bool (int, juce::MidiBuffer&)>& block)
    {
        std::atomic<bool> done{false};
        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            for (int index = 0;; ++index)
            {
                midi.clear();
                if (!block (index, midi))
                    break;
                {
                    const AllocationCounter::Scope counting;
                    p.processBlock (buffer, midi);
                }
                output.setSize (2, (index + 1) * blockSize, true, false, true);
                for (int ch = 0; ch < 2; ++ch)
                    output.copyFrom (ch, index * blockSize, buffer, ch, 0, blockSize);
                blocksDone = index + 1;
            }
            done = true;
        });
        runMessageLoopUntil ([&] { return done.load(); }, 120000);
        audio.join();
    }

    /** As a host's program change: from a thread that is not the message thread, so that the
        loader's thread applies the sound. */
    void askForTheSound() { p.getPresetManager().loadPresetFile (sound); }

    bool holdsKey (int note)
    {
        for (int i = 0; i < p.synth.getNumVoices(); ++i)
            if (const auto* v = p.synth.getRyxVoice (i); v->holdsItsKey() && v->getKeyNote() == note)
                return true;
        return false;
    }

    float level (int fromBlock, int numBlocks) const
    {
        return rms (output, fromBlock * blockSize, numBlocks * blockSize);
    }

    Harness h{rate, blockSize};
    RyxAudioProcessor& p = *h.processor;
    juce::File sound;
    juce::AudioBuffer<float> output{2, 0};
    std::atomic<int> blocksDone{0};
};
} // namespace

TEST (RyxAudioProcessorLoadingMidi, WhatThePlayerSendsWhileASoundLoadsPlaysOnceItIsIn)
{
    // Each case plays its events while the sound loads (blocks after the change), then some
    // after it; at the end the keys it names hold their notes, and the others are silent.
    struct Timed
    {
        int block;
        juce::MidiMessage message;
    };
    const struct
    {
        const char* name;
        std::vector<Timed> duringLoad, afterLoad;
        std::vector<int> sounding;
    } cases[] = {
        {"a key struck with the change", {{0, on (60)}}, {}, {60}},
        {"keys struck 20 and 60 ms later", {{4, on (62)}, {11, on (67)}}, {}, {62, 67}},
        {"a chord 30 ms later", {{6, on (48)}, {6, on (55)}, {6, on (64)}}, {}, {48, 55, 64}},
        {"a key struck and released inside the load", {{1, on (60)}, {3, off (60)}}, {}, {}},
        {"the pedal pressed inside the load holds a key released after it",
         {{1, on (60)}, {2, juce::MidiMessage::controllerEvent (1, sustainPedal, 127)}},
         {{2, off (60)}},
         {60}},
        {"the key held before the load released inside it", {{2, off (heldBefore)}}, {}, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoadingRun run;
        const LoadHold hold;
        constexpr int change = 10, heldBlock = change + 12;
        int loadedAt = -1;
        bool heldBlockSilent = false;
        AllocationCounter::reset();
        run.play ([&] (int index, juce::MidiBuffer& midi) {
            if (index == 0)
                midi.addEvent (on (heldBefore), 0);
            if (index == change)
                run.askForTheSound();
            for (const auto& e : c.duringLoad)
                if (index == change + e.block)
                    midi.addEvent (e.message, 0);
            // Every event of the window is in: the load waits where it has stopped the voices
            // (a block rendered then is silent), and goes on once this block is done; the next
            // blocks come once it has ended.
            if (index == heldBlock)
                awaitOtherThread (LoadHold::reached);
            if (index == heldBlock + 1)
            {
                heldBlockSilent = run.level (heldBlock, 1) == 0.0f;
                LoadHold::release();
                awaitOtherThread ([&] { return !run.p.isSoundLoading(); });
                loadedAt = index;
            }
            if (loadedAt >= 0)
                for (const auto& e : c.afterLoad)
                    if (index == loadedAt + e.block)
                        midi.addEvent (e.message, 0);
            return loadedAt < 0 || index < loadedAt + blocksOf (0.5);
        });

        EXPECT_TRUE (heldBlockSilent);
        EXPECT_EQ (AllocationCounter::count(), 0);
        EXPECT_FALSE (run.holdsKey (heldBefore));
        for (const int note : c.sounding)
            EXPECT_TRUE (run.holdsKey (note)) << note;
        const float end = run.level (run.blocksDone - blocksOf (0.2), blocksOf (0.2));
        if (c.sounding.empty())
            EXPECT_LT (end, 1.0e-4f);
        else
            EXPECT_GT (end, 0.05f);
    }
}

TEST (RyxAudioProcessorLoadingMidi, AnOfflineRenderWaitsForTheSoundBeforeItsNextBlock)
{
    // An export: the block after the change waits until the sound is in, however long the load
    // takes, so that keys struck 0.5, 1.5 and 2.5 s after it sound from their strike.
    LoadingRun run;
    run.p.setNonRealtime (true);
    const LoadHold hold;
    constexpr int change = 10;
    const int keys[] = {60, 64, 67};
    const double strikes[] = {0.5, 1.5, 2.5}, holdSeconds = 1.5;

    // Lets the load go once it is held, and notes how far the render got meanwhile.
    std::atomic<int> blocksWhileHeld{-1};
    std::thread letGo ([&] {
        awaitOtherThread (LoadHold::reached);
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        blocksWhileHeld = run.blocksDone.load();
        LoadHold::release();
    });

    bool heldAtHoldsEnd[3] = {};
    run.play ([&] (int index, juce::MidiBuffer& midi) {
        if (index == change)
            run.askForTheSound();
        for (int k = 0; k < 3; ++k)
        {
            const int strike = change + blocksOf (strikes[k]), release = strike + blocksOf (holdSeconds);
            if (index == strike)
                midi.addEvent (on (keys[k]), 0);
            if (index == release)
            {
                heldAtHoldsEnd[k] = run.holdsKey (keys[k]);
                midi.addEvent (off (keys[k]), 0);
            }
        }
        return index < change + blocksOf (strikes[2] + holdSeconds) + 1;
    });
    letGo.join();

    EXPECT_EQ (blocksWhileHeld.load(), change) << "no block renders while the sound loads";
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_TRUE (heldAtHoldsEnd[k]) << keys[k];
        const int strike = change + blocksOf (strikes[k]);
        EXPECT_GT (run.level (strike + blocksOf (1.0), blocksOf (0.5)), 0.05f) << keys[k];
    }
}
} // namespace LoadingMidiTests
