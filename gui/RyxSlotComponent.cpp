#include "gui/RyxSlotComponent.h"

#include "gui/widgets/StripImageToggle.h"

RyxSlotComponent::RyxSlotComponent (const juce::String& name, juce::Component* ownedPanel,
                                    PluginParameter* onOffParameter)
    : panel (ownedPanel)
{
    if (panel != nullptr)
        addAndMakeVisible (*panel);

    onOffButton = std::make_unique<ParamButton> (name + "OffOnButton", new StripImageToggle(), onOffParameter,
                                                 nullptr, false);
    addAndMakeVisible (*onOffButton);

    closeButton = std::make_unique<juce::TextButton> (juce::String());
    addAndMakeVisible (*closeButton);
    closeButton->setTriggeredOnMouseDown (true);
    closeButton->setName (name + "CloseButton");
    closeButton->addListener (this);
    // The close button takes the top right tenth of the width, wide enough on a wide page to
    // reach under the on/off switch beside it: the switch lies above it, whole.
    onOffButton->toFront (false);
}

RyxSlotComponent::~RyxSlotComponent()
{
    closeButton->removeListener (this);
    if (panel != nullptr)
        panel->setLookAndFeel (nullptr);
}

void RyxSlotComponent::lookAndFeelChanged()
{
    if (panel != nullptr)
        panel->setLookAndFeel (&getLookAndFeel());
}

void RyxSlotComponent::resized()
{
    const int w = getWidth();
    if (panel != nullptr)
        panel->setBounds (getLocalBounds());
    const int s = juce::roundToInt ((float) w * 0.1f);
    closeButton->setBounds (w - s, 0, s, s / 4);
}

void RyxSlotComponent::buttonClicked (juce::Button* button)
{
    if (button == closeButton.get())
        sendChangeMessage();
}
