/*
 * Binds a slider to a parameter. The range, skew, step interval and alt-double-click default all
 * come from the parameter. A drag is one gesture between startedDragging and stoppedDragging, and
 * each value in it is written through ParameterEdit::set. A 40 ms timer pulls outside changes back
 * in while the slider is visible. Alt-click opens a NumberControl in a call-out box: a rotary
 * slider whose changes go to the owner and from there to the parameter.
 */
#include "gui/widgets/ParamSlider.h"

#include "core/FloatParameter.h"
#include "gui/widgets/ParameterEdit.h"

#include <cmath>
#include <limits>

namespace
{
bool isLinear (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearVertical ||
           style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
}
} // namespace

ParamSlider::ParamSlider (PluginParameter* p, SliderStyle style, TextEntryBoxPosition textBoxPosition,
                          juce::UndoManager* um)
    : StripImageSlider (style, textBoxPosition), juce::ComponentMovementWatcher (this), parameter (p),
      undoManager (um)
{
    setPaintingIsUnclipped (true);
    setPopupDisplayEnabled (true, false, nullptr);

    // Example: a parameter with min 0 and max 0 gets the slider range 0..1.
    const double minimum = parameter->minValue;
    // A parameter without a range still gets a usable slider (no division by zero anywhere).
    const double maximum =
        parameter->maxValue > parameter->minValue ? (double) parameter->maxValue : minimum + 1.0;
    setRange (minimum, maximum, 0.0);
    setTextValueSuffix (parameter->getLabel());

    // Only FloatParameter supplies a skew; other parameters keep a linear mapping.
    if (auto* f = dynamic_cast<FloatParameter*> (parameter))
        setSkewFactor (f->getSkew(), false);

    // The default is stored normalised, so it is converted to a plain value for the slider.
    setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()),
                               juce::ModifierKeys::altModifier);

    // A step count of int max, or fewer than 2 steps, counts as continuous and keeps interval 0.
    // Example: a range of 0..10 with 11 steps gives interval 1.
    const int steps = parameter->getNumSteps();
    if (steps != std::numeric_limits<int>::max() && steps >= 2)
        setRange (minimum, maximum, std::abs (maximum - minimum) / (steps - 1));
}

ParamSlider::~ParamSlider()
{
    stopTimer();
    // An open call-out box holds a NumberControl that points back to this slider, so the box is
    // dismissed first.
    if (numberBox != nullptr)
        numberBox->dismiss();
}

void ParamSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return; // the editor's own mouse handling shows the context menu

    if (e.mods.isAltDown())
    {
        showNumberControl();
        return;
    }

    juce::Slider::mouseDown (e);
    // Unbounded movement lets a linear drag go on past the screen edge.
    if (isLinear (getSliderStyle()) && !getSliderSnapsToMousePosition())
        e.source.enableUnboundedMouseMovement (true);
}

void ParamSlider::startedDragging()
{
    ParameterEdit::begin (*parameter, undoManager);
}

void ParamSlider::stoppedDragging()
{
    ParameterEdit::end (*parameter);
}

void ParamSlider::valueChanged()
{
    // The proportion of length, skew included, is the normalised value the parameter stores.
    ParameterEdit::set (*parameter, (float) valueToProportionOfLength (getValue()), undoManager);
}

juce::String ParamSlider::getTextFromValue (double value)
{
    // The slider's value is plain, but the parameter's text takes it normalised.
    return parameter->getText (parameter->convertTo0to1 ((float) value), 0);
}

double ParamSlider::getValueFromText (const juce::String& text)
{
    // An exact match against the parameter's value texts wins and returns its key as the plain
    // value. Otherwise the parser decides, and a non-finite result keeps the current value.
    for (juce::HashMap<int, juce::String>::Iterator i (parameter->getValueTexts()); i.next();)
        if (i.getValue() == text)
            return i.getKey();
    const float parsed = parameter->getValueForText (text);
    return std::isfinite (parsed) ? (double) parsed : getValue();
}

