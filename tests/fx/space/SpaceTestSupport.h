#pragma once

#include "fx/ChainTestSupport.h"

#include <cmath>
#include <vector>

/** A play head that reports a fixed tempo, or nothing at all. */
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedTempoPlayHead (double bpmToReport, bool reportsPosition = true)
        : bpm (bpmToReport), reports (reportsPosition)
    {
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!reports)
            return {};
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }

    double bpm;
    bool reports;
};

/** One insert slot of a prepared chain holding a unit of the type under test; the unit runs on
    its own, block by block, as its slot runs it. */
class SpaceUnitFixture : public ChainFixture
{
protected:
    void select (int fxType)
    {
        slot.setFxType (fxType);
        slot.parameters.active->setValue (1.0f);
    }

    PluginProcessor& unit() { return *slot.unit; }

    /** Sets a slot control to a normalised value. */
    void set (int control, float normalised)
    {
        slot.parameters.ctrl[(size_t) control]->setValue (normalised);
    }

    /** Runs input through the unit in blocks of blockLength and returns the output. */
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, int blockLength = blockSize)
    {
        juce::AudioBuffer<float> output (input);
        juce::AudioBuffer<float> block (2, blockLength);
        for (int start = 0; start < input.getNumSamples(); start += blockLength)
        {
            const int n = juce::jmin (blockLength, input.getNumSamples() - start);
            block.setSize (2, n, false, false, true);
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, input, c, start, n);
            slot.unit->processBlock (block, midi);
            for (int c = 0; c < 2; ++c)
                output.copyFrom (c, start, block, c, 0, n);
        }
        return output;
    }

    /** numSamples of silence. */
    static juce::AudioBuffer<float> silence (int numSamples) { return constant (0.0f, 0.0f, numSamples); }

    /** Silence with one sample of the given heights at position at. */
    static juce::AudioBuffer<float> impulse (int numSamples, int at, float left, float right)
    {
        auto b = silence (numSamples);
        b.setSample (0, at, left);
        b.setSample (1, at, right);
        return b;
    }

    /** The index of the largest magnitude of channel c in [from, to). */
    static int peakIndex (const juce::AudioBuffer<float>& b, int c, int from, int to)
    {
        int best = from;
        for (int i = from; i < to; ++i)
            if (std::abs (b.getSample (c, i)) > std::abs (b.getSample (c, best)))
                best = i;
        return best;
    }

    static float peak (const juce::AudioBuffer<float>& b, int c, int from, int to)
    {
        return std::abs (b.getSample (c, peakIndex (b, c, from, to)));
    }

    static bool allFinite (const juce::AudioBuffer<float>& b)
    {
        for (int c = 0; c < b.getNumChannels(); ++c)
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (!std::isfinite (b.getSample (c, i)))
                    return false;
        return true;
    }

    /** The reverberation time of an impulse response from its energy decay (both channels),
        backward-integrated, between -5 and -35 dB and extrapolated to 60 dB. */
    static double measureRt60 (const juce::AudioBuffer<float>& response, double rate)
    {
        std::vector<double> remaining ((size_t) response.getNumSamples() + 1, 0.0);
        for (int i = response.getNumSamples() - 1; i >= 0; --i)
        {
            double e = 0.0;
            for (int c = 0; c < response.getNumChannels(); ++c)
                e += (double) response.getSample (c, i) * response.getSample (c, i);
            remaining[(size_t) i] = remaining[(size_t) i + 1] + e;
        }
        auto timeAt = [&] (double decibels) {
            const double level = remaining[0] * std::pow (10.0, decibels / 10.0);
            size_t i = 0;
            while (i < remaining.size() && remaining[i] > level)
                ++i;
            return (double) i / rate;
        };
        return 2.0 * (timeAt (-35.0) - timeAt (-5.0));
    }

    /** The normalised correlation of the two channels over [from, to). */
    static double correlation (const juce::AudioBuffer<float>& b, int from, int to)
    {
        double lr = 0.0, ll = 0.0, rr = 0.0;
        for (int i = from; i < to; ++i)
        {
            const double l = b.getSample (0, i), r = b.getSample (1, i);
            lr += l * r;
            ll += l * l;
            rr += r * r;
        }
        return ll > 0.0 && rr > 0.0 ? lr / std::sqrt (ll * rr) : 0.0;
    }

    FxModule& slot = *chain.inserts[0];
};
