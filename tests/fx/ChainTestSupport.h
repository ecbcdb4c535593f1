#pragma once

#include "fx/RyxFxProcessor.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <functional>

/** An effect unit for chain tests: every channel becomes x · scale + offset, so a chain of them
    writes the order it ran in as digits. It counts its calls and keeps a copy of its last input
    (sized when prepared, so processing allocates nothing). */
class TagUnit : public PluginProcessor
{
public:
    TagUnit (float scaleToUse, float offsetToUse) : scale (scaleToUse), offset (offsetToUse) {}
    ~TagUnit() override
    {
        if (onDestroy)
            onDestroy();
    }

    void prepareToPlay (double rate, int maximumBlockSize) override
    {
        preparedRate = rate;
        lastInput.setSize (2, maximumBlockSize);
    }
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        ++calls;
        lastInput.makeCopyOf (buffer, true);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            float* x = buffer.getWritePointer (c);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                x[i] = x[i] * scale + offset;
        }
    }
    double getTailLengthSeconds() const override { return 0.0; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    bool isBetaVersion() const override { return false; }
    int getBetaVersionNumber() const override { return 0; }
    void saveCustomStateToXml (juce::XmlElement&) override {}
    void loadCustomStateFromXml (const juce::XmlElement&) override {}

    const float scale, offset;
    int calls = 0;
    double preparedRate = 0.0;
    juce::AudioBuffer<float> lastInput;
    std::function<void()> onDestroy;
};

/** A prepared chain on a small owner, with helpers to fill slots and run blocks. */
class ChainFixture : public ::testing::Test
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    /** Gives the destination one connection and a block of the constant modulation value. */
    static void modulate (RyxModulationDestination& destination, float value)
    {
        destination.numConnections = 1;
        destination.ensureModulationBufferSize (blockSize);
        juce::FloatVectorOperations::fill (destination.modulationBuffer.getWritePointer (0), value,
                                           blockSize);
    }

protected:
    ChainFixture() { chain.prepareToPlay (sampleRate, blockSize); }

    /** Puts a switched-on TagUnit into slot (prepared with the slot's settings). */
    static TagUnit& install (FxModule& slot, float scale, float offset)
    {
        auto unit = std::make_unique<TagUnit> (scale, offset);
        auto& ref = *unit;
        slot.exchangeUnit (std::move (unit), 0.0, 0);
        slot.parameters.active->setValue (1.0f);
        return ref;
    }

    void setPostSend (int slot, bool on)
    {
        chain.inserts[slot]->parameters.postSendStatus->setValueNotifyingHost (on ? 1.0f : 0.0f);
    }

    /** A level that is already at v, with no ramp to run. */
    static void setSteady (PluginParameter& level, ParameterSmoother& smoother, float v)
    {
        level.setValue (v);
        smoother.reset (v);
    }

    /** Runs the chain over input in blocks of the given size and returns the output. */
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, int blockLength)
    {
        juce::AudioBuffer<float> output (input);
        for (int start = 0; start < input.getNumSamples(); start += blockLength)
        {
            const int n = juce::jmin (blockLength, input.getNumSamples() - start);
            juce::AudioBuffer<float> block (2, n);
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, input, c, start, n);
            chain.process (block, midi);
            for (int c = 0; c < 2; ++c)
                output.copyFrom (c, start, block, c, 0, n);
        }
        return output;
    }

    static juce::AudioBuffer<float> constant (float left, float right, int numSamples)
    {
        juce::AudioBuffer<float> b (2, numSamples);
        b.clear();
        juce::FloatVectorOperations::fill (b.getWritePointer (0), left, numSamples);
        juce::FloatVectorOperations::fill (b.getWritePointer (1), right, numSamples);
        return b;
    }

    TempDataRoots roots;
    TestProcessor owner;
    RyxFxProcessor chain{owner};
    juce::MidiBuffer midi;
};