void ParamSlider::timerCallback()
{
    const float normalised = parameter->getValue();
    if (!std::isfinite (normalised))
        return;

    const double p = parameter->convertFrom0to1 (normalised);
    // The tolerance is a quarter interval, or 1e-6 for continuous sliders, so small conversion
    // differences do not reset the value. Example: interval 1 gives 0.25.
    const double tolerance = juce::jmax (getInterval() * 0.25, 0.000001);
    // Setting without notification keeps valueChanged from writing the polled value back as an
    // edit.
    if (std::abs (p - getValue()) > tolerance)
        setValue (proportionOfLengthToValue (normalised), juce::dontSendNotification);
}

void ParamSlider::componentVisibilityChanged()
{
    // The slider's own flag counts: a hidden parent panel does not stop the polling.
    if (isVisible())
    {
        timerCallback();
        startTimer (40);
    }
    else
    {
        stopTimer();
    }
}

std::unique_ptr<ParamSlider::NumberControl> ParamSlider::createNumberControl (juce::Rectangle<int>& target)
{
    auto* top = getTopLevelComponent();
    // The control's size unit is 2.5% of the top-level height. Example: a 600-pixel window gives s
    // = 15 and a control of 60 by 15.
    const int s = juce::roundToInt ((float) top->getHeight() * 0.025f);

    auto control = std::make_unique<NumberControl> (*this);
    // The control is centred on the slider in the slider's coordinates. The target is the slider's
    // bounds relative to the control, moved by -s on both axes.
    control->setBounds ((getWidth() - 4 * s) / 2, (getHeight() - s) / 2, 4 * s, s);
    target = control->getLocalArea (this, getLocalBounds()).translated (-s, -s);
    return control;
}

void ParamSlider::showNumberControl()
{
    juce::Rectangle<int> target;
    auto control = createNumberControl (target);
    // The call-out box takes ownership of the control. numberBox keeps only a pointer, for the
    // destructor to dismiss the box.
    numberBox = &juce::CallOutBox::launchAsynchronously (std::move (control), target, nullptr);
}

//==============================================================================
ParamSlider::NumberControl::NumberControl (ParamSlider& ownerSlider) : owner (&ownerSlider)
{
    setSliderStyle (RotaryVerticalDrag);
    setTextBoxStyle (TextBoxAbove, false, 10, 10);
    // Copying the owner's range, interval and value makes a dragged or typed value map the same
    // way as on the owner.
    setRange (ownerSlider.getMinimum(), ownerSlider.getMaximum(), ownerSlider.getInterval());
    setValue (ownerSlider.getValue(), juce::dontSendNotification);

    setColour (backgroundColourId, juce::Colours::black);
    setColour (textBoxOutlineColourId, juce::Colours::grey);
    setColour (textBoxTextColourId, juce::Colours::lightgrey);
    setColour (textBoxBackgroundColourId, juce::Colours::black);
    setColour (textBoxHighlightColourId, juce::Colours::grey);
    setLookAndFeel (&numberLook);
}

ParamSlider::NumberControl::~NumberControl()
{
    // Closing the box in the middle of a drag still ends the open gesture.
    stoppedDragging();
    setLookAndFeel (nullptr);
}

void ParamSlider::NumberControl::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void ParamSlider::NumberControl::startedDragging()
{
    // Each drag or typed value of the entry is an edit of its own, inside its own gesture.
    if (owner == nullptr || gestureParameter != nullptr)
        return;
    // The parameter is remembered so the gesture ends on the same one, even after owner changes.
    gestureParameter = owner->parameter;
    ParameterEdit::begin (*gestureParameter, owner->undoManager);
}

void ParamSlider::NumberControl::stoppedDragging()
{
    if (gestureParameter != nullptr)
        ParameterEdit::end (*gestureParameter);
    gestureParameter = nullptr;
}

void ParamSlider::NumberControl::valueChanged()
{
    if (owner != nullptr)
        owner->setValue (getValue(), juce::sendNotificationAsync);
}

double ParamSlider::NumberControl::getValueFromText (const juce::String& text)
{
    // Parsing and formatting go through the owner, so the entry accepts and shows the parameter's
    // own texts.
    return owner != nullptr ? owner->getValueFromText (text) : getValue();
}

juce::String ParamSlider::NumberControl::getTextFromValue (double value)
{
    return owner != nullptr ? owner->getTextFromValue (value) : juce::String();
}
