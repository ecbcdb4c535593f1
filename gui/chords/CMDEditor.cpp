#include "gui/chords/CMDEditor.h"

#include "gui/panels/PanelPlaceholder.h"

CMDEditor::CMDEditor (CMDProcessor* d, const juce::File& presets, const juce::File& layout)
    : device (d), presetsFolder (presets), layoutFolder (layout)
{
}

CMDEditor::~CMDEditor() = default;

void CMDEditor::paint (juce::Graphics& g)
{
    PanelPlaceholder::paint (g, *this, "Chord memory");
}
