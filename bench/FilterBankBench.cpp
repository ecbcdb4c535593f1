// Cost of one 256-sample block through each voice filter type (a voice runs four such banks),
// with steady controls, with a cutoff modulated on every sample, and with the drive stage on; and
// of the drive stage alone; and of one slot of a voice (both channels, with the drive on) for the
// ladder and the state-variable low-pass, through the two-channel path where the bank has one.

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

/** Both channels of a slot at once where the bank offers it, else one after the other. */
template <typename Bank>
auto processSlot (Bank& left, Bank& right, float* l, float* r, const float* cutoff, const float* resonance,
                  int) -> decltype (left.processPair (right, l, r, cutoff, resonance, blockSize), void())
{
    left.processPair (right, l, r, cutoff, resonance, blockSize);
}

template <typename Bank>
void processSlot (Bank& left, Bank& right, float* l, float* r, const float* cutoff, const float* resonance,
                  long)
{
    left.process (l, cutoff, resonance, blockSize);
    right.process (r, cutoff, resonance, blockSize);
}

void slot (benchmark::State& state)
{
    const auto type = (int) state.range (0);
    BankFixture left (type, false, 20.0f), right (type, false, 20.0f);
    for (int b = 0; b < 2; ++b) // past the drive ramp
    {
        left.io = left.input;
        right.io = right.input;
        processSlot (left.bank, right.bank, left.io.data(), right.io.data(), left.cutoff.data(),
                     left.resonance.data(), 0);
    }

    for (auto _ : state)
    {
        left.io = left.input;
        right.io = right.input;
        processSlot (left.bank, right.bank, left.io.data(), right.io.data(), left.cutoff.data(),
                     left.resonance.data(), 0);
        benchmark::DoNotOptimize (left.io.data());
        benchmark::DoNotOptimize (right.io.data());
    }

    state.SetLabel (left.bank.getFilter (type - 1).getName().toStdString());
    state.SetItemsProcessed (state.iterations() * blockSize);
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
BENCHMARK (slot)->ArgName ("type")->Arg (2)->Arg (12);

BENCHMARK_MAIN();
