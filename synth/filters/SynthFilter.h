#pragma once

#include "core/SimdFloat8.h"
#include "synth/filters/FilterDriveStage.h"

#include <juce_core/juce_core.h>

/** The interface of every voice filter model. A model filters one channel of one filter slot of
    one voice; SynthFilterBank builds it once, prepares it at each note start and runs it on the
    audio thread. Models derive from SynthFilterModel and implement reset(), updateCoefficients()
    and an inline per-sample step; their process() runs that step through runBlock(), which
    refreshes the coefficients from the per-sample cutoff and resonance blocks the same way for
    every model. */
class SynthFilter
{
public:
    /** The outputs of the multimode models, as their constructors take them. */
    enum Mode
    {
        lowPass = 0,
        highPass = 1,
        bandPass = 2,
        notch = 3
    };

    /** The cutoff's range in Hz, the filter's "freq" parameter's too. */
    static constexpr float minCutoff = 20.0f;
    static constexpr float maxCutoff = 20000.0f;
    /** The range of the filter's "res" parameter, in the resonance units the models take. */
    static constexpr float minResonance = 0.25f;
    static constexpr float maxResonance = 40.0f;
    /** Samples between coefficient refreshes inside a modulated block. */
    static constexpr int refreshInterval = 8;

    SynthFilter (juce::String displayName, juce::String categoryName);
    virtual ~SynthFilter() = default;

    /** Stores a new cutoff (clamped to 20 .. 20000 Hz) and resonance (unclamped). With updateNow
        the coefficients are recomputed at once, otherwise they are only marked dirty. Returns
        early when nothing changed. */
    void setParameters (bool updateNow, float newCutoff, float newResonance);

    /** Clears the signal state and the refresh countdown; coefficients stay. */
    virtual void reset() = 0;

    /** Filters io in place; cutoff (Hz) and resonance (the resonance parameter's units) hold one
        value per sample. */
    virtual void process (float* io, const float* cutoff, const float* resonance, int numSamples) = 0;

    /** Recomputes the coefficients from sample rate, cutoff and resonance. */
    virtual void updateCoefficients() = 0;

    /** Note start: takes the sample rate, resets and marks the coefficients dirty. */
    void prepare (float newSampleRate);

    /** One block as the bank runs it: dirty coefficients are recomputed first. */
    void processBlock (float* io, const float* cutoffBlock, const float* resonanceBlock, int numSamples);

    /** A second voice's slot beside a pair (or any voice's slot in the four-voice loop): its left
        and right models (of this type and mode) with their samples and controls. */
    struct SecondPair
    {
        SynthFilter& left;
        SynthFilter& right;
        float* leftSamples;
        float* rightSamples;
        const float* cutoff;
        const float* resonance;
    };

    /** Both channels of a slot at once, this model on left and other (a model of the same type
        and mode, in the other channel's bank) on right, with the controls both share. Does what
        processBlock() on each would do, and with drive, the drive stages that follow, in the
        same loop. With second, a second voice's slot runs in the same loop too, on its own
        controls. False, with nothing done, for a model without a two-channel step. */
    bool processPairBlock (SynthFilter& other, float* left, float* right, const float* cutoffBlock,
                           const float* resonanceBlock, int numSamples,
                           FilterDriveStage::Pair* drive = nullptr, const SecondPair* second = nullptr);

    /** processPairBlock() for four voices' slots in one loop, their eight channels in one
        register of eight, on machines with AVX2: voices[0].left is this model, and every model
        of the four has its type and mode. drives holds the eight drive stages that follow (each
        voice's left, then its right), all steady at a drive above 0, or is nullptr for none. Does
        what processPairBlock() does for each voice. False, with nothing done, for a model
        without a lane loop, on a machine without AVX2, or where a voice's two models are not in
        step. */
    bool processFourBlock (const SecondPair* voices, int numSamples,
                           FilterDriveStage* const* drives = nullptr);

