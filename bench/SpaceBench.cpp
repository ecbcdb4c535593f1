// Cost of the delay and reverb units at 48 kHz: one unit in an insert slot at its settings after
// being chosen, fully wet, 256-sample blocks of noise. "per stereo sample" is the time per sample
// frame of both channels; "realtime" is seconds of audio per second of work.

#include "FactoryImpulses.h"
#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "fx/space/ConvolutionAudioProcessor.h"
#include "platform/AppSupportRoots.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;

/** The smallest owner a chain can have. */
class BenchOwner : public PluginProcessor
{
public:
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool isBetaVersion() const override { return false; }
    int getBetaVersionNumber() const override { return 0; }
    void saveCustomStateToXml (juce::XmlElement&) override {}
    void loadCustomStateFromXml (const juce::XmlElement&) override {}
};

struct UnitFixture
{
    explicit UnitFixture (FxType type)
    {
        const auto temp =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ryx-bench");
        // The data roots point into a temp folder before the chain exists. For the convolution
        // unit, the factory impulses are written there before the slot loads one.
        AppSupportRoots::setRoots (temp.getChildFile ("user"), temp.getChildFile ("system"));
        if (type == FxTypes::convolution)
        {
            juce::Array<FactoryFile> written;
            FactoryImpulses::write (written);
        }
        owner = std::make_unique<BenchOwner>();
        chain = std::make_unique<RyxFxProcessor> (*owner);
        chain->prepareToPlay (sampleRate, blockSize);

        auto& slot = *chain->inserts[0];
        slot.setFxType (type);
        // Both are normalised values: the slot is switched on and fully wet, so only the unit's
        // output is measured.
        slot.parameters.active->setValue (1.0f);
        slot.parameters.dryWet->setValue (1.0f);
        // Only the convolution unit loads a file; for every other unit the cast yields nullptr.
        if (auto* convolution = dynamic_cast<ConvolutionAudioProcessor*> (slot.unit.get()))
            convolution->loadImpulseResponse (FactoryImpulses::getFolder().getChildFile ("Concert Hall.wav"));

        // Seed 1 fills both channels with the same noise in the range -0.5 to 0.5 on every run.
        juce::Random random (1);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (c, i, random.nextFloat() - 0.5f);

        // Past the ramps, and for the convolution until its impulse plays.
        const auto end = juce::Time::getMillisecondCounter() + 5000;
        // Every unit runs at least 64 blocks before timing. Convolution repeats batches, with a 1
        // ms sleep between them, until its impulse is longer than one sample or 5000 ms have
        // passed.
        do
        {
            for (int i = 0; i < 64; ++i)
                runBlock();
            juce::Thread::sleep (1);
        } while (type == FxTypes::convolution && juce::Time::getMillisecondCounter() < end &&
                 dynamic_cast<ConvolutionAudioProcessor&> (*slot.unit).getCurrentImpulseLength() <= 1);
    }

    void runBlock()
    {
        // Copying the noise in each block gives the unit the same input every time instead of its
        // own previous output; the copy is part of the timed work.
        io.makeCopyOf (input, true);
        chain->inserts[0]->process (io, midi);
        benchmark::DoNotOptimize (io.getReadPointer (0));
    }

    std::unique_ptr<BenchOwner> owner;
    std::unique_ptr<RyxFxProcessor> chain;
    juce::AudioBuffer<float> input{2, blockSize}, io{2, blockSize};
    juce::MidiBuffer midi;
};

void run (benchmark::State& state, FxType type)
{
    UnitFixture fixture (type);
    for (auto _ : state)
        fixture.runBlock();

    // One iteration is 256 frames, so 1000 iterations give 256000 frames.
    const auto frames = (double) state.iterations() * blockSize;
    state.SetItemsProcessed ((int64_t) frames);
    // The kIsRate and kInvert flags together turn the frame rate into seconds per stereo frame.
    state.counters["per stereo sample"] =
        benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Audio seconds divided by elapsed time: 256000 frames is 5.33 s of audio, so 0.1 s of work
    // reports 53.3.
    state.counters["realtime"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace

// Each capture registers run under its own name suffix, with the unit type as its argument.
BENCHMARK_CAPTURE (run, delay, FxTypes::delay);
BENCHMARK_CAPTURE (run, pingPong, FxTypes::pingPong);
BENCHMARK_CAPTURE (run, dualDelay, FxTypes::dualDelay);
BENCHMARK_CAPTURE (run, hall, FxTypes::hall);
BENCHMARK_CAPTURE (run, plate, FxTypes::plate);
BENCHMARK_CAPTURE (run, hallmaker, FxTypes::hallmaker);
BENCHMARK_CAPTURE (run, convolution, FxTypes::convolution);

BENCHMARK_MAIN();
