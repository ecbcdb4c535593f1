// Cost of one 256-sample block through the effect chain at 48 kHz: empty, with the master
// equaliser steady and modulated (its per-sample path), with disperser units in an insert and in
// both sends, and with a distortion unit in an insert: steady, with its cabinet, and with a
// modulated control (its per-sample path).

#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "fx/distortion/DistortionWrapper.h"
#include "platform/AppSupportRoots.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// Also sizes each modulation buffer, so a modulated control holds one value for every sample of a
// block.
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

// Each enumerator names one captured benchmark below, and ChainFixture's constructor turns it into
// settings on a fresh chain.
enum class Setup
{
    empty,
    eqSteady,
    eqModulated,
    disperserInsert,
    disperserSends,
    distortion,
    distortionCabinet,
    distortionModulated
};

// Owns the owner and its chain, plus one fixed block of noise that is copied into io before each
// processed block, so every iteration starts from the same input.
struct ChainFixture
{
    explicit ChainFixture (Setup setup)
    {
        // Keep the chain's owner away from the real data folders.
        const auto temp =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ryx-bench");
        AppSupportRoots::setRoots (temp.getChildFile ("user"), temp.getChildFile ("system"));
        owner = std::make_unique<BenchOwner>();
        // The chain takes its owner by reference, so the owner is made first.
        chain = std::make_unique<RyxFxProcessor> (*owner);

        auto& eq = chain->masterEq.bandParameters;
        switch (setup)
        {
            case Setup::empty:
                break;
            // Gives band 1's frequency one connection with a block of zeros except a small value
            // at sample 0, then falls through so the steady settings apply as well.
            case Setup::eqModulated:
                eq.frequency[1]->numConnections = 1;
                eq.frequency[1]->ensureModulationBufferSize (blockSize);
                eq.frequency[1]->modulationBuffer.clear();
                eq.frequency[1]->modulationBuffer.setSample (0, 0, 0.01f);
                [[fallthrough]];
            case Setup::eqSteady:
                chain->eqActive = true;
                // Every band gets the same gain, so all bands are set away from the value they
                // start at.
                for (auto* gain : eq.gain)
                    gain->setValue (0.7f);
                break;
            case Setup::disperserInsert:
                useDisperser (*chain->inserts[0]);
                break;
            case Setup::disperserSends:
                // Both send slots get a disperser, then two send gains are raised so those slots
                // are fed.
                for (auto* send : chain->sends)
                    useDisperser (*send);
                chain->sendDryGain[0]->setValue (1.0f);
                chain->send0ToSend1Gain->setValue (0.5f);
                break;
            case Setup::distortion:
            case Setup::distortionCabinet:
            case Setup::distortionModulated:
                useDistortion (*chain->inserts[0], setup);
                break;
        }

        // prepareToPlay runs only after every type and value is chosen, so the chain prepares with
        // the setup's units already in their slots.
        chain->prepareToPlay (sampleRate, blockSize);
        // Seed 1 makes the noise identical on every run; nextFloat lies in [0, 1), so each sample
        // lies in [-0.5, 0.5).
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

    // The three distortion setups share drive and the first controls; the cabinet setup differs
    // only by ctrl[6] at 1, the modulated one only by a connection on ctrl[2].
    static void useDistortion (FxModule& slot, Setup setup)
    {
        slot.setFxType (FxTypes::firstDistortion + 4); // the triode
        slot.parameters.active->setValue (1.0f);
        auto& p = slot.parameters;
        p.ctrl[0]->setValue (0.25f); // 10 dB of drive
        p.ctrl[1]->setValue (0.3f);
        p.ctrl[2]->setValue (0.5f);
        p.ctrl[6]->setValue (setup == Setup::distortionCabinet ? 1.0f : 0.0f);
        if (setup == Setup::distortionModulated)
        {
            p.ctrl[2]->numConnections = 1;
            p.ctrl[2]->ensureModulationBufferSize (blockSize);
            p.ctrl[2]->modulationBuffer.clear();
            p.ctrl[2]->modulationBuffer.setSample (0, 0, 0.01f);
        }
    }

    /** Runs silent blocks until the slot's cabinets have their impulse (built on the loader). */
    void waitForCabinets()
    {
        // When insert 0 holds no DistortionWrapper, the cast gives null and the loop runs no
        // blocks.
        auto* unit = dynamic_cast<DistortionWrapper*> (chain->inserts[0]->unit.get());
        // Stops after 2000 tries, at least 4 s of sleeps, so a cabinet that never gets its impulse
        // cannot hang the run.
        for (int tries = 0;
             unit != nullptr && tries < 2000 && unit->getCabinet (1).getCurrentImpulseSize() == 0; ++tries)
        {
            runBlock();
            juce::Thread::sleep (2);
        }
    }

    void runBlock()
    {
        // Passing true keeps io's storage, since both buffers are 2 by 256, so no allocation is
        // timed.
        io.makeCopyOf (input, true);
        chain->process (io, midi);
        benchmark::DoNotOptimize (io.getReadPointer (0));
    }

    // Declared before chain, so the chain is destroyed before the owner it refers to.
    std::unique_ptr<BenchOwner> owner;
    std::unique_ptr<RyxFxProcessor> chain;
    juce::AudioBuffer<float> input{2, blockSize}, io{2, blockSize};
    juce::MidiBuffer midi;
};

// Fixture set-up, the cabinet wait and the warm-up blocks all run before the timed loop, so only
// steady blocks are measured.
void run (benchmark::State& state, Setup setup)
{
    ChainFixture fixture (setup);
    fixture.waitForCabinets();
    for (int i = 0; i < 4; ++i)
        fixture.runBlock(); // past the level and equaliser ramps

    for (auto _ : state)
        fixture.runBlock();

    // Counts sample frames: each iteration is one 256-sample stereo block, so 1,000 iterations
    // report 256,000 items.
    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

BENCHMARK_CAPTURE (run, empty, Setup::empty);
BENCHMARK_CAPTURE (run, eqSteady, Setup::eqSteady);
BENCHMARK_CAPTURE (run, eqModulated, Setup::eqModulated);
BENCHMARK_CAPTURE (run, disperserInsert, Setup::disperserInsert);
BENCHMARK_CAPTURE (run, disperserSends, Setup::disperserSends);
BENCHMARK_CAPTURE (run, distortion, Setup::distortion);
BENCHMARK_CAPTURE (run, distortionCabinet, Setup::distortionCabinet);
BENCHMARK_CAPTURE (run, distortionModulated, Setup::distortionModulated);

BENCHMARK_MAIN();
