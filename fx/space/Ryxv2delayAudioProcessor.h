#pragma once

#include "core/BoolParameter.h"
#include "core/FloatParameter.h"
#include "core/IntParameter.h"
#include "core/ParameterSmoother.h"
#include "fx/FxModule.h"
#include "fx/FxUnit.h"
#include "fx/space/ButterworthSvf.h"
#include "fx/space/DelayLine.h"

#include <array>

/** The three delays of the effect menu: "Delay" (a line per channel), "Ping-Pong" (a mono input
    whose echoes alternate between the channels) and "Dual Delay" (separate left and right
    times, each line's feedback set so that a signal keeps Ctrl 4's level after half a second). */
enum class DelayProcessorType
{
    stereo = 0,
    pingPong = 1,
    dual = 2
};

/** A delay effect unit, driven by its slot's controls: Ctrl 1 the time in ms ("Dual Delay": the
    left time), Ctrl 2 the tempo division (the right time), Ctrl 3 tempo sync, Ctrl 4 feedback,
    Ctrl 5 the offset between the lines (-50 .. +50 ms), Ctrl 6 and 7 the high-pass and low-pass
    inside the feedback loop, Ctrl 8 the spread; and the slot's input gain, dry/wet and output
    gain, which the unit applies itself. Its own eight parameters give the controls their ranges,
    defaults and texts and are never saved. Built by the effect factory on the message thread;
    prepareToPlay and processBlock run under the slot lock, processBlock on the audio thread. */
template <DelayProcessorType type>
class Ryxv2delayAudioProcessor final : public FxUnit
{
public:
    struct SubDivision
    {
        int sixteenths;
        const char* name;
    };
    static constexpr std::array<SubDivision, 8> subDivisions{{{1, "1/16"},
                                                              {2, "1/8"},
                                                              {3, "3/16"},
                                                              {4, "1/4"},
                                                              {5, "5/16"},
                                                              {6, "3/8"},
                                                              {8, "1/2"},
                                                              {16, "1 Bar"}}};

    explicit Ryxv2delayAudioProcessor (FxModuleParameters& slotParameters);
    ~Ryxv2delayAudioProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void reset() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The tempo the unit times synced delays by: the play head's, 120 BPM when there is none or
        it reports none, at least 30 BPM. */
    double getHostTempo() const;
    /** A line's time in ms: the time control through "delay_ms", or with sync on the division
        control's note length at the tempo. */
    float getDelayTimeMs (const FloatParameterMod& timeControl, const FloatParameterMod& divisionControl,
                          double bpm) const;
    /** "Dual Delay": Ctrl 4 raised to twice the line time in seconds; Ctrl 4 at 0 feeds back
        nothing. */
    float getDualFeedback (float timeMs) const;

    FloatParameter* delayTimeParam = nullptr;
    IntParameter* subDivisionParam = nullptr;
    BoolParameter* syncOnParam = nullptr;
    FloatParameter* feedbackParam = nullptr;
    FloatParameter* offsetParam = nullptr;
    FloatParameter* highPassParam = nullptr;
    FloatParameter* lowPassParam = nullptr;
    FloatParameter* spreadParam = nullptr;

    const DelayLine& getLine (int channel) const { return channel == 0 ? delayLineLeft : delayLineRight; }

private:
    using FilterKind = ButterworthSvf::Kind;

    void sizeWorkBuffers (int numSamples);
    void setBlockTargets();
    /** Per-block time modulation in ms into delayTimeBuffer; which sides carry any. */
    void renderTimeModulation (int numSamples, bool& left, bool& right);
    void updateFilterPair (ParameterSmoother& ramp, const float* modulation, int i, FilterKind kind,
                           ButterworthSvf& leftFilter, ButterworthSvf& rightFilter) noexcept;
    void designFilterPair (float cutoff, FilterKind kind, ButterworthSvf& leftFilter,
                           ButterworthSvf& rightFilter) noexcept;
    void mixDryWet (juce::AudioBuffer<float>& block, int numSamples) noexcept;

    double sampleRate = 0.0;
    juce::AudioBuffer<float> dryBuffer{2, 0}, delayTimeBuffer{2, 0}, scratchBuffer{2, 0};
    DelayLine delayLineLeft, delayLineRight;
    ButterworthSvf lowPassLeft, lowPassRight, highPassLeft, highPassRight;
    ParameterSmoother delayTimeLeftSmoother, delayTimeRightSmoother, feedbackLeftSmoother,
        feedbackRightSmoother, highPassSmoother, lowPassSmoother, spreadSmoother, outputGainSmoother,
        inputGainSmoother, dryWetSmoother;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Ryxv2delayAudioProcessor)
};

using StereoDelayUnit = Ryxv2delayAudioProcessor<DelayProcessorType::stereo>;
using PingPongDelayUnit = Ryxv2delayAudioProcessor<DelayProcessorType::pingPong>;
using DualDelayUnit = Ryxv2delayAudioProcessor<DelayProcessorType::dual>;

extern template class Ryxv2delayAudioProcessor<DelayProcessorType::stereo>;
extern template class Ryxv2delayAudioProcessor<DelayProcessorType::pingPong>;
extern template class Ryxv2delayAudioProcessor<DelayProcessorType::dual>;
