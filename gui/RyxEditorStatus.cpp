// RyxEditor's own status displays: the output fader, the master meters, the control information
// line and the voice count.
#include "gui/RyxEditor.h"

namespace
{
/** The colour id of the skin's "infoLabelColour", by which the look colours the two lines. */
constexpr int infoLabelColourId = 0x08882233;
constexpr double outGainInterval = 0.01;
} // namespace

void RyxEditor::buildStatusDisplays()
{
    outGainFader = std::make_unique<ParamSlider> (processor.outGain, juce::Slider::RotaryVerticalDrag,
                                                  juce::Slider::NoTextBox, &processor.undoManager);
    outGainFader->setName ("outGainFader");
    outGainFader->setRange (outGainFader->getMinimum(), outGainFader->getMaximum(), outGainInterval);
    outGainFader->getProperties().set ("popupPosition", "right");
    addAndMakeVisible (*outGainFader);

    masterMeterL = std::make_unique<PeakMeterComponent> (processor.outputMeterLeft);
    masterMeterL->setName ("masterMeterL");
    addAndMakeVisible (*masterMeterL);
    masterMeterR = std::make_unique<PeakMeterComponent> (processor.outputMeterRight);
    masterMeterR->setName ("masterMeterR");
    addAndMakeVisible (*masterMeterR);

    controlInfoLabel = std::make_unique<juce::Label> ("controlInfoLabel", juce::String());
    addAndMakeVisible (*controlInfoLabel);
    voiceCountLabel = std::make_unique<juce::Label> ("voiceCountLabel", juce::String());
    addAndMakeVisible (*voiceCountLabel);

    for (auto* label : {controlInfoLabel.get(), voiceCountLabel.get()})
        label->getProperties().set ("textColourId", infoLabelColourId);
}

int RyxEditor::oscillatorVoicesPerNote() const
{
    int perNote = 0;
    for (int i = 0; i < RyxSynth::numOscillators; ++i)
    {
        if (!processor.isOscillatorActive (i))
            continue;
        const int unison = processor.getUnisonVoiceCount (i);
        if (unison < 1)
            continue;
        perNote += unison + (processor.isSubOscillatorSounding (i) ? 1 : 0);
    }
    for (int j = 0; j < RyxSynth::numOscillators; ++j)
        if (processor.isOscillatorActive (RyxSynth::numOscillators + j) && processor.isSampleLoaded (j))
            ++perNote;
    return perNote;
}

juce::String RyxEditor::voiceCountText() const
{
    const int perNote = oscillatorVoicesPerNote();
    int sounding = 0;
    auto& synth = processor.synth;
    for (int v = 0; v < synth.getNumVoices(); ++v)
        if (auto* voice = synth.getVoice (v)) // fetched under the synthesiser lock
            sounding += voice->isVoiceActive() ? 1 : 0;
    return juce::String (perNote * sounding) + " / " + juce::String (perNote * processor.getVoiceLimit());
}
