// Cost of one 256-sample block through each voice filter type (a voice runs four such banks),
// with steady controls, with a cutoff modulated on every sample, and with the drive stage on; and
// of the drive stage alone; and of one slot of a voice (both channels, with the drive on) for the
// ladder and the state-variable low-pass, through the two-channel path where the bank has one; and
// of that slot in four voices at once, through the voices' shared loops.

#include "synth/filters/SynthFilterBank.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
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

/** Four voices' slots, in one loop where the bank offers it, else as two pairs of voices. */
template <typename Bank>
auto processVoices (const std::array<Bank*, 8>& banks, const std::array<BankFixture*, 8>& f, int)
    -> decltype (Bank::processFourVoices (std::declval<const std::array<typename Bank::VoiceSlot, 4>&>(),
                                          blockSize),
                 void())
{
    auto slot = [&] (size_t v) {
        return typename Bank::VoiceSlot{*banks[2 * v],
                                        {*banks[2 * v + 1], f[2 * v]->io.data(), f[2 * v + 1]->io.data(),
                                         f[2 * v]->cutoff.data(), f[2 * v]->resonance.data()}};
    };
    Bank::processFourVoices ({slot (0), slot (1), slot (2), slot (3)}, blockSize);
}

template <typename Bank>
void processVoices (const std::array<Bank*, 8>& banks, const std::array<BankFixture*, 8>& f, long)
{
    for (size_t v = 0; v < 4; v += 2)
        banks[2 * v]->processTwoVoices ({*banks[2 * v + 1], f[2 * v]->io.data(), f[2 * v + 1]->io.data(),
                                         f[2 * v]->cutoff.data(), f[2 * v]->resonance.data()},
                                        *banks[2 * v + 2],
                                        {*banks[2 * v + 3], f[2 * v + 2]->io.data(), f[2 * v + 3]->io.data(),
                                         f[2 * v + 2]->cutoff.data(), f[2 * v + 2]->resonance.data()},
                                        blockSize);
}

/** One slot of four voices with the drive on, each voice at its own cutoff, through the voices'
    shared loops: per item, one sample of one voice's two channels. */
void voiceFilters (benchmark::State& state)
{
    const auto type = (int) state.range (0);
    std::vector<std::unique_ptr<BankFixture>> fixtures;
    std::array<SynthFilterBank*, 8> banks{};
    std::array<BankFixture*, 8> f{};
    for (size_t c = 0; c < 8; ++c)
    {
        fixtures.push_back (std::make_unique<BankFixture> (type, false, 20.0f));
        f[c] = fixtures.back().get();
        banks[c] = &f[c]->bank;
        std::fill (f[c]->cutoff.begin(), f[c]->cutoff.end(), 500.0f + 300.0f * (float) (c / 2));
    }
    auto block = [&] {
        for (auto* fixture : f)
            fixture->io = fixture->input;
        processVoices (banks, f, 0);
        for (auto* fixture : f)
            benchmark::DoNotOptimize (fixture->io.data());
    };
    block(); // past the drive ramp

    for (auto _ : state)
        block();

    state.SetLabel (banks[0]->getFilter (type - 1).getName().toStdString());
    state.SetItemsProcessed (state.iterations() * blockSize * 4);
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
BENCHMARK (voiceFilters)->ArgName ("type")->Arg (2)->Arg (12);

BENCHMARK_MAIN();
