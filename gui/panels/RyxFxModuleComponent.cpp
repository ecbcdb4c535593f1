#include "gui/panels/RyxFxModuleComponent.h"

#include "fx/FxModule.h"
#include "fx/FxTypes.h"
#include "gui/fx/FxPageFactory.h"
#include "gui/panels/PanelPlaceholder.h"
#include "gui/widgets/RyxLookNames.h"

namespace
{
// The skin key "sendsFxsTextColour"'s colour id.
constexpr int sendsFxsTextColourId = 0x08882230;
constexpr int knobSize = 28, labelHeight = 12, knobSpacing = 44;
} // namespace

RyxFxModuleComponent::RyxFxModuleComponent (FxModule* s, const juce::Array<PluginParameter*>& sendLevels,
                                            bool insert)
    : slot (s), isInsert (insert)
{
    for (int i = 0; i < sendLevels.size(); ++i)
    {
        const auto number = juce::String (i + 1);
        auto* knob = sendKnobs.add (new ParamSlider (sendLevels[i], juce::Slider::RotaryVerticalDrag,
                                                     juce::Slider::NoTextBox, nullptr));
        knob->setName ("FxSendKnob" + number);
        addAndMakeVisible (knob);
        auto* label = sendKnobLabels.add (new juce::Label ("FxSendKnobLabel" + number, {}));
        label->getProperties().set (RyxLookNames::textColourId, sendsFxsTextColourId);
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (label);
    }
    fxTypeChanged (slot, slot->getFxType());
    slot->addListener (this);
}

RyxFxModuleComponent::~RyxFxModuleComponent()
{
    slot->removeListener (this);
    effectPage.reset();
}

void RyxFxModuleComponent::fxTypeAboutToChange (FxModule*)
{
    effectPage.reset();
}

void RyxFxModuleComponent::fxTypeChanged (FxModule*, int)
{
    effectPage.reset();
    if (slot->unit != nullptr)
        effectPage = createFxPage (*slot->unit, slot->getFxType());
    if (effectPage != nullptr)
    {
        addAndMakeVisible (*effectPage, 0);
        resized();
    }
    repaint();
}

void RyxFxModuleComponent::loadFxLayout (const juce::String&)
{
}

void RyxFxModuleComponent::paint (juce::Graphics& g)
{
    const auto effect = getFxTypeName (slot->getFxType());
    PanelPlaceholder::paint (g, *this, effect.isEmpty() ? juce::String ("No effect") : effect);
}

void RyxFxModuleComponent::resized()
{
    if (effectPage != nullptr)
        effectPage->setBounds (getLocalBounds());
    // The send knobs sit in the page's bottom right corner, in order.
    for (int i = 0; i < sendKnobs.size(); ++i)
    {
        const int x = getWidth() - (sendKnobs.size() - i) * knobSpacing;
        sendKnobs[i]->setBounds (x + (knobSpacing - knobSize) / 2, getHeight() - knobSize - labelHeight - 4,
                                 knobSize, knobSize);
        sendKnobLabels[i]->setBounds (x, getHeight() - labelHeight - 2, knobSpacing, labelHeight);
    }
}
