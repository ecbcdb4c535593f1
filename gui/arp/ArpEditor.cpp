#include "gui/arp/ArpEditor.h"

#include "gui/panels/PanelPlaceholder.h"

ArpEditor::ArpEditor (ArpSequencer* s, MatrixTree* m, const juce::File& folder, RyxSynth* sy)
    : sequencer (s), matrix (m), presetsFolder (folder), synth (sy)
{
    addAndMakeVisible (stepValues);
}

ArpEditor::~ArpEditor() = default;

void ArpEditor::loadSequencerLayout (const juce::File&, bool, float)
{
}

void ArpEditor::paint (juce::Graphics& g)
{
    PanelPlaceholder::paint (g, *this, "Arpeggiator");
}

void ArpEditor::resized()
{
    stepValues.setBounds (getLocalBounds().reduced (8).removeFromBottom (getHeight() / 3));
}
