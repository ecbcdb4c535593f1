/*
 * Builds the shared frame of every effect page: a named background image, then widgets stacked on
 * top in creation order and owned by the page. The constructors name the background so the skin
 * can find it. addKnob, addSwitch and addGainReductionMeters all pass through addWidget, which
 * records ownership in widgets and shows each child above the ones before it. The static helpers
 * change a slider's step or tag a component's properties for the skin.
 */
#include "gui/fx/FxPage.h"

#include "fx/FxSlotStages.h"
#include "gui/fx/dynamics/GainReductionBar.h"
#include "gui/widgets/PeakMeterComponent.h"
#include "gui/widgets/StripImageToggle.h"

FxPage::FxPage (juce::AudioProcessor& unit, FxModuleParameters& slotControls,
                const juce::String& backgroundName)
    : juce::AudioProcessorEditor (unit), slot (slotControls)
{
    background.setName (backgroundName);
    addAndMakeVisible (background);
}

FxPage::FxPage (juce::AudioProcessor& unit, FxModuleParameters& slotControls,
                std::initializer_list<Knob> knobs)
    : FxPage (unit, slotControls, "background")
{
    addKnobs (knobs);
}

FxPage::~FxPage()
{
    // Last created first, as the widgets lie on each other.
    for (int i = widgets.size(); --i >= 0;)
        widgets.remove (i);
}

void FxPage::resized()
{
    background.setBounds (getLocalBounds());
}

void FxPage::snapToSteps (juce::Slider& knob, int positions)
{
    // With one position the division below would be by zero, and with zero or fewer the interval
    // would be negative, so such knobs stay continuous.
    if (positions < 2)
        return;
    // For 5 positions the interval is 1 / 4 = 0.25, computed in float and then widened to double;
    // the minimum and maximum stay as they were.
    const float interval = 1.0f / (float) (positions - 1);
    knob.setRange (knob.getMinimum(), knob.getMaximum(), (double) interval);
}

void FxPage::markAsThreshold (juce::Component& fader)
{
    // Both are plain property entries: "threshold" for the look to test, and "imageTag" naming
    // which skin image supplies the strip.
    fader.getProperties().set ("threshold", true);
    fader.getProperties().set ("imageTag", "image");
}

FxSlider& FxPage::addKnob (const juce::String& name, PluginParameter* control, PluginParameter* display,
                           juce::Slider::SliderStyle style)
{
    return addWidget (
        std::make_unique<FxSlider> (name, control, display, style, juce::Slider::NoTextBox, nullptr));
}

void FxPage::addKnobs (std::initializer_list<Knob> knobs)
{
    for (const auto& k : knobs)
    {
        // k.control indexes ctrl directly, so it is 0-based and must lie inside the array; this
        // check runs in debug builds only.
        jassert (juce::isPositiveAndBelow (k.control, (int) std::size (slot.ctrl)));
        addKnob (k.name, slot.ctrl[(size_t) k.control], k.display);
    }
}

ParamButton& FxPage::addSwitch (const juce::String& name, PluginParameter* control)
{
    return addWidget (std::make_unique<ParamButton> (name, new StripImageToggle(), control, nullptr, false));
}

GainReductionBar& FxPage::addGainReductionMeters (std::function<float()> readGain, FxSlotStages& stages)
{
    auto& bar = addWidget (std::make_unique<GainReductionBar> (
        std::move (readGain), juce::Colour (GainReductionBar::singleBandColour), false));
    bar.setName ("grMeter");
    // The two input meters are added after the bar, so they stack above it; only the bar is
    // returned, and the skin finds the meters by name.
    addWidget (std::make_unique<PeakMeterComponent> (stages.inputMeterLeft)).setName ("meterL");
    addWidget (std::make_unique<PeakMeterComponent> (stages.inputMeterRight)).setName ("meterR");
    return bar;
}
