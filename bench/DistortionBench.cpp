// Cost of one 256-sample stereo block at 48 kHz through each distortion model: with steady
// controls (one coefficient update per block), and with the controls moving on every sample, as
// the unit drives a model while one of its controls is modulated.

#include "fx/distortion/DistortionModels.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;

struct ModelFixture
{
    explicit ModelFixture (int index) : model (DistortionModels::create (index))
    {
        std::mt19937 rng (1);
        std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
        for (auto* channel : {&inputLeft, &inputRight})
            for (auto& v : *channel)
                v = dist (rng);

        model->setSampleRate (sampleRate);
        model->reset();
        for (int p = 0; p < 3; ++p)
            parameters[(size_t) p] = model->getParameter (p);
    }

    void runBlock (bool perSample)
    {
        left = inputLeft;
        right = inputRight;
        if (!perSample)
        {
            // 10 dB of drive, some feedback, a comb near 400 Hz, the model's own parameters.
            model->setParameters (3.16f, 0.3f, 0.5f, parameters[0], parameters[1], parameters[2]);
            model->processStereo (left.data(), right.data(), blockSize);
        }
        else
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float sweep = 0.4f + 0.2f * (float) i / blockSize;
                model->setParameters (3.16f, 0.3f, sweep, parameters[0], sweep, parameters[2]);
                model->processStereo (left.data() + i, right.data() + i, 1);
            }
        }
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    std::unique_ptr<Distortion> model;
    std::array<float, 3> parameters{};
    std::vector<float> inputLeft = std::vector<float> (blockSize),
                       inputRight = std::vector<float> (blockSize);
    std::vector<float> left, right;
};

void run (benchmark::State& state, bool perSample)
{
    ModelFixture fixture ((int) state.range (0));
    fixture.runBlock (perSample);

    for (auto _ : state)
        fixture.runBlock (perSample);

    state.SetLabel (fixture.model->getShortName().toStdString());
    state.SetItemsProcessed (state.iterations() * blockSize); // stereo samples
}
} // namespace

BENCHMARK_CAPTURE (run, steady, false)->DenseRange (0, DistortionModels::count - 1);
BENCHMARK_CAPTURE (run, modulated, true)->DenseRange (0, DistortionModels::count - 1);

BENCHMARK_MAIN();
