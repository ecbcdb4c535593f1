// Keys played while a sound loads, through the VST3 wrapper as a DAW drives it: an audio thread
// renders blocks while the host changes the program or restores a state on its message thread.
// The bundle holds each load where it has stopped the voices until the test lets it go (its
// diagnostic export), so that the keys certainly fall inside the load; nothing here is a bound
// on how long a load takes.
#include "HostFixture.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <functional>
#include <thread>

namespace
{
constexpr int sustainPedal = 64;
constexpr const char* firstSound = "A Beautiful Dread Lead";
/** A sustained poly sound with a short release: a key sounds while held and stops soon after. */
constexpr const char* secondSound = "Drawbar Organ";
/** Keys are held this long from their strike; the last half second of it is measured. */
constexpr double holdSeconds = 1.5, measuredSeconds = 0.5;

juce::MidiMessage on (int note)
{
    return juce::MidiMessage::noteOn (1, note, 0.8f);
}

juce::MidiMessage off (int note)
{
    return juce::MidiMessage::noteOff (1, note);
}

/** The host's rate and block size (HostFixture's). */
constexpr double hostRate = 48000.0;
constexpr int hostBlock = 256;

int blocksOf (double seconds)
{
    return (int) std::lround (seconds * hostRate / hostBlock);
}

struct Timed
{
    int block; // from the change, or from the end of the load for what comes after it
    juce::MidiMessage message;
};

/** What a player does around a sound change, and which keys must sound at the end of their hold. */
struct Playing
{
    const char* name;
    std::vector<Timed> duringLoad, afterLoad;
    /** The first strike, from which the hold is timed; its keys are the ones measured. */
    int strikeBlock = 0;
    bool sounds = true;
};

class LoadingHost : public WithFactoryContent<HostFixture>
{
protected:
    /** How the sound changes while the audio thread plays. */
    enum class Change
    {
        program,
        state
    };

    int programOf (const juce::String& name)
    {
        for (int p = 0; p < plugin->getNumPrograms(); ++p)
            if (plugin->getProgramName (p) == name)
                return p;
        ADD_FAILURE() << name;
        return 0;
    }

    /** Loads the sound as a host's program change and waits until it and its tables are in. */
    void choose (const juce::String& name)
    {
        plugin->setCurrentProgram (programOf (name));
        ASSERT_TRUE (runMessageLoopUntil (
            [&] { return stateOf (*plugin)->getStringAttribute ("PresetFile").contains (name); }));
        runMessageLoopFor (HostedPlugin::tableLoadingMs * 2);
    }

    static_assert (hostRate == sampleRate && hostBlock == blockSize);

    bool loadHeld() const { return HostedPlugin::holdSoundLoads (juce::File (RYX_VST3_BUNDLE), -1) > 0; }
    void holdLoads (bool hold) const
    {
        HostedPlugin::holdSoundLoads (juce::File (RYX_VST3_BUNDLE), hold ? 1 : 0);
    }

    /** Plays the events on an audio thread in blocks: the sound changes before block `change`
        (none when negative), with the load held until every event meant for it is in; blocks
        are paced in real time unless the plug-in renders offline. Returns the output. */
    juce::AudioBuffer<float> play (const Playing& playing, int change, Change how,
                                   const juce::XmlElement* state = nullptr)
    {
        const bool offline = plugin->isNonRealtime();
        const int lastDuringLoad = [&] {
            int last = 0;
            for (const auto& e : playing.duringLoad)
                last = juce::jmax (last, e.block);
            return last;
        }();
        const int base = juce::jmax (0, change);
        const int length = base + playing.strikeBlock + blocksOf (holdSeconds + 0.3);

        std::atomic<bool> wantChange{false}, changeAsked{false}, loadEnded{change < 0}, released{change < 0},
            done{false};
        std::atomic<int> blocks{0};
        juce::AudioBuffer<float> output (2, length * blockSize);

        if (change >= 0)
            holdLoads (true);
        std::thread audio ([&] {
            const int channels =
                juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
            juce::AudioBuffer<float> buffer (channels, blockSize);
            juce::MidiBuffer midi;
            // Without a change, what comes after the load comes where a load would have ended.
            int loadedAt = change < 0 ? lastDuringLoad + 1 : -1;
            auto nextBlock = std::chrono::steady_clock::now();
            for (int index = 0; index < length; ++index)
            {
                midi.clear();
                if (index == change)
                {
                    // The host changes the sound on its message thread; its load is under way once
                    // the change has returned (a program: the loader's thread takes it) or once it
                    // is held (a state: the host's thread applies it and waits in the hold).
                    wantChange = true;
                    while (!changeAsked && !loadHeld())
                        std::this_thread::sleep_for (std::chrono::milliseconds (1));
                }
                for (const auto& e : playing.duringLoad)
                    if (index == base + e.block)
                        midi.addEvent (e.message, 0);
                if (change >= 0 && !released && index > change + lastDuringLoad && !offline)
                {
                    // Every key of the window is in: the load goes on once the test lets it,
                    // and the next blocks come once it has ended.
                    while (!loadHeld())
                        std::this_thread::sleep_for (std::chrono::milliseconds (1));
                    holdLoads (false);
                    released = true;
                    while (!loadEnded)
                        std::this_thread::sleep_for (std::chrono::milliseconds (1));
                }
                if (loadedAt < 0 && loadEnded)
                    loadedAt = index;
                if (loadedAt >= 0)
                    for (const auto& e : playing.afterLoad)
                        if (index == loadedAt + e.block)
                            midi.addEvent (e.message, 0);
                if (index == base + playing.strikeBlock + blocksOf (holdSeconds))
                {
                    // The player lets go of every key and the pedal: nothing carries over.
                    for (const auto& e : playing.duringLoad)
                        if (e.message.isNoteOn())
                            midi.addEvent (off (e.message.getNoteNumber()), 0);
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, sustainPedal, 0), 0);
                }

                buffer.clear();
                plugin->processBlock (buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    output.copyFrom (ch, index * blockSize, buffer, ch, 0, blockSize);
                blocks = index + 1;
                if (!offline)
                {
                    nextBlock += std::chrono::microseconds ((juce::int64) (1.0e6 * blockSize / sampleRate));
                    std::this_thread::sleep_until (nextBlock);
                }
            }
            done = true;
        });

