/*
 * Builds the volume shaper page with two radio rows of toggles and two knobs, and keeps rows and
 * controls in step both ways. A Row bundles references to a choice parameter, the slot control
 * that drives it, the row's button array and the index last lit. The row accessors rebuild that
 * bundle on each call, so writes through shown land in the page's own fields. Clicks write the
 * control; the timer reads it back and relights the matching button.
 */
#include "gui/fx/dynamics/LfoToolEditor.h"

#include "gui/widgets/StripImageToggle.h"

#include <cmath>

LfoToolEditor::LfoToolEditor (LfoToolProcessor& unit)
    : FxPage (unit, unit.getSlotParameters(), "background"), shaper (unit)
{
    addRow ("SyncTypeButton", syncTypeRadioGroup, syncTypeRow());

    syncValueSlider = &addKnob ("sliderSyncValue", slot.ctrl[1], unit.syncValueParam);
    snapToSteps (*syncValueSlider, unit.syncValueParam->getNumSteps());
    addKnob ("sliderPhase", slot.ctrl[3], unit.phaseParam);

    addRow ("EnvShapeButton", envShapeRadioGroup, envShapeRow());

    startTimer (pollIntervalMs);
}

LfoToolEditor::~LfoToolEditor()
{
    stopTimer();
    // Listeners are removed here, before the base class deletes the buttons.
    for (auto* b : syncTypeButtons)
        b->removeListener (this);
    for (auto* b : envShapeButtons)
        b->removeListener (this);
}

void LfoToolEditor::addRow (const juce::String& prefix, int group, Row row)
{
    // The button count follows the choice parameter's getNumSteps, and names count from 1.
    for (int i = 1; i <= row.choice.getNumSteps(); ++i)
    {
        auto& b = addWidget (std::make_unique<StripImageToggle>());
        b.setName (prefix + juce::String (i));
        b.addListener (this);
        b.setRadioGroupId (group);
        row.buttons.add (&b);
    }
    // Lit from the first frame; the poll follows later changes.
    row.shown = choiceIndex (row);
    // A control value that is not finite (-1), or outside the buttons, leaves every button unlit.
    if (juce::isPositiveAndBelow (row.shown, row.buttons.size()))
        row.buttons[row.shown]->setToggleState (true, juce::dontSendNotification);
}

LfoToolEditor::Row LfoToolEditor::syncTypeRow()
{
    return {*shaper.syncTypeParam, *slot.ctrl[0], syncTypeButtons, shownSyncType};
}

LfoToolEditor::Row LfoToolEditor::envShapeRow()
{
    return {*shaper.envelopeShapeParam, *slot.ctrl[2], envShapeButtons, shownEnvShape};
}

int LfoToolEditor::choiceIndex (Row row)
{
    const float v = row.control.getValue();
    if (!std::isfinite (v))
        return -1;
    // The clamped 0..1 value is mapped into the choice range, then minValue is subtracted, so the
    // first choice is 0 and out-of-range values land on an end button.
    return (int) std::lround (row.choice.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, v)) -
                              row.choice.minValue);
}

void LfoToolEditor::buttonClicked (juce::Button* button)
{
    // A radio click also reports the button it switched off, before the clicked one: only the
    // button that is on writes, so each click is one write.
    if (!button->getToggleState())
        return;
    // Each row is searched for the button; the first row that holds it writes, and the loop stops.
    for (auto row : {envShapeRow(), syncTypeRow()})
    {
        const int i = row.buttons.indexOf (button);
        if (i < 0)
            continue;
        // Index i maps back to minValue + i and then to 0..1, the inverse of choiceIndex.
        row.control.setValueNotifyingHost (row.choice.convertTo0to1 (row.choice.minValue + (float) i));
        return;
    }
}

void LfoToolEditor::showChoice (Row row)
{
    const int i = choiceIndex (row);
    // Comparing with the last lit index means an unchanged choice costs nothing on each tick.
    if (i == row.shown)
        return;
    row.shown = i;
    if (juce::isPositiveAndBelow (i, row.buttons.size()))
        row.buttons[i]->setToggleState (true, juce::dontSendNotification);
}

void LfoToolEditor::timerCallback()
{
    showChoice (envShapeRow());
    showChoice (syncTypeRow());
}
