#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

class AbstractVuMeterDSP;

/** The per-sample distortion model that the distortion unit runs (and the Hallmaker reverb uses as
    its drive stage). Every model shares four things kept here:

    - six controls (drive gain, feedback, resonance and three model parameters), stored as atomics
      by setParameters and turned into coefficients lazily, behind a dirty flag, at the start of
      the next processing call;
    - a feedback comb: two 32768-sample lines with one write position, read half a period of the
      resonance frequency back; each model subtracts the delayed output, scaled by the feedback,
      from the signal entering its nonlinearity;
    - a dry/wet mix applied to every output sample;
    - the display texts of the unit's controls and the model's parameter names and choices.

    Models derive from DistortionModel, which runs the comb around each model's inline per-frame
    step. setParameters and processStereo run on the audio thread, setSampleRate and reset where
    the owner is prepared; the text and name operations only read fixed data and may run on the
    message thread. */
class Distortion
{
public:
    static constexpr int combLength = 32768;
    static constexpr int combMask = combLength - 1;
    static constexpr int maxCombDelay = combLength - 2;
    static constexpr int numParameters = 3;
    /** The drive control spans 0 .. 40 dB of gain. */
    static constexpr float maxDriveDecibels = 40.0f;

    virtual ~Distortion() = default;

    /** Stores the six controls (audio thread). Out-of-range or non-finite values are limited:
        drive to 0 .. 10000, the others to 0 .. 1. Coefficients follow at the next call. */
    void setParameters (float drive, float feedback, float resonance, float parameter1, float parameter2,
                        float parameter3) noexcept;
    /** A rate that is not finite and positive is ignored. */
    void setSampleRate (double rate) noexcept;
    /** The wet proportion, 0 .. 1 (1 unless an owner asks otherwise). */
    void setMix (float wetProportion) noexcept;

    /** Returns the comb and every filter state to silence; controls and coefficients stay. */
    virtual void reset();
    /** Processes two channels in place. */
    virtual void processStereo (float* left, float* right, int numSamples) = 0;

    const juce::String& getName() const noexcept { return name; }
    const juce::String& getCategory() const noexcept { return category; }
    const juce::String& getShortName() const noexcept { return shortName; }
    int getNumParameters() const noexcept { return numParameters; }
    const juce::String& getParameterName (int index) const { return parameterNames[(size_t) index]; }
    bool isParameterChoice (int index) const { return !parameterChoices[(size_t) index].isEmpty(); }
    const juce::StringArray& getParameterChoices (int index) const
    {
        return parameterChoices[(size_t) index];
    }
    /** A control as last stored; parameters 1 .. 3 hold the model's defaults after construction. */
    float getDrive() const noexcept { return drive.load(); }
    float getFeedback() const noexcept { return feedback.load(); }
    float getResonance() const noexcept { return resonance.load(); }
    float getParameter (int index) const noexcept { return parameters[(size_t) index].load(); }
    double getSampleRate() const noexcept { return sampleRate; }
    /** The comb delay in samples that the resonance asks for. */
    float getTargetDelay() const noexcept { return targetDelay; }

    /** Text of model parameter index (0 .. 2) at a normalised value. */
    virtual juce::String getParameterText (int index, float value) const;
    /** Text of the drive control: the gain the unit applies at that position. */
    virtual juce::String getDecibelText (float value) const;
    /** Text of the resonance control: the comb's frequency, 10 Hz .. 15 kHz. */
    juce::String getFrequencyText (float value) const;

    /** The comb frequency for a resonance position: 10 Hz at 0, 15 kHz at 1. */
    static double resonanceFrequency (float resonance) noexcept;

    /** A meter that a model may feed (only the compressor does); not owned. */
    void setLevelMeter (AbstractVuMeterDSP* meter) noexcept { levelMeter = meter; }

    // Shared text forms.
    static juce::String percentText (float value);
    /** value³ × 19980 + 20 Hz with two decimals, the cut-off scale of the models' high-passes. */
    static juce::String cutoffText (float value, const char* unit = " Hz");
    static float cubicCutoff (float value) noexcept { return value * value * value * 19980.0f + 20.0f; }

protected:
    struct ParameterSpec
    {
        const char* name;
        float defaultValue;
        juce::StringArray choices;
    };

    Distortion (const char* modelName, const char* modelCategory, const char* modelShortName,
                std::array<ParameterSpec, numParameters> specs);

    /** The model's own coefficients; the base part has run before it. */
    virtual void updateModelCoefficients() = 0;

    /** Runs the whole coefficient update when a control or the rate changed. */
    void refreshCoefficientsIfDirty()
    {
        if (coefficientsDirty)
        {
            updateCombCoefficients();
            updateModelCoefficients();
            coefficientsDirty = false;
        }
    }

    /** The choice name nearest to value on the parameter's list; empty outside it. */
    juce::String choiceText (int index, float value) const;
    /** The list position nearest to value (halves to even), for a list of count entries. */
    static int choiceIndex (float value, int count) noexcept;

    /** One glide step of the comb delay, then the read index of this frame. */
    int nextCombReadIndex() noexcept
    {
        const float d = smootherB0 * targetDelay + smoothedDelayState;
        smoothedDelayState = smootherB1 * targetDelay - smootherA1 * d;
        return (writePosition - (int) juce::jmax (0.0f, d)) & combMask;
    }

    /** Stores the frame's comb values and returns the mixed outputs in place. */
    void writeCombAndMix (float& left, float& right, float combLeft, float combRight, float wetScale) noexcept
    {
        delayLeft[(size_t) writePosition] = combLeft;
        delayRight[(size_t) writePosition] = combRight;
        writePosition = (writePosition + 1) & combMask;
        const float wet = wetGain * wetScale;
        left = left * dryGain + wet * combLeft;
        right = right * dryGain + wet * combRight;
    }

    double sampleRate = 44100.0;
    bool coefficientsDirty = false;
    std::atomic<float> drive{1.0f}, feedback{0.0f}, resonance{0.0f};
    std::array<std::atomic<float>, numParameters> parameters{};

    std::array<float, combLength> delayLeft{}, delayRight{};
    int writePosition = 0;

    AbstractVuMeterDSP* levelMeter = nullptr;

private:
    void updateCombCoefficients() noexcept;

    juce::String name, category, shortName;
    std::array<juce::String, numParameters> parameterNames;
    std::array<juce::StringArray, numParameters> parameterChoices;

    float targetDelay = 0.0f;
    float smoothedDelayState = 0.0f;
    float smootherB0 = 0.0f, smootherB1 = 0.0f, smootherA1 = 0.0f;

    std::atomic<float> mix{1.0f};
    float dryGain = 0.0f, wetGain = 1.0f;

    JUCE_DECLARE_NON_COPYABLE (Distortion)
};
