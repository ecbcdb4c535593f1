#pragma once

#include "synth/RyxOscData.h"
#include "synth/RyxWavetable.h"
#include "synth/SharedTableSlot.h"

struct OscParameters;

/** The block data of one main (wavetable) oscillator, slots 0-2: the wavetable controls per
    sample, the unison count, the FM scratch input, and the main table and sub wave in use.

    Tables reach it through delivery: the synthesiser, on the table's loading thread or the
    message thread, calls setMainTable() or setSubTable(), which store the table and tell the
    listeners (the oscillator panel), and then hands the table to the engines of the sounding
    voices. A voice starting a note reads the current tables with getMainTable() and
    getSubTable(), lock-free, on the audio thread. */
class RyxWavetableOscData : public RyxOscData
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Called on the delivering thread; hand the change to the message thread yourself. */
        virtual void wavetableChanged (RyxWavetableOscData* data, RyxWavetable* table) = 0;
        virtual void subWaveChanged (RyxWavetableOscData* data, RyxWavetable* table) = 0;
    };

    RyxWavetableOscData();
    ~RyxWavetableOscData() override;

    void ensureBufferSize (int numSamples, bool clear) override;

    /** Binds every modulatable parameter of the oscillator's record whose per-voice modulation
        the engine adds. Message thread, once, while no block renders. */
    void bindParameters (const OscParameters& parameters) noexcept;

    /** Added only when absent; removal takes the first match. Listeners are told from the last
        added to the first. Not from the audio thread. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Delivery: stores the table (may be null) and tells the listeners. Not from the audio thread. */
    void setMainTable (RyxWavetable* table);
    void setSubTable (RyxWavetable* table);

    RyxWavetable::Ptr getMainTable() const noexcept { return mainTable.get(); }
    RyxWavetable::Ptr getSubTable() const noexcept { return subTable.get(); }

    /** Normalised "morph" (table position). */
    juce::AudioBuffer<float> morphBuffer{1, 0};
    /** Normalised "phase". */
    juce::AudioBuffer<float> phaseBuffer{1, 0};
    /** Normalised "pulseWidth". */
    juce::AudioBuffer<float> pulseWidthBuffer{1, 0};
    /** Normalised "sync". */
    juce::AudioBuffer<float> syncBuffer{1, 0};
    /** Normalised "detune" (unison). */
    juce::AudioBuffer<float> detuneBuffer{1, 0};
    /** Normalised "shape" (unison spread). */
    juce::AudioBuffer<float> spreadBuffer{1, 0};
    /** Normalised "sub" (sub oscillator level). */
    juce::AudioBuffer<float> subLevelBuffer{1, 0};
    /** Normalised "width" (stereo width of the unison copies). */
    juce::AudioBuffer<float> widthBuffer{1, 0};
    /** Normalised "FMamount". */
    juce::AudioBuffer<float> fmAmountBuffer{1, 0};
    /** Scratch, not filled by the block controls: the voice writes this oscillator's FM input here
        before the engine renders and marks it clear when there is none. */
    juce::AudioBuffer<float> fmInputBuffer{1, 0};

    /** Plain "morphVelocity" / 100 (-1 .. 1). */
    float morphVelocity = 0.0f;
    /** "numVoices" truncated to an integer. */
    int numUnisonVoices = 1;
    /** "FMsource" as an integer: 0 and 1 name the oscillators the voice takes FM from, 2 the
        engine's own sub oscillator. */
    int fmSource = 0;

    static constexpr int subOscillatorFmSource = 2;

private:
    juce::ListenerList<Listener, juce::Array<Listener*, juce::CriticalSection>> listeners;
    SharedTableSlot<RyxWavetable> mainTable, subTable;

    JUCE_DECLARE_NON_COPYABLE (RyxWavetableOscData)
};
