// Cost of one 256-sample block through the effect chain at 48 kHz: empty, with the master
// equaliser steady and modulated (its per-sample path), and with disperser units in an insert and
// in both sends.

#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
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
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool isBetaVersion() const override { return false; }
    int getBetaVersionNumber() const override { return 0; }
    void saveCustomStateToXml (juce::XmlElement&) override {}
    void loadCustomStateFromXml (const juce::XmlElement&) override {}
};

enum class Setup
{
    empty,
    eqSteady,
    eqModulated,
    disperserInsert,
    disperserSends
};

struct ChainFixture
{
    explicit ChainFixture (Setup setup)
    {
        // Keep the chain's owner away from the real data folders.
        const auto temp =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ryx-bench");
        AppSupportRoots::setRoots (temp.getChildFile ("user"), temp.getChildFile ("system"));
        owner = std::make_unique<BenchOwner>();
        chain = std::make_unique<RyxFxProcessor> (*owner);

        auto& eq = chain->masterEq.bandParameters;
        switch (setup)
        {
            case Setup::empty:
                break;
            case Setup::eqModulated:
                eq.frequency[1]->numConnections = 1;
                eq.frequency[1]->ensureModulationBufferSize (blockSize);
                eq.frequency[1]->modulationBuffer.clear();
                eq.frequency[1]->modulationBuffer.setSample (0, 0, 0.01f);
                [[fallthrough]];
            case Setup::eqSteady:
                chain->eqActive = true;
                for (auto* gain : eq.gain)
                    gain->setValue (0.7f);
                break;
            case Setup::disperserInsert:
                useDisperser (*chain->inserts[0]);
                break;
            case Setup::disperserSends:
                for (auto* send : chain->sends)
                    useDisperser (*send);
                chain->sendDryGain[0]->setValue (1.0f);
                chain->send0ToSend1Gain->setValue (0.5f);
                break;
        }

        chain->prepareToPlay (sampleRate, blockSize);
        juce::Random random (1);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (c, i, random.nextFloat() - 0.5f);
    }

    static void useDisperser (FxModule& slot)
    {
        slot.setFxType (FxTypes::disperser);
        slot.parameters.active->setValue (1.0f);
        slot.parameters.ctrl[0]->setValue (1.0f); // 80 stages
    }

    void runBlock()
    {
        io.makeCopyOf (input, true);
        chain->process (io, midi);
        benchmark::DoNotOptimize (io.getReadPointer (0));
    }

    std::unique_ptr<BenchOwner> owner;
    std::unique_ptr<RyxFxProcessor> chain;
    juce::AudioBuffer<float> input{2, blockSize}, io{2, blockSize};
    juce::MidiBuffer midi;
};

void run (benchmark::State& state, Setup setup)
{
    ChainFixture fixture (setup);
    for (int i = 0; i < 4; ++i)
        fixture.runBlock(); // past the level and equaliser ramps

    for (auto _ : state)
        fixture.runBlock();

    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

BENCHMARK_CAPTURE (run, empty, Setup::empty);
BENCHMARK_CAPTURE (run, eqSteady, Setup::eqSteady);
BENCHMARK_CAPTURE (run, eqModulated, Setup::eqModulated);
BENCHMARK_CAPTURE (run, disperserInsert, Setup::disperserInsert);
BENCHMARK_CAPTURE (run, disperserSends, Setup::disperserSends);

BENCHMARK_MAIN();
