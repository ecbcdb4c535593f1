/*
 * Builds the oscillator mixer one strip at a time. Each strip adds a gain fader and a pan bar to
 * sliders, solo and mute to buttons, and a left/right meter pair to meterPairs, so each array
 * keeps creation order: sliders[0] and [1] are the first strip's gain and pan. The background
 * image is stretched over the whole panel, and paint fills it first.
 */
#include "gui/RyxOscMixerComponent.h"

#include "gui/widgets/StripImageToggle.h"

namespace
{
constexpr int popupHoverTimeoutMs = 2000;
constexpr int provisionalSize = 100;
} // namespace

RyxOscMixerComponent::RyxOscMixerComponent (RyxAudioProcessor& processor)
{
    setOpaque (true);
    addAndMakeVisible (backgroundImage);

    const int numOscillators = RyxSynth::numOscillators;
    // Counting down builds the highest slot first. With numOscillators 3, wavetable slots 2, 1, 0
    // are named ...3, ...2, ...1, and sampler slots 5, 4, 3 are named sampler...3, ...2, ...1.
    for (int n = numOscillators; n >= 1; --n)
        addStrip (processor, n - 1, "wavetable", n);
    for (int n = numOscillators; n >= 1; --n)
        addStrip (processor, numOscillators + n - 1, "sampler", n);

    // A non-zero size until the real bounds are set.
    setSize (provisionalSize, provisionalSize);
}

RyxOscMixerComponent::~RyxOscMixerComponent() = default;

void RyxOscMixerComponent::addStrip (RyxAudioProcessor& processor, int slot, const juce::String& kind,
                                     int number)
{
    const auto& p = processor.getOscMixerParameters (slot);
    const auto n = juce::String (number);
    addParamSlider (p.oscGain, kind + "Gain" + n, juce::Slider::LinearVertical, nullptr);
    // The pan bar uses panLookAndFeel, which the panel owns. It is declared before sliders, so the
    // sliders are destroyed first and never point to a destroyed look.
    addParamSlider (p.pan, kind + "Pan" + n, juce::Slider::LinearBar, &panLookAndFeel);
    addParamButton (p.solo, kind + "Solo" + n);
    addParamButton (p.mute, kind + "Mute" + n);

    auto* pair = meterPairs.add (new MeterPair());
    // Meter followers come two per slot: slot s uses entries 2s (left) and 2s+1 (right), so slot 4
    // uses 8 and 9.
    pair->left = std::make_unique<PeakMeterComponent> (processor.oscillatorMeters[(size_t) (2 * slot)]);
    pair->left->setName (kind + "Meter" + n + "Left");
    addAndMakeVisible (*pair->left);
    pair->right = std::make_unique<PeakMeterComponent> (processor.oscillatorMeters[(size_t) (2 * slot + 1)]);
    pair->right->setName (kind + "Meter" + n + "Right");
    addAndMakeVisible (*pair->right);
}

ParamSlider* RyxOscMixerComponent::addParamSlider (PluginParameter* parameter, const juce::String& name,
                                                   juce::Slider::SliderStyle style, juce::LookAndFeel* look)
{
    // A null undo manager means edits go straight to the parameter.
    auto* slider = new ParamSlider (parameter, style, juce::Slider::NoTextBox, nullptr);
    slider->setPopupDisplayEnabled (true, false, this, popupHoverTimeoutMs);
    slider->setName (name);
    if (look != nullptr)
        slider->setLookAndFeel (look);
    addAndMakeVisible (slider);
    return sliders.add (slider);
}

ParamButton* RyxOscMixerComponent::addParamButton (PluginParameter* parameter, const juce::String& name)
{
    auto* button = new ParamButton (name, new StripImageToggle(), parameter, nullptr, false);
    addAndMakeVisible (button);
    return buttons.add (button);
}

void RyxOscMixerComponent::paint (juce::Graphics& g)
{
    // The panel is opaque: without a picture from the skin it still covers what lies beneath.
    g.fillAll (juce::Colour (fallbackFill));
}

void RyxOscMixerComponent::resized()
{
    backgroundImage.setBounds (getLocalBounds());
}
