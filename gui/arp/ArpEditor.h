#pragma once

#include "gui/arp/ArpLookAndFeel.h"
#include "gui/arp/ModSliderComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ArpSequencer;
class MatrixTree;
class RyxSynth;

/** The arpeggiator page: the step rows of the sequencer, its modulation sends (connections of the
    given matrix) and its preset list. Message thread. */
class ArpEditor : public juce::Component
{
public:
    ArpEditor (ArpSequencer* sequencer, MatrixTree* matrix, const juce::File& presetsFolder, RyxSynth* synth);
    ~ArpEditor() override;

    /** Applies the arpeggiator folder's layout file; a missing file leaves the page as it is. */
    void loadSequencerLayout (const juce::File& layoutFile, bool highResolution, float uiScale);

    void paint (juce::Graphics& g) override;
    void resized() override;

    ArpSequencer* const sequencer;
    MatrixTree* const matrix;
    const juce::File presetsFolder;
    RyxSynth* const synth;
    ArpLookAndFeel arpLookAndFeel;
    /** The row of per-step values. */
    ModSliderComponent stepValues;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpEditor)
};