    const juce::String& getName() const noexcept { return name; }
    const juce::String& getCategory() const noexcept { return category; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getCutoff() const noexcept { return cutoff; }
    float getResonance() const noexcept { return resonance; }
    bool isActive() const noexcept { return active; }
    void setActive (bool shouldBeActive) noexcept { active = shouldBeActive; }
    bool isDirty() const noexcept { return dirty; }

protected:
    /** The block procedure shared by all models: a block with constant controls sets the
        coefficients once; otherwise they follow the controls every refreshInterval samples, the
        countdown carrying over between blocks. afterRefresh runs after every setParameters call
        made here. */
    template <typename Step, typename AfterRefresh>
    void runBlock (float* io, const float* cutoffBlock, const float* resonanceBlock, int numSamples,
                   Step&& step, AfterRefresh&& afterRefresh)
    {
        if (numSamples <= 0)
            return;

        if (isConstant (cutoffBlock, numSamples) && isConstant (resonanceBlock, numSamples))
        {
            setParameters (true, cutoffBlock[0], resonanceBlock[0]);
            afterRefresh();

            for (int i = 0; i < numSamples; ++i)
                io[i] = step (io[i]);

            return;
        }

        for (int i = 0; i < numSamples; ++i)
        {
            if (--refreshCountdown <= 0)
            {
                setParameters (true, cutoffBlock[i], resonanceBlock[i]);
                afterRefresh();
                refreshCountdown = refreshInterval;
            }

            io[i] = step (io[i]);
        }
    }

    /** The two-channel step of processPairBlock(); models that have one override it. */
    virtual bool processPair (SynthFilter&, float*, float*, const float*, const float*, int,
                              FilterDriveStage::Pair*, const SecondPair*)
    {
        return false;
    }

    /** The four-voice step of processFourBlock(); models that have one override it. */
    virtual bool processFour (const SecondPair*, int, FilterDriveStage* const*) { return false; }

    /** runBlock() for the two models of each of numVoices voices in step (voices[0].left is
        this model, and each voice's right model has its left one's type and mode): step (i)
        filters sample i of all of them. Each voice follows its own controls on its own
        countdown; refreshed() runs whenever a voice's coefficients may have changed. Only the
        left model of a voice computes coefficients: the right one stores the same controls and is
        only marked dirty, so it computes its own once, when it next runs alone. Always inlined:
        the AVX2 loops call it with steps on registers of eight. */
    template <int numVoices, typename Step, typename Refreshed>
    RYX_ALWAYS_INLINE static void runVoicesBlock (const SecondPair* voices, int numSamples, Step&& step,
                                                  Refreshed&& refreshed)
    {
        if (numSamples <= 0)
            return;

        auto setPair = [] (const SecondPair& voice, int i) {
            voice.left.setParameters (true, voice.cutoff[i], voice.resonance[i]);
            voice.right.setParameters (false, voice.cutoff[i], voice.resonance[i]);
        };
        bool steady[(size_t) numVoices];
        auto allSteady = true;
        for (int v = 0; v < numVoices; ++v)
        {
            steady[v] =
                isConstant (voices[v].cutoff, numSamples) && isConstant (voices[v].resonance, numSamples);
            if (steady[v])
                setPair (voices[v], 0);
            allSteady = allSteady && steady[v];
        }
        refreshed();

        if (allSteady)
        {
            for (int i = 0; i < numSamples; ++i)
                step (i);
            return;
        }

        for (int i = 0; i < numSamples; ++i)
        {
            auto changed = false;
            for (int v = 0; v < numVoices; ++v)
                if (!steady[v] && --voices[v].left.refreshCountdown <= 0)
                {
                    setPair (voices[v], i);
                    voices[v].left.refreshCountdown = refreshInterval;
                    changed = true;
                }
            if (changed)
                refreshed();
            step (i);
        }
        for (int v = 0; v < numVoices; ++v)
            if (!steady[v])
                voices[v].right.refreshCountdown = voices[v].left.refreshCountdown;
    }

    /** The display name of a three-mode model: mode 0, mode 1, any other mode. */
    static juce::String nameForMode (int mode, const char* mode0, const char* mode1, const char* otherModes)
    {
        return mode == 0 ? mode0 : (mode == 1 ? mode1 : otherModes);
    }

    float sampleRate = 0.0f;
    float cutoff = 0.0f;
    float resonance = 1.4142135f;
    int refreshCountdown = 0;

private:
    static bool isConstant (const float* block, int numSamples) noexcept;

    juce::String name;
    juce::String category;
    bool active = false;
    bool dirty = true;

    JUCE_DECLARE_NON_COPYABLE (SynthFilter)
};
