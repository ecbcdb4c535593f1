// Cost of one 256-sample block through each voice filter type (a voice runs four such banks),
// with steady controls, with a cutoff modulated on every sample, and with the drive stage on; and
// of the drive stage alone.

#include "synth/filters/SynthFilterBank.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int blockSize = 256;
constexpr float sampleRate = 48000.0f;

struct BankFixture
{
    explicit BankFixture (int type, bool modulated, float driveDb)
        : input ((size_t) blockSize), io ((size_t) blockSize), cutoff ((size_t) blockSize, 1000.0f),
          resonance ((size_t) blockSize, 20.0f)
    {
        std::mt19937 rng (1);
        std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
        for (auto& v : input)
            v = dist (rng);

        if (modulated)
            for (size_t i = 0; i < cutoff.size(); ++i)
                cutoff[i] = 1000.0f * std::pow (4.0f, (float) i / (float) blockSize);

        bank.prepare (sampleRate);
        bank.selectType (type);
        bank.setDriveTarget (driveDb);
    }

    void runBlock()
    {
        io = input;
        bank.process (io.data(), cutoff.data(), resonance.data(), blockSize);
        benchmark::DoNotOptimize (io.data());
    }

    SynthFilterBank bank;
    std::vector<float> input, io, cutoff, resonance;
};

void run (benchmark::State& state, bool modulated, float driveDb)
{
    const auto type = (int) state.range (0);
    BankFixture fixture (type, modulated, driveDb);
    fixture.runBlock(); // past the drive ramp

    for (auto _ : state)
        fixture.runBlock();

    state.SetLabel (fixture.bank.getFilter (type - 1).getName().toStdString());
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void steady (benchmark::State& state)
{
    run (state, false, 0.0f);
}

void modulatedCutoff (benchmark::State& state)
{
    run (state, true, 0.0f);
}

void driven (benchmark::State& state)
{
    run (state, false, 20.0f);
}

void driveStage (benchmark::State& state)
{
    BankFixture fixture (0, false, 0.0f);
    FilterDriveStage stage;
    stage.prepare (sampleRate);
    stage.setDrive ((float) state.range (0));
    for (auto _ : state)
    {
        fixture.io = fixture.input;
        stage.process (fixture.io.data(), blockSize);
        benchmark::DoNotOptimize (fixture.io.data());
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

BENCHMARK (steady)->DenseRange (1, SynthFilterBank::numTypes);
BENCHMARK (modulatedCutoff)->DenseRange (1, SynthFilterBank::numTypes);
BENCHMARK (driven)->Arg (1);
BENCHMARK (driveStage)->ArgName ("dB")->Arg (6)->Arg (20);

BENCHMARK_MAIN();
