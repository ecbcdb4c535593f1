#pragma once

#include "synth/filters/FilterDriveStage.h"
#include "synth/filters/SynthFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <memory>
#include <vector>

/** One channel of one voice filter slot: an instance of every filter type the filter parameter
    offers, built once so that switching types never allocates, a pointer to the selected one,
    and the drive stage that follows it with its 1 ms drive ramp.

    A voice owns four (filter 1 and 2, left and right). At a note start it calls prepare() and
    selectType(); per rendered block selectType(), setDriveTarget() and process(). The type value
    is the filter parameter's: 0 is "none", 1 to 46 the models in getFilterNames() order. Audio
    thread only, apart from construction (where the voices are built) and getFilterNames(). */
class SynthFilterBank
{
public:
    static constexpr int numTypes = 46;
    static constexpr float maxDriveDb = 40.0f;

    SynthFilterBank();

    /** Note start (or a re-triggering mono note): every model takes the sample rate and is reset;
        the drive stage returns to rest and the drive ramp stops where it is. */
    void prepare (float sampleRate);

    /** typeValue 0 or outside 1 .. 46 selects nothing: the block then passes untouched. A newly
        selected model is reset; re-selecting the current one leaves it alone. */
    void selectType (int typeValue);

    /** The drive in dB (0 .. maxDriveDb); a change ramps over 1 ms. */
    void setDriveTarget (float driveDb);

    /** Filters and drives io in place. cutoff (Hz) and resonance (0.25 .. 40) hold one value per
        sample; the left and right banks of a slot may share them. */
    void process (float* io, const float* cutoff, const float* resonance, int numSamples);

    /** process() on this bank with left and on right (the slot's other channel) with right,
        with the controls both share; a model with a two-channel step runs both at once. */
    void processPair (SynthFilterBank& rightBank, float* left, float* right, const float* cutoff,
                      const float* resonance, int numSamples);

    /** One voice's slot for processTwoVoices(): its right bank, samples and controls. */
    struct SlotChannels
    {
        SynthFilterBank& rightBank;
        float* left;
        float* right;
        const float* cutoff;
        const float* resonance;
    };
    /** processPair() on this voice's slot and on a second voice's (whose left bank is second),
        each with its own controls: where the same model with a two-channel step is selected in
        all four banks and the drives hold still, the two voices run in one loop. */
    void processTwoVoices (const SlotChannels& mine, SynthFilterBank& second, const SlotChannels& theirs,
                           int numSamples);

    /** A voice's slot for processFourVoices(): its left bank and its channels. */
    struct VoiceSlot
    {
        SynthFilterBank& leftBank;
        SlotChannels channels;
    };
    /** processPair() on four voices' slots, each with its own controls and drive: where the same
        model with a four-voice step is selected in all eight banks, every drive holds still and
        either all are above 0 or none is, and the first voice's bank has useWide set, the four
        run in one loop; otherwise they run as two pairs of voices (processTwoVoices()). True
        where they ran in one loop. */
    static bool processFourVoices (const std::array<VoiceSlot, 4>& voices, int numSamples);

    /** Whether this machine has the registers of eight processFourVoices() needs. */
    static bool hasWideRegisters() noexcept;
    /** processFourVoices() runs four voices in one loop only with this set; false keeps to two
        voices a loop. */
    bool useWide = hasWideRegisters();

    /** The selected model, or nullptr for none. */
    SynthFilter* getSelected() const noexcept { return selected; }

    /** The model of table index 0 .. 45 (type value − 1). */
    const SynthFilter& getFilter (int index) const { return *filters[(size_t) index]; }

    /** The display names of the 46 types in type order, for the filter parameter's value texts. */
    juce::StringArray getFilterNames() const;

    const FilterDriveStage& getDriveStage() const noexcept { return driveStage; }
    int getDriveRampLength() const noexcept { return driveRampLength; }
    bool isDriveRamping() const noexcept { return driveRamp.isSmoothing(); }

private:
    void drive (float* io, int numSamples) noexcept;
    /** The selected model's index in the table, or -1. */
    int selectedIndex() const noexcept;
    /** A steady drive: no ramp runs and the target holds. */
    bool driveIsSteady() const noexcept;

    std::vector<std::unique_ptr<SynthFilter>> filters;
    SynthFilter* selected = nullptr;
    FilterDriveStage driveStage;
    juce::LinearSmoothedValue<float> driveRamp;
    int driveRampLength = 256;

    JUCE_DECLARE_NON_COPYABLE (SynthFilterBank)
};
