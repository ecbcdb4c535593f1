#pragma once

#include "fx/FxModule.h"
#include "gui/widgets/FxSlider.h"
#include "gui/widgets/ParamButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class FxSlotStages;
class GainReductionBar;

/** The base of every effect page: the editor of one effect unit that the slot panel shows as the
    slot's page. A page is a set of named widgets over a background; it has no size, positions or
    images of its own: the panel sizes it and the skin's layout for the effect places and skins
    each child by its component name. Its knobs and switches edit the slot's generic controls
    directly (no undo), notifying the host. The page is deleted before its unit. Message thread. */
class FxPage : public juce::AudioProcessorEditor
{
public:
    /** A knob of a page: its component name, the slot control it moves (0 for Ctrl 1) and the
        unit's parameter whose texts it shows. */
    struct Knob
    {
        const char* name;
        int control;
        PluginParameter* display;
    };

    FxPage (juce::AudioProcessor& unit, FxModuleParameters& slotControls, const juce::String& backgroundName);
    /** A page of knobs only, over "background", in the order given. */
    FxPage (juce::AudioProcessor& unit, FxModuleParameters& slotControls, std::initializer_list<Knob> knobs);
    ~FxPage() override;

    void paint (juce::Graphics&) override {}
    /** The background fills the page; everything else is the skin's. */
    void resized() override;

    /** The slot's controls; they outlive the page. */
    FxModuleParameters& slot;
    juce::ImageComponent background;

    /** Snaps a knob to n evenly spread positions over its range: interval 1 / (n - 1), computed in
        single precision. Fewer than two positions leave it continuous. */
    static void snapToSteps (juce::Slider& knob, int positions);
    /** Marks a fader as a threshold: its look draws it so, its strip comes from "image". */
    static void markAsThreshold (juce::Component& fader);

protected:
    /** A knob on control with display's texts, no text box and no undo manager, added on top. */
    FxSlider& addKnob (const juce::String& name, PluginParameter* control, PluginParameter* display,
                       juce::Slider::SliderStyle style = juce::Slider::RotaryVerticalDrag);
    /** An on/off switch (a strip toggle) on control, no undo manager, added on top. */
    /** addKnob for each, in the order given. */
    void addKnobs (std::initializer_list<Knob> knobs);
    ParamButton& addSwitch (const juce::String& name, PluginParameter* control);
    /** The single-band dynamics pages' "grMeter" on readGain, then the meters "meterL" and
        "meterR" of the signal entering the slot, added on top. */
    GainReductionBar& addGainReductionMeters (std::function<float()> readGain, FxSlotStages& stages);
    /** Takes ownership of a widget and adds it visible on top of the children before it. */
    template <typename WidgetType>
    WidgetType& addWidget (std::unique_ptr<WidgetType> widget)
    {
        auto& w = *widget;
        widgets.add (widget.release());
        addAndMakeVisible (w);
        return w;
    }

    /** The page's widgets in creation order; deleted last first. */
    juce::OwnedArray<juce::Component> widgets;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxPage)
};
