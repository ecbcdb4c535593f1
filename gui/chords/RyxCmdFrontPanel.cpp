#include "gui/chords/RyxCmdFrontPanel.h"

#include "gui/panels/PanelPlaceholder.h"

namespace
{
constexpr int editButtonWidth = 32;
} // namespace

RyxCmdFrontPanel::RyxCmdFrontPanel (RyxAudioProcessor* p, CMDEditor* page, RyxEditor* e)
    : processor (p), cmdEditor (page), editor (e)
{
    setName ("RyxCmdFrontPanelComponent");
    editButton.setName ("cmdFrontPanelEditButton");
    editButton.setButtonText ("Edit");
    editButton.setClickingTogglesState (true);
    editButton.addListener (this);
    addAndMakeVisible (editButton);
}

RyxCmdFrontPanel::~RyxCmdFrontPanel()
{
    editButton.removeListener (this);
}

void RyxCmdFrontPanel::cmdPresetChanged (const juce::String& presetPath)
{
    presetName =
        presetPath.isEmpty() ? juce::String() : juce::File (presetPath).getFileNameWithoutExtension();
    repaint();
}

void RyxCmdFrontPanel::buttonClicked (juce::Button* button)
{
    if (button == &editButton)
        sendChangeMessage();
}

void RyxCmdFrontPanel::paint (juce::Graphics& g)
{
    PanelPlaceholder::paint (g, *this, presetName.isEmpty() ? juce::String ("Chords") : presetName);
}

void RyxCmdFrontPanel::resized()
{
    editButton.setBounds (getLocalBounds().removeFromRight (editButtonWidth).reduced (2));
}
