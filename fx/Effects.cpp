#include "fx/Effects.h"

const juce::String Effects::modulationCategory ("Modulation");

Effects::Effects() = default;

Effects::~Effects() = default;

void Effects::setParameters (const std::array<double, maxParameters>& values)
{
    // Limited like the by-index setter: a value beyond 0..1 would reach a line index.
    for (size_t i = 0; i < values.size(); ++i)
        normalised[i] = values[i] > 1.0 ? 1.0f : (values[i] >= 0.0 ? (float) values[i] : 0.0f);
    ready = true;
    dirty = true;
}

void Effects::setSampleRate (double rate)
{
    if (rate > 0.0 && std::isfinite (rate))
        sampleRate = rate;
    reset();
    ready = true;
    dirty = true;
}
