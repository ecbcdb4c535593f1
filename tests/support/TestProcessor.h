/*
 * A PluginProcessor for tests with five parameters whose audio path only clears the buffer. Its
 * custom state is a single "custom" attribute. Each custom load records how many loads ran,
 * whether loadingState was set and gain's value at that moment, so a test can check the order in
 * which the reader restores parameters and custom state. The beta flag switches isBetaVersion.
 */
#pragma once

#include "core/BoolParameter.h"
#include "core/FloatParameter.h"
#include "core/IntParameter.h"
#include "core/PluginProcessor.h"

/** A small PluginProcessor with one parameter of each kind and a custom state that records what
    the document reader saw, for the state, preset and settings tests. */
class TestProcessor : public PluginProcessor
{
public:
    TestProcessor()
    {
        /* The members keep the raw parameter pointers so that tests can read and set values
           directly. */
        addParameter (gain = new FloatParameter ("gain", "Gain", "dB", -61.0f, 0.0f, -10.0f));
        gain->setSkewForCentre (-10.0f);
        addParameter (cutoff = new FloatParameter ("cutoff", "Cutoff", "Hz", 20.0f, 20000.0f, 500.0f));
        addParameter (toggle = new BoolParameter ("toggle", "Toggle", "", false));
        addParameter (steps = new IntParameter ("steps", "Steps", "", -3, 3, 0));
        addParameter (unit = new FloatParameter ("unit", "Unit", "", 0.0f, 1.0f, 0.0f));
    }

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& b, juce::MidiBuffer&) override { b.clear(); }
    double getTailLengthSeconds() const override { return 0.0; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool isBetaVersion() const override { return beta; }
    int getBetaVersionNumber() const override { return 3; }

    void saveCustomStateToXml (juce::XmlElement& root) override { root.setAttribute ("custom", customValue); }
    void loadCustomStateFromXml (const juce::XmlElement& root) override
    {
        customLoads++;
        /* Taken during the call, so it shows whether the reader had marked itself as loading. */
        loadingSeenByCustomState = loadingState.load();
        /* Tells whether parameters were already restored when custom state arrived. */
        gainWhenCustomStateLoaded = gain->getValue();
        /* A missing attribute keeps the current value, for example "initial". */
        customValue = root.getStringAttribute ("custom", customValue);
    }

    FloatParameter* gain;
    FloatParameter* cutoff;
    BoolParameter* toggle;
    IntParameter* steps;
    FloatParameter* unit;

    bool beta = false;
    juce::String customValue{"initial"};
    int customLoads = 0;
    bool loadingSeenByCustomState = false;
    /* -1 means no custom load has run yet. */
    float gainWhenCustomStateLoaded = -1.0f;
};
