/*
 * Connects an effect slot to an EffectStdPhaser18 phaser and adds tempo sync for its LFO. The
 * constructor creates the unit parameters, seeds slot controls 0 to 7 in the order freq, rate,
 * amount, phase, order, feedback, sync switch and sync length, names them, and fixes the model
 * fully wet. updateEffectParameters maps each control onto its model parameter; when the sync
 * switch is on, it sets the rate from the host tempo and the chosen note length instead.
 * updateModulatedParameters repeats the mapping for one sample, but leaves the rate alone while
 * synchronised.
 */
#include "fx/modulation/PhaserFxModule.h"

#include "fx/FxUnitHelpers.h"

namespace
{
constexpr float startMix = 0.5f;
constexpr double fullyWet = 100.0;
constexpr double beatsPerBar = 4.0; // whatever the host's time signature
constexpr double secondsPerMinute = 60.0;

// Each entry is one selectable note length: its label and its length in bars. The table runs from
// shortest to longest and holds numSyncLengths entries.
struct SyncEntry
{
    const char* text;
    double bars;
};

// clang-format off
constexpr SyncEntry syncEntries[PhaserFxModule::numSyncLengths] = {
    {"1/32 bar", 1.0 / 32.0}, {"1/24", 1.0 / 24.0}, {"1/16 bar", 1.0 / 16.0}, {"1/12 bar", 1.0 / 12.0},
    {"1/8 bar", 1.0 / 8.0},   {"1/6 bar", 1.0 / 6.0}, {"3/16", 3.0 / 16.0},   {"1/4 bar", 0.25},
    {"5/16", 5.0 / 16.0},     {"1/3", 1.0 / 3.0},     {"1/2 bar", 0.5},       {"3/4", 0.75},
    {"1 bar", 1.0},           {"1.5 bar", 1.5},       {"2 bars", 2.0},        {"3 bars", 3.0},
    {"4 bars", 4.0},          {"6 bars", 6.0},        {"8 bars", 8.0}};
// clang-format on
} // namespace

PhaserFxModule::PhaserFxModule (FxModuleParameters& slotParameters) : EffectsWrapper (slotParameters, phaser)
{
    addParameter (freqParam =
                      new FloatParameter ("Phaser_freq", "Phaser Freq.", "Hz", 20.0f, 20000.0f, 630.0f));
    freqParam->setSkewForCentre (1000.0f);
    addParameter (rateParam =
                      new FloatParameter ("Phaser_lfo_rate", "Phaser LFO Rate", "Hz", 0.025f, 40.0f, 0.46f));
    rateParam->setSkewForCentre (1.0f);
    addParameter (amountParam = new FloatParameter ("Phaser_lfo_amount", "Phaser LFO Amount", "x", 0.0f,
                                                    100.0f, 50.0f));
    // The stage count runs 2..18, the same limits the model clamps to, with a default of 12.
    addParameter (orderParam = new IntParameter ("Phaser_order", "Phaser Order", {}, 2, 18, 12));
    addParameter (feedbackParam =
                      new FloatParameter ("Phaser_fb", "Phaser Feedback", "%", 0.0f, 100.0f, 55.0f));
    addParameter (syncOnParam = new BoolParameter ("Chorus_sync_on", "Chorus Sync On", {}, false));
    addParameter (phaseParam =
                      new FloatParameter ("Phaser_phase", "Phaser Phase Shift",
                                          juce::String::fromUTF8 ("\xc2\xb0"), 0.0f, 180.0f, 180.0f));

    // The range runs downwards: 0 is the slowest entry, 1 the fastest.
    addParameter (syncValueParam = new IntParameter ("Chorus_sync_value", "Chorus Sync Value", {},
                                                     numSyncLengths - 1, 0, 10));
    // Labels each integer position with its note length; position 10, the default, is the 1/2 bar
    // entry.
    for (int i = 0; i < numSyncLengths; ++i)
        syncValueParam->setValueText (i, syncEntries[i].text);

    const std::array<PluginParameter*, 8> byControl{freqParam,  rateParam,     amountParam, phaseParam,
                                                    orderParam, feedbackParam, syncOnParam, syncValueParam};
    // Position k of byControl goes to slot control k, defaults first and values in a second pass.
    for (size_t k = 0; k < byControl.size(); ++k)
        slot.ctrl[k]->setDefaultValue (byControl[k]->getValue());
    for (size_t k = 0; k < byControl.size(); ++k)
        slot.ctrl[k]->setValue (byControl[k]->getValue());

    const char* names[] = {"Phaser Freq",  "Phaser LFO Rate", "Phaser LFO Amount", "Phaser Phase Shift",
                           "Phaser Order", "Phaser Feedback", "Phaser Sync",       "Phaser Sync Value"};
    for (size_t k = 0; k < slot.ctrl.size(); ++k)
        FxUnitHelpers::setFxControlName (slot.ctrl[k], names[k]);

    phaser.setParameterValue (EffectStdPhaser18::dryWetIndex, fullyWet);
    FxUnitHelpers::setDryWet (slot, startMix);
}

