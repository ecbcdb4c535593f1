#include "gui/panels/PanelPlaceholder.h"

namespace
{
const juce::Colour frameColour{0x30ffffff};
const juce::Colour titleColour{0x80ffffff};
constexpr float titleHeight = 11.0f;
} // namespace

void PanelPlaceholder::paint (juce::Graphics& g, const juce::Component& panel, const juce::String& title)
{
    const auto area = panel.getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (frameColour);
    g.drawRoundedRectangle (area, 3.0f, 1.0f);
    g.setColour (titleColour);
    g.setFont (juce::Font (titleHeight));
    // The last argument makes a title too wide for the panel end in an ellipsis.
    g.drawText (title, panel.getLocalBounds().reduced (4, 2), juce::Justification::centred, true);
}
