// RyxEditor's own status displays: the output fader, the master meters, the control information
// line and the voice count.
#include "gui/RyxEditor.h"

namespace
{
/** The colour id of the skin's "infoLabelColour", by which the look colours the two lines. */
constexpr int infoLabelColourId = 0x08882233;
// Step for the output fader; the call below keeps the range the slider already has and only
// changes this step.
constexpr double outGainInterval = 0.01;
} // namespace

void RyxEditor::buildStatusDisplays()
{
    outGainFader = std::make_unique<ParamSlider> (ryxProcessor.outGain, juce::Slider::RotaryVerticalDrag,
                                                  juce::Slider::NoTextBox, &ryxProcessor.undoManager);
    outGainFader->setName ("outGainFader");
    outGainFader->setRange (outGainFader->getMinimum(), outGainFader->getMaximum(), outGainInterval);
    outGainFader->getProperties().set ("popupPosition", "right");
    addAndMakeVisible (*outGainFader);

    masterMeterL = std::make_unique<PeakMeterComponent> (ryxProcessor.outputMeterLeft);
    masterMeterL->setName ("masterMeterL");
    addAndMakeVisible (*masterMeterL);
    masterMeterR = std::make_unique<PeakMeterComponent> (ryxProcessor.outputMeterRight);
    masterMeterR->setName ("masterMeterR");
    addAndMakeVisible (*masterMeterR);

    controlInfoLabel = std::make_unique<juce::Label> ("controlInfoLabel", juce::String());
    addAndMakeVisible (*controlInfoLabel);
    voiceCountLabel = std::make_unique<juce::Label> ("voiceCountLabel", juce::String());
    addAndMakeVisible (*voiceCountLabel);

    for (auto* label : {controlInfoLabel.get(), voiceCountLabel.get()})
        label->getProperties().set ("textColourId", infoLabelColourId);
}

// Sums the voices that one note plays. Each active wavetable oscillator with a unison count of at
// least 1 adds that count, plus one if its sub oscillator sounds. Each sampler slot adds one when
// its oscillator index (numOscillators + j) is active and its sample is loaded. Example: unison 4
// with sub, unison 2 without sub, and one loaded sampler give 5 + 2 + 1 = 8.
int RyxEditor::oscillatorVoicesPerNote() const
{
    int perNote = 0;
    for (int i = 0; i < RyxSynth::numOscillators; ++i)
    {
        if (!ryxProcessor.isOscillatorActive (i))
            continue;
        const int unison = ryxProcessor.getUnisonVoiceCount (i);
        // A count below 1 skips the oscillator entirely, so its sub oscillator adds nothing
        // either.
        if (unison < 1)
            continue;
        perNote += unison + (ryxProcessor.isSubOscillatorSounding (i) ? 1 : 0);
    }
    for (int j = 0; j < RyxSynth::numOscillators; ++j)
        if (ryxProcessor.isOscillatorActive (RyxSynth::numOscillators + j) && ryxProcessor.isSampleLoaded (j))
            ++perNote;
    return perNote;
}

juce::String RyxEditor::voiceCountText() const
{
    const int perNote = oscillatorVoicesPerNote();
    int sounding = 0;
    auto& synth = ryxProcessor.synth;
    for (int v = 0; v < synth.getNumVoices(); ++v)
        if (auto* voice = synth.getVoice (v)) // fetched under the synthesiser lock
            sounding += voice->isVoiceActive() ? 1 : 0;
    // Both figures are scaled by the per-note count: 8 per note, 3 active voices and a limit of 16
    // read "24 / 128". With no source active, perNote is 0 and the text reads "0 / 0".
    return juce::String (perNote * sounding) + " / " + juce::String (perNote * ryxProcessor.getVoiceLimit());
}
