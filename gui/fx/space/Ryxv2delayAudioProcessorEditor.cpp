/*
 * Builds the page shared by the three delay variants and keeps it in step; the template is
 * compiled once for each type. The constructor creates every knob but shows only its variant's:
 * left and right pairs for the dual delay, one pair plus eight radio division buttons for the
 * others. refresh reads Ctrl 2 and 3 to pick the visible time knobs and the lit button. It runs at
 * construction and on each reported change, directly on the message thread or through the async
 * updater.
 */
#include "gui/fx/space/Ryxv2delayAudioProcessorEditor.h"

#include "gui/widgets/StripImageToggle.h"

#include <cmath>

// Every knob is a rotary drag without text box, bound to the zero-based control given and showing
// the texts of display.
template <DelayProcessorType type>
std::unique_ptr<FxSlider> Ryxv2delayAudioProcessorEditor<type>::makeKnob (const char* name, int control,
                                                                          PluginParameter* display)
{
    return std::make_unique<FxSlider> (name, fxParameters.ctrl[(size_t) control], display,
                                       juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, nullptr);
}

template <DelayProcessorType type>
Ryxv2delayAudioProcessorEditor<type>::Ryxv2delayAudioProcessorEditor (Ryxv2delayAudioProcessor<type>& unit)
    : FxPage (unit, unit.getSlotParameters(), "background"), delayProcessor (unit), fxParameters (slot)
{
    auto* division = unit.subDivisionParam;
    sliderDelayMs = makeKnob ("sliderDelayMs", 0, unit.delayTimeParam);
    sliderSyncValue = makeKnob ("sliderSyncValue", 1, division);
    // The dual variant's left and right knobs reuse Ctrl 1 and 2 for both milliseconds and
    // divisions; refresh shows only one kind at a time.
    sliderDelayMsL = makeKnob ("sliderDelayL", 0, unit.delayTimeParam);
    sliderDelayMsR = makeKnob ("sliderDelayR", 1, unit.delayTimeParam);
    sliderSyncValueL = makeKnob ("sliderDelayL", 0, division);
    sliderSyncValueR = makeKnob ("sliderDelayR", 1, division);
    sliderFeedback = makeKnob ("sliderFeedback", 3, unit.feedbackParam);
    sliderOffset = makeKnob ("sliderOffset", 4, unit.offsetParam);
    sliderLowPass = makeKnob ("sliderLowPass", 6, unit.lowPassParam);
    sliderHighPass = makeKnob ("sliderHighPass", 5, unit.highPassParam);
    sliderSpread = makeKnob ("sliderSpread", 7, unit.spreadParam);
    buttonSyncOn = std::make_unique<ParamButton> ("buttonSyncOn", new StripImageToggle(),
                                                  fxParameters.ctrl[2], nullptr, false);

    const int divisions = division->getNumSteps();
    if constexpr (isDual)
    {
        for (auto* k :
             {sliderDelayMsL.get(), sliderSyncValueL.get(), sliderDelayMsR.get(), sliderSyncValueR.get()})
            addAndMakeVisible (*k);
        snapToSteps (*sliderSyncValueL, divisions);
        snapToSteps (*sliderSyncValueR, divisions);
    }
    else
    {
        addAndMakeVisible (*sliderDelayMs);
        addAndMakeVisible (*sliderSyncValue);
        snapToSteps (*sliderSyncValue, divisions);
        // Names count from 1; the button at zero-based index i stands for division minValue + i,
        // as refresh and buttonClicked both assume.
        for (int n = 1; n <= numSyncButtons; ++n)
        {
            auto* b = syncButtons.add (new StripImageToggle());
            b->setName ("syncButton" + juce::String (n));
            b->addListener (this);
            b->setRadioGroupId (syncRadioGroup);
            addAndMakeVisible (b);
        }
    }
    for (juce::Component* c :
         {(juce::Component*) sliderFeedback.get(), (juce::Component*) sliderOffset.get(),
          (juce::Component*) sliderLowPass.get(), (juce::Component*) sliderHighPass.get(),
          (juce::Component*) sliderSpread.get(), (juce::Component*) buttonSyncOn.get()})
        addAndMakeVisible (c);

    // Ctrl 2 and 3 drive refresh, so the page listens to them before its first refresh.
    fxParameters.ctrl[1]->addListener (this);
    fxParameters.ctrl[2]->addListener (this);
    refresh();
}

