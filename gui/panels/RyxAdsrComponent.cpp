#include "gui/panels/RyxAdsrComponent.h"

#include "gui/panels/PanelPlaceholder.h"
#include "plugin/RyxAudioProcessor.h"

namespace
{
std::unique_ptr<ParamSlider> makeSlider (PluginParameter* parameter, juce::UndoManager& undo)
{
    if (parameter == nullptr)
        return {};
    return std::make_unique<ParamSlider> (parameter, juce::Slider::LinearVertical, juce::Slider::NoTextBox,
                                          &undo);
}
} // namespace

RyxAdsrComponent::RyxAdsrComponent (const juce::String& name, RyxAudioProcessor* p, EnvelopeParameters& set)
    : processor (p), parameters (set)
{
    setName (name);
    auto& undo = processor->undoManager;
    attack = makeSlider (set.attack, undo);
    decay = makeSlider (set.decay, undo);
    sustain = makeSlider (set.sustain, undo);
    release = makeSlider (set.release, undo);
    curve = makeSlider (set.curve, undo);
    velocity = makeSlider (set.velocity, undo);
    amount = makeSlider (set.amount, undo);
}

RyxAdsrComponent::~RyxAdsrComponent() = default;

juce::Array<juce::Slider*> RyxAdsrComponent::getSliders() const
{
    juce::Array<juce::Slider*> sliders;
    for (auto* slider :
         {attack.get(), decay.get(), sustain.get(), release.get(), curve.get(), velocity.get(), amount.get()})
        if (slider != nullptr)
            sliders.add (slider);
    return sliders;
}

void RyxAdsrComponent::paint (juce::Graphics& g)
{
    PanelPlaceholder::paint (g, *this, getName());
}