PhaserFxModule::~PhaserFxModule() = default;

double PhaserFxModule::syncedRate (double bpm, int entry) noexcept
{
    const auto& e = syncEntries[juce::jlimit (0, numSyncLengths - 1, entry)];
    // The rate is beats per second divided by beats per bar and by bars. At 120 BPM, 1 bar gives
    // 0.5 Hz, 1/4 bar gives 2 Hz and 8 bars give 0.0625 Hz.
    return bpm / (beatsPerBar * secondsPerMinute) / e.bars;
}

bool PhaserFxModule::isSynchronised() const noexcept
{
    // The switch's own value; its modulation is never read.
    return valueOf (*slot.ctrl[6]) > 0.5f;
}

void PhaserFxModule::updateEffectParameters()
{
    const auto& c = slot.ctrl;
    // Both ends of the model's frequency range take the same control. fMax - fMin is then zero, so
    // every stage shares one break frequency, which the sweep scales.
    mapControl (*c[0], *freqParam, EffectStdPhaser18::minFreqIndex);
    mapControl (*c[0], *freqParam, EffectStdPhaser18::maxFreqIndex);
    mapControl (*c[2], *amountParam, EffectStdPhaser18::amountIndex);
    mapControl (*c[4], *orderParam, EffectStdPhaser18::numStagesIndex);
    mapControl (*c[5], *feedbackParam, EffectStdPhaser18::feedbackIndex);
    mapControl (*c[3], *phaseParam, EffectStdPhaser18::phaseIndex);

    if (!isSynchronised())
    {
        // In free-running mode the rate control maps as usual, and nothing more is needed.
        mapControl (*c[1], *rateParam, EffectStdPhaser18::rateIndex);
        return;
    }

    // The position holds 120 BPM when the host gives no usable tempo.
    const int entry = (int) syncValueParam->convertFrom0to1 (valueOf (*c[7]));
    phaser.setParameterValue (EffectStdPhaser18::rateIndex, syncedRate (getPosition().bpm, entry));
}

void PhaserFxModule::updateModulatedParameters (int sampleIndex)
{
    const auto& c = slot.ctrl;
    mapModulatedControl (*c[0], *freqParam, EffectStdPhaser18::minFreqIndex, sampleIndex);
    mapModulatedControl (*c[0], *freqParam, EffectStdPhaser18::maxFreqIndex, sampleIndex);
    mapModulatedControl (*c[2], *amountParam, EffectStdPhaser18::amountIndex, sampleIndex);
    mapModulatedControl (*c[4], *orderParam, EffectStdPhaser18::numStagesIndex, sampleIndex);
    mapModulatedControl (*c[5], *feedbackParam, EffectStdPhaser18::feedbackIndex, sampleIndex);
    // While synchronised, the tempo rate set in updateEffectParameters stays in place, because
    // mapping the rate control here would overwrite it.
    if (!isSynchronised())
        mapModulatedControl (*c[1], *rateParam, EffectStdPhaser18::rateIndex, sampleIndex);
    mapModulatedControl (*c[3], *phaseParam, EffectStdPhaser18::phaseIndex, sampleIndex);
}
