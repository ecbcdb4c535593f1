#pragma once

#include "synth/filters/SynthFilterBank.h"

#include <array>

class RyxSynth;
struct SynthParameters;
struct VoiceBuffers;

/** The two stereo filter slots of one voice: a filter bank per slot and channel, the cutoff and
    resonance controls of each block (the slot's block data plus the filter envelope, velocity,
    key tracking and this voice's modulation), drive, and the serial or parallel routing into the
    voice's mix. Audio thread, inside the voice's note handling and render. */
class VoiceFilters
{
public:
    static constexpr int numSlots = 2;

    explicit VoiceFilters (RyxSynth& synth);

    /** Note start (or a re-triggering mono note): key tracking, then every bank reset to the rate
        with the slot's type selected. */
    void startNote (int note, float sampleRate);
    /** The cutoff offsets a note's velocity gives each slot. */
    void setVelocity (float velocity);

    /** Each slot's type, its cutoff and resonance for the block and its drive target, read right
        after this voice's modulation is applied: the modulation of the filters' parameters is
        shared by the voices, and the next voice's overwrites it before this one filters. */
    void takeControls (VoiceBuffers& buffers, int startSample, int numSamples);

    /** Filters the two filter inputs with the controls taken for the block and adds what is heard
        into the mix: in serial routing slot 1 feeds slot 2 and only slot 2 is heard; in parallel
        both are. */
    void render (VoiceBuffers& buffers, int numSamples);

    /** render() for two voices at once, slot by slot: where both select the same model, its
        two-voice step runs both. Each voice's result is the one render() gives it. */
    static void renderTwo (VoiceFilters& a, VoiceBuffers& aBuffers, VoiceFilters& b, VoiceBuffers& bBuffers,
                           int numSamples);

    /** render() for four voices at once, slot by slot: where all four select the same model,
        its four-voice step runs them; otherwise they run two by two. Each voice's result is the
        one render() gives it. */
    static void renderFour (const std::array<VoiceFilters*, 4>& filters,
                            const std::array<VoiceBuffers*, 4>& buffers, int numSamples);

    /** channel 0 left, 1 right. */
    SynthFilterBank& getBank (int slot, int channel) { return banks[(size_t) (2 * slot + channel)]; }
    float getVelocityOffset (int slot) const { return velocityOffsets[(size_t) slot]; }
    float getKeyTrackOffset (int slot) const { return keyTrackOffsets[(size_t) slot]; }

private:
    void writeControls (int slot, VoiceBuffers& buffers, int s0, int n);
    bool isParallel() const;
    /** The slot's input (slot 1 feeding slot 2 in serial routing); false when it selects no
        model. */
    bool beginSlot (int slot, bool parallel, VoiceBuffers& buffers, int n);
    SynthFilterBank::SlotChannels channels (int slot, VoiceBuffers& buffers);
    /** What is heard of the slot goes into the mix. */
    void endSlot (int slot, bool parallel, VoiceBuffers& buffers, int n);

    RyxSynth& synth;
    const SynthParameters& parameters;
    std::array<SynthFilterBank, 2 * numSlots> banks;
    std::array<float, numSlots> velocityOffsets{}, keyTrackOffsets{};
    std::array<bool, numSlots> slotRuns{};

    JUCE_DECLARE_NON_COPYABLE (VoiceFilters)
};
