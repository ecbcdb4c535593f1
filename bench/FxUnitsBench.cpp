// Cost of each effect unit in a slot at 48 kHz in 256-sample blocks of stereo noise, at its
// default settings, steady and with a modulation connection on its first control (which runs the
// modelled units sample by sample). "per_sample" is the time one stereo sample takes (n: nanoseconds).
// A unit joins by adding its type to unitTypes.

#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "platform/AppSupportRoots.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;

// clang-format off
constexpr FxType unitTypes[] = {FxTypes::chorus, FxTypes::phaser, FxTypes::ensemble, FxTypes::disperser,
                                FxTypes::comp,   FxTypes::limiter, FxTypes::volumeShaper, FxTypes::expander,
                                FxTypes::multiComp, FxTypes::multiLimiter};
// clang-format on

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
    UnitFixture (FxType type, bool modulated)
    {
        const auto temp =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ryx-bench");
        AppSupportRoots::setRoots (temp.getChildFile ("user"), temp.getChildFile ("system"));
        owner = std::make_unique<BenchOwner>();
        chain = std::make_unique<RyxFxProcessor> (*owner);
        chain->prepareToPlay (sampleRate, blockSize);

        slot().setFxType (type);
        slot().parameters.active->setValue (1.0f);
        if (modulated)
        {
            // A slow ramp, as an LFO gives: the value changes every sample.
            auto& control = *slot().parameters.ctrl[0];
            control.numConnections = 1;
            control.ensureModulationBufferSize (blockSize);
            for (int i = 0; i < blockSize; ++i)
                control.modulationBuffer.setSample (0, i, 0.1f * (float) i / (float) blockSize);
        }

        juce::Random random (1);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (c, i, random.nextFloat() - 0.5f);
    }

    FxModule& slot() { return *chain->inserts[0]; }

    void runBlock()
    {
        io.makeCopyOf (input, true);
        slot().process (io, midi);
        benchmark::DoNotOptimize (io.getReadPointer (0));
    }

    std::unique_ptr<BenchOwner> owner;
    std::unique_ptr<RyxFxProcessor> chain;
    juce::AudioBuffer<float> input{2, blockSize}, io{2, blockSize};
    juce::MidiBuffer midi;
};

void run (benchmark::State& state)
{
    const auto type = (FxType) state.range (0);
    const bool modulated = state.range (1) != 0;
    state.SetLabel ((getFxTypeName (type) + (modulated ? " modulated" : " steady")).toStdString());
    UnitFixture fixture (type, modulated);
    for (int i = 0; i < 40; ++i)
        fixture.runBlock(); // past the slot's glides

    for (auto _ : state)
        fixture.runBlock();

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["per_sample"] = benchmark::Counter (
        (double) state.iterations() * blockSize, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void allUnits (benchmark::internal::Benchmark* b)
{
    for (auto type : unitTypes)
        for (int modulated : {0, 1})
            b->Args ({type, modulated});
}
} // namespace

BENCHMARK (run)->Apply (allUnits);

BENCHMARK_MAIN();
