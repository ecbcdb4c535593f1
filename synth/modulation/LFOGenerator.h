#pragma once

#include "core/HostPosition.h"
#include "core/RyxModulationSource.h"
#include "synth/modulation/LFOTables.h"

/** The low-frequency oscillator of a voice: twelve shapes (six bipolar, six unipolar, two of them
    random per cycle), a free or tempo-synced rate, a start phase, loop or one-shot, an onset delay
    followed by a fade-in, and a depth.

    Rendered on the audio thread by the modulation matrix when some connection uses it; the voice
    updates it once per block (updateForBlock) and restarts it at note start. The editor's LFO panel
    keeps one on the message thread only to draw the shapes from its tables. */
class LFOGenerator : public RyxModulationSource
{
public:
    static constexpr int tableSize = LFOTables::size;
    static constexpr int numShapes = LFOTables::numShapes;
    /** setType() clamps to this; it and anything above render silence. */
    static constexpr int silentShape = numShapes;
    static constexpr int sampleAndHold = 5;
    static constexpr int sampleAndHoldMono = 11;
    static constexpr float defaultFadeMs = 400.0f;
    /** The random shapes pass a one-pole low-pass that rounds their steps. */
    static constexpr double randomSmoothingHz = 8000.0;

    /** The texts of the section's type parameter, values 0 to 11. */
    static const juce::StringArray& getShapeTexts();

    /** One LFO section's values for a block, as the voice reads them. A setting whose parameter
        is modulated is left to the voice's per-sample path (setRate, setDepth, …). */
    struct BlockSettings
    {
        int type = 0;
        bool loop = true;
        bool sync = false;
        bool retrig = false;
        float rateHz = 2.0f;
        int syncIndex = 0;
        float depth = 0.0f; // normalised 0..1
        float phase = 0.0f; // normalised 0..1
        float delaySeconds = 0.0f;
        bool rateModulated = false, depthModulated = false, phaseModulated = false, delayModulated = false;
        /** Some matrix connection ends at this LFO's depth, rate, delay or phase. */
        bool controlsConnected = false;
    };

    explicit LFOGenerator (const juce::String& sourceName);

    void prepare (double sampleRate, int blockSize) override;
    void renderBlock (float* output, int startSample, int numSamples) override;

    void setType (int shape);
    void setLoop (bool shouldLoop);
    void setRate (float hz);
    void setDelay (float seconds);
    void setDepth (float normalisedDepth) noexcept { depth = normalisedDepth; }
    void setPhaseOffset (float normalisedPhase) noexcept
    {
        phaseOffset = normalisedPhase * (float) tableSize;
    }

    /** Moves the position in the cycle (table points), as a song-position lock does. */
    void setPhasePoints (double points) noexcept { phase = points; }

    /** Starts a cycle at startPhase (table points): clears the delay count and the cycle flag and
        starts the fade-in at 0 when there is a delay. */
    void restart (float startPhase, bool retrigger);

    /** Applies one block's section settings; with sync on, the rate follows the host tempo and,
        while the host plays a free-running LFO whose controls are not modulated, the phase follows
        the song position. */
    void updateForBlock (const BlockSettings& settings, const HostPosition& host);

    /** The position in the cycle, 0..1 (what a new voice's free-running LFO continues from). */
    float getPhase() const noexcept { return (float) (phase / tableSize); }
    float getPhasePoints() const noexcept { return (float) phase; }
    float getRate() const noexcept { return rate; }
    float getIncrement() const noexcept { return increment; }
    float getDepth() const noexcept { return depth; }
    int getType() const noexcept { return shape; }
    int getDelaySamples() const noexcept { return delaySamples; }
    float getFadeGain() const noexcept { return fadeGain; }
    bool isCycleDone() const noexcept { return cycleDone; }
    bool getRetrigger() const noexcept { return retrigger; }
    float getHeldValue() const noexcept { return heldValue; }

    /** The table of a shape 0..11, for drawing. */
    const LFOTables::Table& getTable (int tableShape) const { return tables.values (tableShape); }

private:
    static bool isRandomShape (int s) noexcept { return s == sampleAndHold || s == sampleAndHoldMono; }
    void advancePhaseWrapped (int numSamples) noexcept;
    float nextValue() noexcept;
    /** numSamples values of nextValue(), the steady looping shapes without its per-sample checks. */
    void renderValues (float* out, int numSamples) noexcept;
    void drawRandomValue() noexcept;
    void smoothRandomShape (float* out, int numSamples) noexcept;
    void updateFadeStep() noexcept;

    const LFOTables& tables;
    float sampleRate = 0.0f;
    float pointsPerSecondPerHz = 0.0f;
    float rate = 20.0f;
    float depth = 1.0f;
    // Table points; double, so that slow rates keep their speed over a long cycle.
    double phase = 0.0;
    float increment = 0.0f;
    float phaseOffset = 0.0f;
    float delayTime = 0.0f;
    int delaySamples = 0;
    juce::int64 elapsedSamples = 0;
    float fadeTime = defaultFadeMs;
    float fadeGain = 0.0f;
    float fadeStep = 0.0f;
    bool retrigger = false;
    bool loop = true;
    bool cycleDone = false;
    float heldValue = 0.0f;
    int shape = -1;
    const float* currentTable = nullptr;
    const float* currentSlopes = nullptr;
    juce::Random randomGenerator;
    float randomValue = 0.0f;
    float x1 = 0.0f, y1 = 0.0f, b0 = 0.0f, b1 = 0.0f, a1 = 0.0f;
};