        // The host's message thread: the change, then the end of the load.
        const auto secondFile = juce::String (secondSound) + ".SndPr";
        EXPECT_TRUE (runMessageLoopUntil (
            [&] {
                if (wantChange && !changeAsked)
                {
                    if (how == Change::program)
                        plugin->setCurrentProgram (programOf (secondSound));
                    else
                        setState (*plugin, *state);
                    changeAsked = true;
                    if (how == Change::state)
                        loadEnded = true;
                    if (offline)
                    {
                        // The block after the change waits for the sound: none renders while
                        // the load is held.
                        EXPECT_TRUE (runMessageLoopUntil ([&] { return loadHeld(); }));
                        runMessageLoopFor (100);
                        EXPECT_EQ (blocks.load(), change);
                        holdLoads (false);
                        released = true;
                    }
                }
                if (changeAsked && released && !loadEnded &&
                    stateOf (*plugin)->getStringAttribute ("PresetFile").endsWith (secondFile))
                    loadEnded = true;
                return done.load();
            },
            120000));
        audio.join();
        holdLoads (false);
        return output;
    }

    /** Level over the last half second of the hold. */
    static float heldLevel (const juce::AudioBuffer<float>& audio, int strike)
    {
        const int end = (strike + blocksOf (holdSeconds)) * blockSize,
                  length = blocksOf (measuredSeconds) * blockSize;
        return audio.getRMSLevel (0, end - length, length);
    }

    /** Each playing through a change, against the same keys on the second sound loaded first. */
    /** Each playing through a change, against the same keys on the second sound loaded first;
        one that must not sound against the first playing's held key. */
    void expectKeysSound (const std::vector<Playing>& playings, Change how)
    {
        // The host restores states by its own means: a program it asked for last would not load
        // again (the program list ignores a repeated request).
        ASSERT_NO_FATAL_FAILURE (choose (secondSound));
        const auto secondState = stateOf (*plugin);
        std::vector<float> reference;
        for (const auto& playing : playings)
            reference.push_back (heldLevel (play (playing, -1, how), playing.strikeBlock));
        ASSERT_NO_FATAL_FAILURE (choose (firstSound));
        const auto firstState = stateOf (*plugin);
        ASSERT_GT (reference[0], 0.005f);

        constexpr int change = 20;
        for (size_t i = 0; i < playings.size(); ++i)
        {
            const auto& playing = playings[i];
            SCOPED_TRACE (playing.name);
            if (how == Change::program)
                ASSERT_NO_FATAL_FAILURE (choose (firstSound));
            else
            {
                setState (*plugin, *firstState);
                runMessageLoopFor (HostedPlugin::tableLoadingMs * 2);
            }
            const auto audio = play (playing, change, how, secondState.get());
            const float level = heldLevel (audio, change + playing.strikeBlock);
            if (playing.sounds)
                EXPECT_GE (level, reference[i] / 3.0f) << "against " << reference[i];
            else
                EXPECT_LT (level, reference[0] / 10.0f) << "against " << reference[0];
        }
    }
};

/** A key struck at once, 20 and 60 ms after the change, and a chord after 30 ms. */
std::vector<Playing> keysStruckInTheLoad()
{
    return {{"a key struck with the change", {{0, on (60)}}, {}, 0},
            {"a key struck 20 ms later", {{4, on (62)}}, {}, 4},
            {"a key struck 60 ms later", {{11, on (67)}}, {}, 11},
            {"a chord 30 ms later", {{6, on (48)}, {6, on (55)}, {6, on (64)}}, {}, 6}};
}
} // namespace

TEST_F (LoadingHost, KeysStruckWhileAProgramLoadsSoundOnceItIsIn)
{
    auto playings = keysStruckInTheLoad();
    playings.push_back (
        {"a key struck and released inside the load", {{1, on (60)}, {3, off (60)}}, {}, 1, false});
    playings.push_back ({"the pedal pressed inside the load holds a key released after it",
                         {{1, on (60)}, {2, juce::MidiMessage::controllerEvent (1, sustainPedal, 127)}},
                         {{blocksOf (0.3), off (60)}},
                         1});
    expectKeysSound (playings, Change::program);
}

TEST_F (LoadingHost, AnOfflineRenderKeepsEveryKeyAfterAProgramChange)
{
    // An export renders as fast as it goes: the block after the change waits for the sound.
    plugin->setNonRealtime (true);
    std::vector<Playing> playings;
    for (const double after : {0.5, 1.5, 2.5})
        playings.push_back (
            {"a key struck after the change", {{blocksOf (after), on (60)}}, {}, blocksOf (after)});
    expectKeysSound (playings, Change::program);
}

TEST_F (LoadingHost, KeysStruckWhileTheHostRestoresAStateSound)
{
    // An undo or a project reload mid-play restores the state on the host's thread.
    expectKeysSound (keysStruckInTheLoad(), Change::state);
}
