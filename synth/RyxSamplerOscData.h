#pragma once

#include "synth/RyxOscData.h"
#include "synth/RyxSamplerTable.h"
#include "synth/SharedTableSlot.h"

struct SamplerParameters;

/** The block data of one sampler oscillator, slots 3-5: the hi-pass cut-off and the play
    points per sample, the loop flag, and the sample in use. The sample arrives by delivery as
    for RyxWavetableOscData: setSample() on the delivering thread stores it and tells the
    listeners; a starting voice reads it with getSample(), lock-free. */
class RyxSamplerOscData : public RyxOscData
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Called on the delivering thread; hand the change to the message thread yourself. */
        virtual void sampleChanged (RyxSamplerOscData* data, RyxSamplerTable* sample) = 0;
    };

    RyxSamplerOscData();
    ~RyxSamplerOscData() override;

    /** Grows the buffers; of this class's own buffers only the hi-pass buffer is cleared. */
    void ensureBufferSize (int numSamples, bool clear) override;

    /** Binds every modulatable parameter of the oscillator's record whose per-voice modulation
        the engine adds. Message thread, once, while no block renders. */
    void bindParameters (const SamplerParameters& parameters) noexcept;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Delivery: stores the sample (may be null) and tells the listeners. Not from the audio thread. */
    void setSample (RyxSamplerTable* sample);
    RyxSamplerTable::Ptr getSample() const noexcept { return sample.get(); }

    /** Plain "hiPass" in Hz. */
    juce::AudioBuffer<float> hiPassBuffer{1, 0};
    /** Normalised "start", "end", "loopStart" and "xFade". */
    juce::AudioBuffer<float> startBuffer{1, 0};
    juce::AudioBuffer<float> endBuffer{1, 0};
    juce::AudioBuffer<float> loopStartBuffer{1, 0};
    juce::AudioBuffer<float> crossfadeBuffer{1, 0};

    bool loop = true;

private:
    juce::ListenerList<Listener, juce::Array<Listener*, juce::CriticalSection>> listeners;
    SharedTableSlot<RyxSamplerTable> sample;

    JUCE_DECLARE_NON_COPYABLE (RyxSamplerOscData)
};
