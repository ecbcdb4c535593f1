/*
 * Runs a feedback-delay-network reverb unit. The input feeds early reflections and an all-pass,
 * weighted by one minus the early/late balance. The dry signal plus the weighted early signal then
 * passes each channel's ten diffuser sections into the late network, and the summed wet gets a
 * presence cut before the dry/wet blend. Size, reverb time and the shelves are re-applied once a
 * block when unmodulated, or per sample when modulated; each apply records its control value, so
 * unchanged values are skipped. prepareToPlay must run first: it prepares every stage at the
 * sample rate and applies those four controls.
 */
#include "fx/space/FdnAudioProcessor.h"

#include "fx/FxUnitHelpers.h"
#include "platform/VectorOps.h"

#include <cmath>

namespace
{
constexpr double smoothingSeconds = 0.1;
constexpr float startMix = 0.5f;
constexpr float lateLevel = 0.2f; // the network's share at the full late setting

constexpr double earlyAllPassHz = 150.0, earlyAllPassOctaves = 4.0;
constexpr double presenceHz = 2700.0, presenceQ = 0.707;
// A linear gain of -3 dB, about 0.708, at the presence peak's centre.
const double presenceGain = std::pow (10.0, -3.0 / 20.0);

constexpr double diffuserSeconds = 0.02;
constexpr float diffuserCoefficient = 0.78f;
// clang-format off
constexpr int diffuserLengths[2][FdnAudioProcessor::diffuserCount] = {{617, 535, 434, 347, 218, 161, 143, 122, 108, 74},
                                                                       {603, 547, 416, 364, 236, 161, 139, 131, 111, 78}};
// clang-format on
constexpr double diffuserReferenceRate = 44100.0; // the lengths above are at this rate

// Indexes into slot.ctrl, Ctrl 1 to 6 in this order; Ctrl 7 and 8 have no role here and are named
// "-".
enum Control
{
    rt60Control,
    sizeControl,
    earlyLateControl,
    lfoControl,
    lowShelfControl,
    highShelfControl
};
} // namespace

FdnAudioProcessor::FdnAudioProcessor (FxModuleParameters& slotParameters) : FxUnit (slotParameters)
{
    // Default 2.05 s on a range of 0.1 to 25 s, skewed so that 2 s sits mid-range.
    addParameter (rt60Parameter = new FloatParameter ("fdn_rt60", "Reverb RT60", "sec", 0.1f, 25.0f, 2.05f));
    rt60Parameter->setSkewForCentre (2.0f);
    addParameter (earlySizeParameter =
                      new FloatParameter ("fdn_early_size", "Reverb ER Size", "x", 0.1f, 5.0f, 1.0f));
    addParameter (earlyLateParameter = new FloatParameter ("fdn_early_late", "Reverb Early/Late Mix", "%",
                                                           0.0f, 100.0f, 50.0f));
    addParameter (lfoAmountParameter =
                      new FloatParameter ("fdn_lfo_amount", "Reverb LFO Amount", "%", 0.0f, 100.0f, 20.0f));
    addParameter (lowShelfParameter = new FloatParameter ("fdn_low_shelf_cutoff", "Reverb Low Shelf Cutoff",
                                                          "Hz", 10.0f, 8000.0f, 50.0f));
    lowShelfParameter->setSkewForCentre (160.0f);
    addParameter (highShelfParameter =
                      new FloatParameter ("fdn_high_shelf_cutoff", "Reverb High Shelf Cutoff", "Hz", 1250.0f,
                                          20000.0f, 15000.0f));
    highShelfParameter->setSkewForCentre (5000.0f);
    // This parameter gets no slot control of its own: applySize reads it from the size control,
    // Ctrl 2, through its own 0.1..1 range.
    addParameter (lateSizeParameter =
                      new FloatParameter ("fdn_late_size", "Reverb Late Size", {}, 0.1f, 1.0f, 0.7f));

    // Ctrl 2 carries both sizes; it starts at the early size's default.
    const std::array<FloatParameter*, 6> own{rt60Parameter,      earlySizeParameter, earlyLateParameter,
                                             lfoAmountParameter, lowShelfParameter,  highShelfParameter};
    // Ctrl 1 to 6 take the normalised defaults of these six parameters in enum order;
    // lateSizeParameter is left out, so Ctrl 2 starts at the early size's default.
    for (size_t n = 0; n < own.size(); ++n)
        slot.ctrl[n]->setDefaultValue (own[n]->getValue());
    for (size_t n = 0; n < own.size(); ++n)
        slot.ctrl[n]->setValueNotifyingHost (own[n]->getValue());
    FxUnitHelpers::setDryWet (slot, startMix);

    // One name for each slot control; the loop below reads one name per control, so slot.ctrl must
    // hold at most eight controls.
    const char* names[] = {"Reverb RT60",
                           "Reverb Late Size",
                           "Reverb Early/Late Mix",
                           "Reverb LFO Amount",
                           "Reverb Low Shelf Cutoff",
                           "Reverb High Shelf Cutoff",
                           "-",
                           "-"};
    for (size_t n = 0; n < slot.ctrl.size(); ++n)
        FxUnitHelpers::setFxControlName (slot.ctrl[n], names[n]);
}

