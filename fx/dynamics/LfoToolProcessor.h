#pragma once

#include "core/HostPosition.h"
#include "core/IntParameter.h"
#include "fx/DegreesParameter.h"
#include "fx/FxModule.h"
#include "fx/FxUnit.h"

#include <array>
#include <vector>

/** The volume shaper unit (effect type 23): multiplies the signal by a ducking envelope, one cycle
    per note length, in time with the host ("Host Sync"), restarted by every note-on
    ("Retrigger") or played once per note-on ("One shot"). Ctrl 1 the sync type, Ctrl 2 the note
    length (1/8 to 1/1), Ctrl 3 the shape, Ctrl 4 a phase shift; the slot's dry/wet is the depth
    of the ducking, and its gains join the same curve, which never rises above unity. Built on
    the message thread; processBlock runs on the audio thread under the slot lock. */
class LfoToolProcessor final : public FxUnit
{
public:
    enum SyncType
    {
        hostSync = 0,
        retrigger = 1,
        oneShot = 2
    };

    explicit LfoToolProcessor (FxModuleParameters& slotParameters);
    ~LfoToolProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    const std::vector<float>& getShape (int index) const { return shapes[(size_t) index]; }
    double getPhase() const noexcept { return phase; }
    bool isRunning() const noexcept { return running; }

    IntParameter* syncTypeParam = nullptr;
    IntParameter* syncValueParam = nullptr;
    IntParameter* envelopeShapeParam = nullptr;
    DegreesParameter* phaseParam = nullptr;

private:
    /** Writes the envelope of this block into the gain curve (1 where it does not run). */
    void renderEnvelope (const std::vector<float>& shape, int type, double beats, int numSamples) noexcept;
    /** Turns the envelope into the block's gains: depth, input and output gain, within 0..1. */
    void shapeCurve (int numSamples) noexcept;

    double sampleRate = 0.0;
    HostPosition position;
    double phase = 0.0;
    bool running = false;
    juce::AudioBuffer<float> gainCurve{1, 0};
    std::array<std::vector<float>, 3> shapes;
    const std::array<double, 4> noteLengths{0.5, 1.0, 2.0, 4.0};
};
