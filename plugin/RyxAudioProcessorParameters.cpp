// The processor's own parameters. Host order is creation order: each parameter is added the
// moment it is built, so the order of the statements below (with the synthesiser's groups
// between them) is the host's parameter order.

#include "plugin/RyxAudioProcessor.h"
#include "synth/filters/SynthFilter.h"

namespace
{
const juce::StringArray switchTexts{"bypassed", "active"};
} // namespace

BoolParameter* RyxAudioProcessor::addBool (const juce::String& id, const juce::String& name,
                                           bool defaultState, const juce::StringArray& texts)
{
    auto* p = new BoolParameter (id, name, {}, defaultState);
    p->setValueTexts (texts);
    addParameter (p);
    return p;
}

FloatParameter* RyxAudioProcessor::addFloat (const juce::String& id, const juce::String& name,
                                             const juce::String& label, float minimum, float maximum,
                                             float defaultPlain)
{
    auto* p = new FloatParameter (id, name, label, minimum, maximum, defaultPlain);
    addParameter (p);
    return p;
}

float RyxAudioProcessor::readFilterKnobCentre() const
{
    auto& settings = getSettingsFile();
    double stored;
    {
        const juce::ScopedLock sl (settings.getLock());
        stored = settings.getDoubleValue ("filterKnobCenter", defaultFilterKnobCentre);
    }

    constexpr auto minCutoff = SynthFilter::minCutoff, maxCutoff = SynthFilter::maxCutoff;
    const auto centre = (float) juce::jlimit ((double) minCutoff, (double) maxCutoff, stored);
    // At either end of the range the skew exponent is 0 or unbounded and the control collapses;
    // a NaN fails the test too.
    return centre > minCutoff && centre < maxCutoff ? centre : defaultFilterKnobCentre;
}

void RyxAudioProcessor::listenToSynthParameters()
{
    for (int n = 0; n < SynthParameters::numOscillators; ++n)
    {
        oscParameters[(size_t) n].subType->addListener (this);
        synth.loadSubOscWave (n, synth.subWaveFiles.isEmpty() ? juce::String() : synth.subWaveFiles[0]);
    }
    for (auto& sampler : samplerParameters)
        for (auto* p : {sampler.start, sampler.end, sampler.loopStart})
            p->addListener (this);
}

void RyxAudioProcessor::createLeadingProcessorParameters (SynthParameterCreator& creator)
{
    creator.createFilterMaster();
    arpOnOff = addBool ("ArpOnOff", "Arp On Off", false, switchTexts);
    arpOnOff->addListener (this);
    creator.createDrift();
}

void RyxAudioProcessor::createTrailingProcessorParameters (SynthParameterCreator& creator)
{
    eqActive = addBool ("EqActive", "Eq Active", false, switchTexts);
    cmdActive = addBool ("CmdActive", "CMD Active", false, switchTexts);
    cmdActive->addListener (this);

    for (int i = 0; i < numMacros; ++i)
    {
        macros[(size_t) i] = ModulationMacroParam::createMacro (i + 1).release();
        addParameter (macros[(size_t) i]);
        macroManager.setMacroName (i, {});
    }

    creator.createGlide();
    pitchWheel = addFloat ("pitchWheel", "Pitch Wheel", "%", -100.0f, 100.0f, 0.0f);
    pitchWheel->addListener (this);
    modWheel = addFloat ("modWheel", "Mod Wheel", "%", 0.0f, 127.0f, 0.0f);
    modWheel->addListener (this);
    creator.createKeyboard();
    bypass = addBool ("bypass", "Bypass", false);
    creator.createOutputGain();
    // Only moved to tell the host that the state changed; never offered for automation.
    internalParam = addFloat ("internalParam", "--", {}, 0.0f, 1.0f, 0.0f);
    internalParam->automatable = false;
}
