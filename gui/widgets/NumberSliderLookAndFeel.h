#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of number sliders: no track or thumb, the text box over the whole slider, and the
    value text drawn centred (rotated for a slider taller than wide) in a font from the slider's
    height. Dragging or wheeling over the number drags the slider. The text colour comes from the
    slider's properties "textColourId" and "textHighlightColourId". Message thread. */
class NumberSliderLookAndFeel : public juce::LookAndFeel_V3
{
public:
    /** The text box of a number slider: a label that hands every mouse gesture to its slider. */
    class SliderLabelComp : public juce::Label
    {
    public:
        SliderLabelComp();
        ~SliderLabelComp() override;

        void mouseEnter (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;
        void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
        void editorShown (juce::TextEditor* editor) override;

    private:
        juce::Slider* findSlider() const;
    };

    NumberSliderLookAndFeel() = default;
    ~NumberSliderLookAndFeel() override;

    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    void drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                           juce::Slider::SliderStyle, juce::Slider&) override
    {
    }
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override
    {
    }
    juce::Label* createSliderTextBox (juce::Slider& slider) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

    /** The font of a slider's number: 0.9 x its height, limited to 0.1 .. 10000. */
    virtual juce::Font getNumberFont (juce::Component& slider);

    /** Where drawLabel puts the value text of a slider at least as wide as high: centred by its
        width rounded up, the rectangle running to the slider's right edge. */
    static juce::Rectangle<int> getHorizontalTextArea (int width, int height, float textWidth);
};

/** A number look whose font is a skin font scaled by the UI scale; the skin reload writes both. */
class PortaNumberSliderLookAndFeel : public NumberSliderLookAndFeel
{
public:
    juce::Font getNumberFont (juce::Component& slider) override;

    juce::Font numberFont;
    float numberFontScale = 1.0f;
};