template <DelayProcessorType type>
Ryxv2delayAudioProcessorEditor<type>::~Ryxv2delayAudioProcessorEditor()
{
    for (auto* b : syncButtons)
        b->removeListener (this);
    // removeListener waits for a call in progress on another thread, so after these two no
    // notification can arrive; then the pending update goes.
    fxParameters.ctrl[1]->removeListener (this);
    fxParameters.ctrl[2]->removeListener (this);
    cancelPendingUpdate();
}

template <DelayProcessorType type>
bool Ryxv2delayAudioProcessorEditor<type>::isSyncOn() const
{
    return ParamButton::isOnFor (fxParameters.ctrl[2]->getValue(), false);
}

template <DelayProcessorType type>
void Ryxv2delayAudioProcessorEditor<type>::refresh()
{
    const bool sync = isSyncOn();
    if constexpr (isDual)
    {
        sliderSyncValueL->setVisible (sync);
        sliderSyncValueR->setVisible (sync);
        sliderDelayMsL->setVisible (!sync);
        sliderDelayMsR->setVisible (!sync);
    }
    else
    {
        const float v = fxParameters.ctrl[1]->getValue();
        if (std::isfinite (v))
        {
            const auto* division = delayProcessor.subDivisionParam;
            // Maps Ctrl 2 to a button: with minValue 1 and a value converting to 4.4, 4.4 - 1
            // rounds to 3, lighting the fourth button; divisions past the eighth clamp to the last
            // button.
            const int index =
                juce::jlimit (0, numSyncButtons - 1,
                              (int) std::lround (division->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, v)) -
                                                 division->minValue));
            syncButtons[index]->setToggleState (true, juce::dontSendNotification);
        }
        sliderSyncValue->setVisible (sync);
        sliderDelayMs->setVisible (!sync);
    }
}

template <DelayProcessorType type>
void Ryxv2delayAudioProcessorEditor<type>::parameterChanged (PluginParameter* parameter, double, double)
{
    // "Dual Delay" shows nothing of Ctrl 2.
    if (isDual && parameter != fxParameters.ctrl[2])
        return;
    // On the message thread a queued update is dropped and the widgets are refreshed at once;
    // other threads only trigger the updater, so several triggers before it runs give one refresh.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        cancelPendingUpdate();
        refresh();
    }
    else
    {
        triggerAsyncUpdate();
    }
}

template <DelayProcessorType type>
void Ryxv2delayAudioProcessorEditor<type>::buttonClicked (juce::Button* button)
{
    // The radio group also reports the button it switched off: only a lit button acts.
    const int i = syncButtons.indexOf (button);
    if (i < 0 || !button->getToggleState())
        return;
    const auto* division = delayProcessor.subDivisionParam;
    // Button index 2 with minValue 1 writes division 3, converted back to 0..1 for Ctrl 2; sync
    // then goes on, so the division knob shows.
    fxParameters.ctrl[1]->setValueNotifyingHost (division->convertTo0to1 (division->minValue + (float) i));
    fxParameters.ctrl[2]->setValueNotifyingHost (1.0f);
}

// Explicit instantiations matching the header's extern declarations, so the template bodies are
// compiled here only.
template class Ryxv2delayAudioProcessorEditor<DelayProcessorType::stereo>;
template class Ryxv2delayAudioProcessorEditor<DelayProcessorType::pingPong>;
template class Ryxv2delayAudioProcessorEditor<DelayProcessorType::dual>;
