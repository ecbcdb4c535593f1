/*
 * Tests ParamSlider and FxSlider against WidgetFixture's parameters. The slider takes its range,
 * interval and skew from the parameter, and follows it on a timer only when the change is large
 * enough. It converts text through the parameter. createNumberControl builds a separate entry
 * slider for a call-out box. Its edits go through the owning slider as one undo transaction and
 * one host gesture, and it turns inert once that slider is gone.
 */
#include "gui/widgets/ParamSlider.h"
#include "WidgetFixture.h"
#include "gui/widgets/FxSlider.h"

using ParamSliderTest = WidgetFixture;

TEST_F (ParamSliderTest, RangeSkewAndIntervalFollowTheParameter)
{
    // A one-step parameter fixed at 3.
    IntParameter flat ("flat", "Flat", "", 3, 3, 3);
    struct Case
    {
        PluginParameter* parameter;
        double min, max, interval, skew;
    };
    // clang-format off
    const Case cases[] = {
        {processor.cutoff, 20.0,  20000.0, 0.0, 1.0},
        {processor.gain,  -61.0,  0.0,     0.0, (double) processor.gain->getSkew()},
        {choice,           0.0,   4.0,     1.0, 1.0},   // five steps 0..4: whole values
        {processor.steps, -3.0,   3.0,     1.0, 1.0},
        {processor.toggle, 0.0,   1.0,     1.0, 1.0},   // two steps: the whole range
        {&flat,            3.0,   4.0,     0.0, 1.0},   // one step: no interval, no 0/0
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter->getParameterID());
        // Stepped parameters get interval 1 over their plain range, and continuous ones get
        // interval 0. A single step gets max = min + 1, so the proportion below stays finite.
        ParamSlider slider (c.parameter, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, &undo);
        EXPECT_DOUBLE_EQ (slider.getMinimum(), c.min);
        EXPECT_DOUBLE_EQ (slider.getMaximum(), c.max);
        EXPECT_DOUBLE_EQ (slider.getInterval(), c.interval);
        EXPECT_NEAR (slider.getSkewFactor(), c.skew, 1.0e-6);
        EXPECT_TRUE (std::isfinite (slider.valueToProportionOfLength (slider.getValue())));
    }
}

TEST_F (ParamSliderTest, FollowsChangesAboveAQuarterIntervalOrOneMillionth)
{
    // An interval of 0.01 follows a change of 0.004 but not one of 0.002.
    ParamSlider stepped (processor.unit, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, &undo);
    // A quarter of 0.01 is 0.0025. From 0.5, a move to 0.502 (0.002) is ignored, while 0.506
    // (0.006) is taken and snapped to 0.51.
    stepped.setRange (0.0, 1.0, 0.01);
    processor.unit->setValue (0.5f);
    stepped.timerCallback();
    EXPECT_DOUBLE_EQ (stepped.getValue(), 0.5);
    processor.unit->setValue (0.502f);
    stepped.timerCallback();
    EXPECT_DOUBLE_EQ (stepped.getValue(), 0.5);
    processor.unit->setValue (0.506f);
    stepped.timerCallback();
    EXPECT_NEAR (stepped.getValue(), 0.51, 1.0e-9); // moved, snapped to the interval
    // Following the parameter never records an undo step.
    EXPECT_FALSE (undo.canUndo());

    ParamSlider smooth (processor.cutoff, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, &undo);
    processor.cutoff->setValue (0.5f);
    smooth.timerCallback();
    // With a continuous parameter, normalised 0.5 lands at half the slider's length.
    EXPECT_NEAR (smooth.valueToProportionOfLength (smooth.getValue()), 0.5, 1.0e-6);
}

TEST_F (ParamSliderTest, PollsWhileItsOwnFlagIsSetEvenUnderAHiddenParent)
{
    juce::Component panel;
    ParamSlider slider (processor.unit, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, &undo);
    panel.addAndMakeVisible (slider);
    panel.setVisible (false);

    processor.unit->setValue (0.5f);
    // Becoming visible starts the timer and shows the current value at once, even though the
    // parent panel is hidden.
    slider.componentVisibilityChanged();
    EXPECT_TRUE (slider.isTimerRunning());
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.5); // shown at once

    slider.setVisible (false);
    slider.componentVisibilityChanged();
    EXPECT_FALSE (slider.isTimerRunning());
}

TEST_F (ParamSliderTest, ExactValueTextWinsOtherwiseTheParameterParses)
{
    ParamSlider slider (choice, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, &undo);
    EXPECT_EQ (slider.getValueFromText ("Square"), 2.0);
    // Choice names match case-sensitively. A miss is parsed as a number, and "square" gives 0.
    EXPECT_EQ (slider.getValueFromText ("square"), 0.0); // falls through to the number parse
    EXPECT_EQ (slider.getValueFromText ("3"), 3.0);
    EXPECT_EQ (slider.getTextFromValue (4.0), "Pulse");
}

