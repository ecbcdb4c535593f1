/*
 * Wraps LookaheadLimiter as a slot unit. The stages' beginBlock gives the wet buffer the limiter
 * works on, while the host buffer keeps the dry signal. The dry signal is delayed here by the same
 * sample count before endBlock receives it. Settings come from Ctrl 1 to 4 once per block, or
 * before each sample while any of the first three is modulated.
 */
#include "fx/dynamics/RyxLimiter.h"

#include "fx/FxUnitHelpers.h"

namespace
{
constexpr float startMix = 0.5f;
} // namespace

RyxLimiter::RyxLimiter (FxModuleParameters& slotParameters) : FxUnit (slotParameters), stages (slotParameters)
{
    // These match the parameter defaults below, so the limiter holds the same settings before the
    // first block maps the controls.
    limiter.setSampleRate (44100.0);
    limiter.setRelease (300.0f);
    limiter.setThreshold (-2.0f);
    limiter.setLookahead (2.5f);
    limiter.setSoftClip (false);
    limiter.prepare();

    addParameter (thresholdParam = new FloatParameter ("thresh", "Threshold", "dB", -60.0f, 0.0f, -2.0f));
    addParameter (releaseParam = new FloatParameter ("release", "Release", "ms", 50.0f, 500.0f, 300.0f));
    addParameter (lookaheadParam = new FloatParameter ("lookahead", "Look Ahead", "ms", 0.0f, 10.0f, 2.5f));
    addParameter (softClipParam = new BoolParameter ("soft_clip", "Soft Clip", {}, false));

    // The defaults go with the values, as every other unit gives them.
    const std::array<PluginParameter*, 4> byControl{thresholdParam, releaseParam, lookaheadParam,
                                                    softClipParam};
    for (size_t k = 0; k < byControl.size(); ++k)
        slot.ctrl[k]->setValue (byControl[k]->getValue());
    for (size_t k = 0; k < byControl.size(); ++k)
        slot.ctrl[k]->setDefaultValue (byControl[k]->getValue());

    const char* names[] = {"Threshold", "Release", "Look Ahead", "Soft Clip", "-", "-", "-", "-"};
    for (size_t k = 0; k < slot.ctrl.size(); ++k)
        FxUnitHelpers::setFxControlName (slot.ctrl[k], names[k]);

    FxUnitHelpers::setDryWet (slot, startMix);
}

RyxLimiter::~RyxLimiter() = default;

void RyxLimiter::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    limiter.setSampleRate (sampleRate);
    // process does nothing until the limiter is enabled here.
    limiter.setEnabled (true);
    limiter.prepare(); // a new stream starts from a clean line and follower
    // Uses the limiter's rate rather than the argument, so a rejected rate leaves the stages and
    // the dry lines on the rate the limiter runs at.
    stages.prepare (limiter.getSampleRate(), maximumBlockSize);
    for (auto& line : dryDelays)
        line.allocate (juce::roundToInt (limiter.getSampleRate())); // one second
}

void RyxLimiter::reset()
{
    limiter.prepare();
    for (auto& line : dryDelays)
        line.clear();
}

void RyxLimiter::updateSettings (int sample, int numSamples) noexcept
{
    auto valueAt = [&] (const FloatParameterMod& control) {
        const float* modulation = FxUnitHelpers::modulationBlock (control, numSamples);
        // A modulated value is the control plus its offset at this sample, clamped to 0..1 before
        // mapping. The setters ignore an unchanged value, so per-sample calls only mark the
        // coefficients dirty when something moved.
        return sample >= 0 && modulation != nullptr
                   ? FxUnitHelpers::clampSafe (control.getValue() + modulation[sample], 0.0f, 1.0f)
                   : FxUnitHelpers::controlValue (control);
    };
    limiter.setThreshold (thresholdParam->convertFrom0to1 (valueAt (*slot.ctrl[0])));
    limiter.setRelease (releaseParam->convertFrom0to1 (valueAt (*slot.ctrl[1])));
    limiter.setLookahead (lookaheadParam->convertFrom0to1 (valueAt (*slot.ctrl[2])));
}

float RyxLimiter::delayDry (int channel, float x, int lookaheadSamples) noexcept
{
    auto& line = dryDelays[(size_t) channel];
    // Reads before writing, and passes the input straight through at a look-ahead of 0, matching
    // the limiter, which at zero reads the sample it just wrote.
    const float y = lookaheadSamples >= 1 ? line.readBehind ((float) lookaheadSamples) : x;
    line.write (x);
    return y;
}

void RyxLimiter::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();
    auto& wet = stages.beginBlock (buffer);
    float* left = wet.getWritePointer (0);
    float* right = wet.getWritePointer (1);
    // Only the first two host channels have dry delay lines.
    const int channels = juce::jmin (2, buffer.getNumChannels());

    // Taken before the threshold: a block whose threshold changes runs with the switch that the
    // threshold chose.
    limiter.setSoftClip (FxUnitHelpers::controlValue (*slot.ctrl[3]) >= 0.5f);

    bool modulated = false;
    // Modulation on threshold, release or look-ahead switches the whole block to the per-sample
    // path; soft clip is read once per block either way.
    for (size_t k = 0; k < 3; ++k)
        modulated = modulated || FxUnitHelpers::modulationBlock (*slot.ctrl[k], n) != nullptr;

    if (modulated)
    {
        for (int s = 0; s < n; ++s)
        {
            updateSettings (s, n);
            const int lookahead = limiter.getLookaheadSamples();
            for (int c = 0; c < channels; ++c)
                buffer.setSample (c, s, delayDry (c, buffer.getSample (c, s), lookahead));
            // One sample per call, so the clip stage and the small-value settling at the end of
            // process also run per sample.
            limiter.process (left + s, right + s, 1);
        }
    }
    else
    {
        updateSettings (-1, n);
        const int lookahead = limiter.getLookaheadSamples();
        for (int c = 0; c < channels; ++c)
        {
            float* dry = buffer.getWritePointer (c);
            for (int s = 0; s < n; ++s)
                dry[s] = delayDry (c, dry[s], lookahead);
        }
        limiter.process (left, right, n);
    }

    stages.endBlock (buffer);
}
