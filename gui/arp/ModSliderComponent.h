#pragma once

#include "gui/widgets/PopupBubbleComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ArpSequencer;

/** One row of the arpeggiator's per-step values (a modulation lane or the velocities): 64 bar
    sliders bound to the row's "stepN" properties, of which the 16 of the chosen bar show. Values
    are drawn by dragging across the row, with a bubble giving the value of the step under the
    pointer (percent, or velocity 0 .. 127). Message thread. */
class ModSliderComponent : public juce::Component
{
public:
    /** Draws each step as a block from the bottom with an outline, at the skin's opacities. */
    class ModSliderLAF : public juce::LookAndFeel_V3
    {
    public:
        static constexpr int barColourId = 0x2001001;

        ModSliderLAF();
        ~ModSliderLAF() override;
        void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;

        int borderThickness = 0;
        float blockTransparency = 0.0f;
        float borderTransparency = 0.0f;
    };

    static constexpr int numBarSteps = 16;

    ModSliderComponent (const juce::String& name, ArpSequencer& sequencer, int row);
    ~ModSliderComponent() override;

    /** Shows the 16 step sliders of the bar; the same bar again changes nothing. */
    void setCurrentBar (int bar);

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics&) override {}
    void resized() override;

    /** The value text of a step value as the bubble shows it. */
    juce::String valueText (float value) const;

    ModSliderLAF laf;
    int currentBar = -1;
    juce::OwnedArray<juce::Slider> sliders;
    int stepSpacing = 1;
    int numSteps = 64;
    std::unique_ptr<PopupBubbleComponent> bubble;
    /** The last value text; the editor's info line shows it too. */
    juce::String bubbleText;
    bool displayAsPercent = true;

private:
    float columnPitch() const noexcept { return (float) (getWidth() + stepSpacing) / (float) numBarSteps; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModSliderComponent)
};