TEST_F (ParamSliderTest, FxSliderShowsItsDisplayParametersText)
{
    // processor.unit is the parameter it controls, and processor.cutoff supplies the text, suffix
    // and parsing.
    FxSlider slider ("fxCtrl1", processor.unit, processor.cutoff, juce::Slider::RotaryVerticalDrag,
                     juce::Slider::NoTextBox, nullptr);
    EXPECT_EQ (slider.getName(), "fxCtrl1");
    EXPECT_EQ (slider.getTextFromValue (0.5), processor.cutoff->getText (0.5f, 0));
    EXPECT_EQ (slider.getTextValueSuffix(), "Hz");
    // "20000 Hz" parses through the display parameter to normalised 1.0.
    EXPECT_NEAR (slider.getValueFromText ("20000 Hz"), 1.0, 1.0e-6);
}

TEST_F (ParamSliderTest, NumberEntrySizesFromTheTopLevelAndPointsAboveTheSlider)
{
    juce::Component editor;
    editor.setBounds (0, 0, 1000, 800);
    ParamSlider slider (choice, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, &undo);
    editor.addAndMakeVisible (slider);
    slider.setBounds (500, 300, 40, 40);

    juce::Rectangle<int> target;
    auto entry = slider.createNumberControl (target);
    EXPECT_EQ (entry->getWidth(), 80);
    EXPECT_EQ (entry->getHeight(), 20);
    // The target is the slider's bounds moved 30 pixels up: y 300 becomes 270.
    EXPECT_EQ (target, juce::Rectangle<int> (500, 270, 40, 40));
    // A choice steps by whole values and shows the owner's value text.
    EXPECT_DOUBLE_EQ (entry->getInterval(), 1.0);
    EXPECT_EQ (entry->getTextFromValue (1.0), "Saw");
}

TEST_F (ParamSliderTest, NumberEntryEditIsOneTransactionInOneGesture)
{
    ParamSlider slider (processor.unit, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, &undo);
    juce::Rectangle<int> target;
    auto entry = slider.createNumberControl (target);

    // Drag start and stop bracket every change, so two values make one host gesture and one undo
    // step back to 0.
    entry->startedDragging();
    entry->setValue (0.3, juce::sendNotificationSync);
    entry->setValue (0.4, juce::sendNotificationSync);
    entry->stoppedDragging();
    EXPECT_FLOAT_EQ (processor.unit->getValue(), 0.4f);
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
    EXPECT_EQ (host.changesOutsideGesture, 0);
    undo.undo();
    EXPECT_FLOAT_EQ (processor.unit->getValue(), 0.0f);
}

TEST_F (ParamSliderTest, NumberEntryOutlivingItsSliderIsHarmless)
{
    auto slider = std::make_unique<ParamSlider> (processor.unit, juce::Slider::RotaryVerticalDrag,
                                                 juce::Slider::NoTextBox, &undo);
    juce::Rectangle<int> target;
    auto entry = slider->createNumberControl (target);
    // The entry outlives its slider. After that its edits write nothing, store no undo, and its
    // text is empty.
    slider.reset();

    entry->startedDragging();
    entry->setValue (0.7, juce::sendNotificationSync); // typed after the slider went
    entry->stoppedDragging();
    EXPECT_EQ (entry->getTextFromValue (0.7), "");
    EXPECT_FLOAT_EQ (processor.unit->getValue(), 0.0f);
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (ParamSliderTest, AltClickOpensTheNumberEntryWhichGoesWithItsSlider)
{
    juce::Component editor;
    editor.setBounds (0, 0, 600, 400);
    auto slider = std::make_unique<ParamSlider> (processor.unit, juce::Slider::RotaryVerticalDrag,
                                                 juce::Slider::NoTextBox, &undo);
    editor.addAndMakeVisible (*slider);
    slider->setBounds (100, 100, 40, 40);
    const int windows = juce::Desktop::getInstance().getNumComponents();

    // A right click opens no desktop window of the slider's own and starts no gesture.
    slider->mouseDown (mouseEventAt (*slider, {20.0f, 20.0f}, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windows); // the editor's menu, not ours
    EXPECT_EQ (host.begins, 0);

    // Alt-click adds one desktop component, a CallOutBox holding the entry.
    slider->mouseDown (mouseEventAt (*slider, {20.0f, 20.0f}, juce::ModifierKeys::altModifier));
    ASSERT_EQ (juce::Desktop::getInstance().getNumComponents(), windows + 1);
    juce::Component::SafePointer<juce::Component> box (juce::Desktop::getInstance().getComponent (windows));
    EXPECT_NE (dynamic_cast<juce::CallOutBox*> (box.getComponent()), nullptr);
    EXPECT_EQ (host.begins, 0); // no drag started

    // Deleting the slider takes the box with it. The SafePointer turns null once that deletion has
    // run through the message loop.
    slider.reset(); // the panel goes while the entry is open
    EXPECT_TRUE (runMessageLoopUntil ([&] { return box == nullptr; }));
}
