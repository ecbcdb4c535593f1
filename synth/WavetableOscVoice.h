#pragma once

#include "synth/OscBlockContext.h"
#include "synth/OscNoteControl.h"
#include "synth/RyxWavetable.h"
#include "synth/RyxWavetableOscData.h"
#include "synth/TableMailbox.h"
#include "synth/oscillators/UnisonLanes.h"

#include <array>
#include <atomic>
#include <vector>

/** The sound source of one main oscillator in one voice: the oscillator's wavetable as one to
    nine detuned unison copies spread over the stereo field, plus a sub oscillator an octave
    down, with key tracking, drift, glide, velocity gain, morph with velocity, phase offset and
    FM as phase modulation, hard sync under the table's window, and pulse-width compression. For
    every sample it reads the band-limited copy that keeps the played harmonics below about
    22 kHz.

    Threads: everything runs on the audio thread under the engine's recursive lock, which the
    voice holds around beginBlock() and render(); setWavetable() and setSubWave() (note start and
    stop) take it themselves. A table delivered from another thread goes through
    deliverWavetable() / deliverSubWave(), which never lock: the engine swaps it in at its next
    beginBlock(), so the audio thread never waits for a loading thread and never reads a table
    while it is being replaced. The panel reads getDisplayValues() without the lock. */
class WavetableOscVoice
{
public:
    static constexpr int maxUnison = 9;
    static constexpr int numSectors = 18;
    /** Copy choice and gains are refreshed this often while the frequency moves in a block. */
    static constexpr int copyRefreshInterval = 16;

    /** The pans of the unison copies when the settings hold no "oscVoice<n>pan". */
    static constexpr std::array<float, maxUnison> defaultUnisonPans{1.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                                                                    0.0f, 0.0f, 1.0f, 0.5f};

    /** Which band-limited copy to read for a frequency, and its fade near the top of the range. */
    struct CopyChoice
    {
        int copy = 0;
        float gain = 1.0f;
    };
    static CopyChoice chooseCopy (float frequency, bool fmOff, float sampleRate) noexcept;

    /** Detune of the unison pair k (2, 4, 6 or 8) in cents for detune and spread of 0 .. 1. */
    static float detuneCents (int k, float detune, float spread) noexcept;

    /** The pans are read once, from the settings' "oscVoice1pan" … "oscVoice9pan". */
    explicit WavetableOscVoice (const juce::PropertySet& settings);

    juce::CriticalSection& getLock() noexcept { return lock; }

    /** Note start: takes a new sample rate and sizes the work buffers. */
    void prepare (double sampleRate, int blockSize);
    /** Grows the work buffers; allocates only for a longer block than any before. */
    void ensureBufferSize (int numSamples);

    /** Swaps the table at once (audio thread: note start, and null when the voice stops). A
        change restarts the copies at phase 0. Drops a delivery that has not been taken yet,
        since the caller passes the newer state. */
    void setWavetable (RyxWavetable::Ptr table);
    void setSubWave (RyxWavetable::Ptr table);

    /** Delivery from a loading or the message thread, lock-free; swapped in at the next
        beginBlock(). */
    void deliverWavetable (RyxWavetable* table) { pendingMain.post (table); }
    void deliverSubWave (RyxWavetable* table) { pendingSub.post (table); }

    void startNote (int note, const RyxWavetableOscData& data, bool glideOn, int glideFromNote,
                    int glideLengthSamples, float velocity, float driftAmount);

    /** Mono and legato: moves the sounding note's pitch to another note. */
    void setNoteFrequency (const RyxWavetableOscData& data, int note, int glideLengthSamples, bool retrigger);

    /** The voice re-triggered its modulators: velocity gain ramp and morph offset. */
    void retriggerVelocity (float velocity);

    /** The voice, under the engine lock, before the FM input and render: swaps in delivered
        tables and takes the unison count. False when the oscillator plays nothing this block
        (no table, an empty table or no unison copy). */
    bool beginBlock (const RyxWavetableOscData& data);

    /** Writes the block into block.output (both channels), under the engine lock. */
    void render (const RyxWavetableOscData& data, const OscBlockContext& block);

    struct DisplayValues
    {
        float sync = 1.0f, pulse = 1.0f, morph = 1.0f, phase = 1.0f;
    };
    DisplayValues getDisplayValues() const noexcept;