FdnAudioProcessor::~FdnAudioProcessor() = default;

double FdnAudioProcessor::getTailLengthSeconds() const
{
    // Reports twice the current RT60 as the tail; for example, a control at 2.05 s reports 4.1 s.
    return 2.0 *
           (double) rt60Parameter->convertFrom0to1 (FxUnitHelpers::controlValue (*slot.ctrl[rt60Control]));
}

bool FdnAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    // Only the main output layout is checked. processBlock still returns early when a buffer has
    // fewer than two channels.
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

void FdnAudioProcessor::sizeWorkBuffers (int numSamples)
{
    earlyBuffer.setSize (2, numSamples, false, false, true);
    lateBuffer.setSize (2, numSamples, false, false, true);
    gainBuffer.setSize (1, numSamples, false, false, true);
}

// Both late values are worked out from the last recorded controls, so changing either size or
// reverb time updates the network with both.
void FdnAudioProcessor::updateLateNetwork() noexcept
{
    late.update (rt60Parameter->convertFrom0to1 (lastRt60Control),
                 lateSizeParameter->convertFrom0to1 (lastSizeControl));
}

void FdnAudioProcessor::applySize (float control) noexcept
{
    lastSizeControl = control;
    // One control maps to 0.1..5 for the early size and to 0.1..1 for the late size; a control at
    // 0 gives 0.1 for both.
    earlyReflections.setSize (earlySizeParameter->convertFrom0to1 (control));
    updateLateNetwork();
}

void FdnAudioProcessor::applyReverbTime (float control) noexcept
{
    lastRt60Control = control;
    updateLateNetwork();
}

void FdnAudioProcessor::applyLowShelf (float control) noexcept
{
    lastLowShelfControl = control;
    late.setLowShelf (lowShelfParameter->convertFrom0to1 (control));
}

void FdnAudioProcessor::applyHighShelf (float control) noexcept
{
    lastHighShelfControl = control;
    late.setHighShelf (highShelfParameter->convertFrom0to1 (control));
}

void FdnAudioProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // Kept as a float; processBlock skips work until it is positive.
    sampleRate = (float) newSampleRate;
    const double rate = sampleRate;
    sizeWorkBuffers (juce::jmax (1, maximumBlockSize));
    earlyBuffer.clear();
    lateBuffer.clear();

    earlyReflections.prepare (rate);
    const auto earlyAllPass = Biquad::allPass (earlyAllPassHz, earlyAllPassOctaves, rate);
    earlyAllPassLeft.setCoefficients (earlyAllPass);
    earlyAllPassRight.setCoefficients (earlyAllPass);

    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < diffuserCount; ++k)
        {
            auto& section = diffusers[(size_t) c][(size_t) k];
            // Each section gets 20 ms of room, which is 882 samples at 44.1 kHz. The longest
            // length, 617 at 44.1 kHz, is under 20 ms at any rate.
            section.prepare ((int) std::floor (diffuserSeconds * rate));
            // The lengths scale with the rate; for example, 617 at 44.1 kHz becomes floor (617 ×
            // 48000 / 44100) = 671 at 48 kHz.
            section.setDelay ((int) std::floor (diffuserLengths[c][k] * rate / diffuserReferenceRate));
            section.coefficient = diffuserCoefficient;
        }

    late.prepare (rate);
    // Size is applied before reverb time, and both end in updateLateNetwork, so the late network
    // is left with both values current.
    applySize (FxUnitHelpers::controlValue (*slot.ctrl[sizeControl]));
    applyReverbTime (FxUnitHelpers::controlValue (*slot.ctrl[rt60Control]));
    applyLowShelf (FxUnitHelpers::controlValue (*slot.ctrl[lowShelfControl]));
    applyHighShelf (FxUnitHelpers::controlValue (*slot.ctrl[highShelfControl]));

    const auto presence = Biquad::peak (presenceHz, presenceQ, presenceGain, rate);
    for (auto& f : presenceFilters)
        f.setCoefficients (presence);

    // A new unit's smoothers stand at 0: its first blocks fade in.
    const int rampLength = (int) std::floor (smoothingSeconds * rate);
    for (auto* s : {&inputGainSmoother, &lfoAmountSmoother, &dryWetSmoother, &outputGainSmoother})
    {
        s->rampLength = rampLength;
        s->reset (s->target);
    }
}

// Clears the state of every stage. Coefficients and the last control values stay, so nothing needs
// re-applying afterwards.
void FdnAudioProcessor::reset()
{
    earlyReflections.clear();
    earlyAllPassLeft.reset();
    earlyAllPassRight.reset();
    for (auto& channel : diffusers)
        for (auto& section : channel)
            section.clear();
    late.clear();
    for (auto& f : presenceFilters)
        f.reset();
}

void FdnAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();
    const auto& c = slot.ctrl;
    // Modulation pointers and the once-a-block follows come before the early return, so the
    // controls are tracked even on blocks that produce no audio.
    const float* sizeModulation = FxUnitHelpers::modulationBlock (*c[sizeControl], n);
    const float* rt60Modulation = FxUnitHelpers::modulationBlock (*c[rt60Control], n);
    const float* lowModulation = FxUnitHelpers::modulationBlock (*c[lowShelfControl], n);
    const float* highModulation = FxUnitHelpers::modulationBlock (*c[highShelfControl], n);

    // Controls without modulation follow once a block, and only when they moved.
    auto follow = [] (const float* modulation, const PluginParameter& control, float last, auto&& apply) {
        const float value = FxUnitHelpers::controlValue (control);
        // Modulated controls are left to the per-sample loop below.
        if (modulation == nullptr && value != last)
            apply (value);
    };
    follow (sizeModulation, *c[sizeControl], lastSizeControl, [this] (float v) { applySize (v); });
    follow (rt60Modulation, *c[rt60Control], lastRt60Control, [this] (float v) { applyReverbTime (v); });
    follow (lowModulation, *c[lowShelfControl], lastLowShelfControl, [this] (float v) { applyLowShelf (v); });
    follow (highModulation, *c[highShelfControl], lastHighShelfControl,
            [this] (float v) { applyHighShelf (v); });
    // LFO depth and dry/wet get only a new smoother target here; the smoothers move inside the
    // processing.
    lfoAmountSmoother.setTarget (FxUnitHelpers::controlValue (*c[lfoControl]));
    dryWetSmoother.setTarget (FxUnitHelpers::controlValue (*slot.dryWet));

    if (n < 1 || buffer.getNumChannels() < 2 || sampleRate <= 0.0f)
        return;
    if (n > earlyBuffer.getNumSamples())
        sizeWorkBuffers (n); // a block longer than prepared

    float* gains = gainBuffer.getWritePointer (0);
    FxUnitHelpers::applyGain (*slot.inputGain, inputGainSmoother, buffer, gains, n);

    // Early reflections of the dry signal, weighted by 1 - v.
    float* earlyL = earlyBuffer.getWritePointer (0);
    float* earlyR = earlyBuffer.getWritePointer (1);
    VectorOps::copy (earlyL, buffer.getReadPointer (0), n);
    VectorOps::copy (earlyR, buffer.getReadPointer (1), n);
    earlyReflections.process (earlyL, earlyR, n);
    earlyAllPassLeft.processBlock (earlyL, n);
    earlyAllPassRight.processBlock (earlyR, n);

    // The balance v runs from 0 to 1: early is scaled by 1 - v and late by 0.2 v. For example, at
    // v = 0.5, early gets 0.5 and late 0.1.
    const float balance = FxUnitHelpers::controlValue (*c[earlyLateControl]);
    // Under modulation, each sample's early weight is written into the gains scratch, then
    // multiplied in.
    if (const float* m = FxUnitHelpers::modulationBlock (*c[earlyLateControl], n))
    {
        for (int i = 0; i < n; ++i)
            gains[i] = 1.0f - FxUnitHelpers::clampSafe (balance + m[i], 0.0f, 1.0f);
        VectorOps::multiply (earlyL, gains, n);
        VectorOps::multiply (earlyR, gains, n);
    }
    else if (balance != 0.0f)
    {
        // Skipped at v = 0, where 1 - v is exactly 1.
        VectorOps::scale (earlyL, 1.0f - balance, n);
        VectorOps::scale (earlyR, 1.0f - balance, n);
    }

    // The network hears the dry signal plus the weighted reflections, diffused.
    float* lateL = lateBuffer.getWritePointer (0);
    float* lateR = lateBuffer.getWritePointer (1);
    // lateBuffer holds the dry signal plus the weighted early signal; each channel then runs its
    // own ten diffuser sections in series, with lengths that differ per side.
    VectorOps::add (lateL, buffer.getReadPointer (0), earlyL, n);
    VectorOps::add (lateR, buffer.getReadPointer (1), earlyR, n);
    for (auto& section : diffusers[0])
        section.processBlock (lateL, n);
    for (auto& section : diffusers[1])
        section.processBlock (lateR, n);

    const float* lfoModulation = FxUnitHelpers::modulationBlock (*c[lfoControl], n);
    for (int i = 0; i < n; ++i)
    {
        // A modulated control is the control's value plus this sample's modulation, clamped to
        // 0..1. It is applied only when it differs from the last applied value, so a constant
        // modulation redesigns once.
        auto followModulated = [i] (const float* modulation, const PluginParameter& control, float last,
                                    auto&& apply) {
            if (modulation == nullptr)
                return;
            const float x = FxUnitHelpers::clampSafe (control.getValue() + modulation[i], 0.0f, 1.0f);
            if (x != last)
                apply (x);
        };
        followModulated (sizeModulation, *c[sizeControl], lastSizeControl,
                         [this] (float v) { applySize (v); });
        followModulated (rt60Modulation, *c[rt60Control], lastRt60Control,
                         [this] (float v) { applyReverbTime (v); });
        followModulated (lowModulation, *c[lowShelfControl], lastLowShelfControl,
                         [this] (float v) { applyLowShelf (v); });
        followModulated (highModulation, *c[highShelfControl], lastHighShelfControl,
                         [this] (float v) { applyHighShelf (v); });

        // The depth is the smoothed LFO control plus the raw modulation, not clamped here.
        float depth = lfoAmountSmoother.next();
        if (lfoModulation != nullptr)
            depth += lfoModulation[i];
        // The network reads and overwrites the left and right samples in place.
        late.processSample (lateL[i], lateR[i], depth);
    }

    // wet = 0.2 v late + (1 - v) early, with the presence cut.
    VectorOps::scale (lateL, lateLevel * balance, n);
    VectorOps::scale (lateR, lateLevel * balance, n);
    // Adds the early path; for example, at v = 0.5 the wet is 0.1 late + 0.5 early.
    VectorOps::add (lateL, earlyL, n);
    VectorOps::add (lateR, earlyR, n);
    // The presence peak acts on the summed wet signal, one section per channel.
    presenceFilters[0].processBlock (lateL, n);
    presenceFilters[1].processBlock (lateR, n);

    // lateBuffer now holds the wet signal, blended against the dry signal in buffer.
    FxUnitHelpers::blendDryWet (*slot.dryWet, dryWetSmoother, buffer, lateBuffer,
                                gainBuffer.getWritePointer (0), n);
    FxUnitHelpers::applyGain (*slot.outputGain, outputGainSmoother, buffer, gains, n);
}