    /** Audio thread, or while no block renders. */
    RyxWavetable::Ptr getWavetable() const noexcept { return mainTable; }
    RyxWavetable::Ptr getSubWave() const noexcept { return subTable; }
    /** False keeps the unison lanes to registers of four where the machine has wider ones. */
    void setWideLanes (bool allowed) noexcept { lanes.useWide = allowed && UnisonLanes::hasWideRegisters(); }
    int getUnisonCount() const noexcept { return unisonCount; }
    float getUnisonPan (int copy) const noexcept { return unisonPans[(size_t) copy]; }
    float getBaseFrequency() const noexcept { return baseFrequency; }
    /** The note the engine sounds or glides to. */
    int getHeadingNote() const noexcept { return notes.getHeadingNote(); }

private:
    enum WorkChannel
    {
        ratioWork,
        subLevelWork,
        morphWork,
        widthWork,
        panWork,
        effectiveWidthWork,
        phaseWork,
        pulseWork,
        syncWork,
        syncRatioWork,
        fmAmountWork,
        copyGainWork,
        subGainWork,
        numWorkChannels
    };

    bool isPlayable() const noexcept;
    /** A main or sub table swap (under the lock): held and its frame-length ratio. */
    void swapTable (RyxWavetable::Ptr& held, float& ratio, RyxWavetable::Ptr table);
    void takeDeliveries();
    void updateUnisonDetune() noexcept;
    void prepareTable (bool randomPhases) noexcept;
    void drawSectors (std::array<int, maxUnison>& sectors) noexcept;
    int frameForMorph (float morph) const noexcept;
    void setUpNote (const RyxWavetableOscData& data, int startSample) noexcept;
    /** The per-sample controls of one block, from sample 0. */
    struct Controls
    {
        const float* ratio;
        const float* morph;
        const float* pan;
        const float* effectiveWidth;
        const float* phaseOffset; // in table samples
        const float* pulseFactor;
        const float* sync;
        const float* syncRatio;
        bool ratioConstant, panConstant, copyPansConstant, fmOff;
    };

    void renderSub (const Controls& controls, float* left, float* right, int n) noexcept;
    /** Without sync and with steady pans every copy runs in the lanes; one copy alone is quicker
        in the one-copy loop. */
    bool rendersInLanes (bool syncActive, bool copyPansConstant) const noexcept
    {
        return !syncActive && copyPansConstant && unisonCount > 1;
    }
    /** Adds the copies; shapeSteady: phase offset and pulse width hold over the block. A subLevel given means the sub plays beside them in the lanes. */
    void renderUnison (const Controls& controls, bool frequencyVaries, bool shapeSteady, bool syncActive,
                       const float* subLevel, float* left, float* right, int n) noexcept;
    /** Every copy in the lanes (no sync, steady pans); current is the choice from the pitch. */
    template <typename Measure, typename CopyPanOf>
    void renderLanes (const Controls& controls, bool frequencyVaries, bool shapeSteady, CopyChoice current,
                      Measure& measure, CopyPanOf& copyPanOf, const float* subLevel, float* left,
                      float* right, int n) noexcept;

    juce::CriticalSection lock;
    juce::Random random;

    RyxWavetable::Ptr mainTable, subTable;
    TableMailbox<RyxWavetable> pendingMain, pendingSub;

    int unisonCount = 1;
    OscNoteControl notes;
    float baseFrequency = 0.0f;
    float detune = 0.0f, spread = 0.0f;
    float morphOffset = 0.0f, morphVelocityAmount = 0.0f;
    std::array<float, maxUnison> unisonPans = defaultUnisonPans;

    float sampleRate = 0.0f;
    float mainRatio = 0.0f, subRatio = 0.0f;
    std::array<float, maxUnison> unisonPhases{}, unisonIncrements{};
    std::array<int, maxUnison> unisonFrames{};
    float lastReadPosition = -1.0f;
    float subPhase = 0.0f, subIncrement = 0.0f;

    std::atomic<float> displaySync{1.0f}, displayPulse{1.0f}, displayMorph{1.0f}, displayPhase{1.0f};

    juce::AudioBuffer<float> work;
    std::vector<int> copyIndex, subCopyIndex;
    UnisonLanes lanes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableOscVoice)
};
