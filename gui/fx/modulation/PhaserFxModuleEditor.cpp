/*
 * Builds the phaser page: seven knobs and the sync switch on Ctrl 7, with the rate and tempo-sync
 * knobs sharing one place. The constructor shows whichever matches the switch and starts a timer
 * whose ticks read the switch again and swap the two only when the visible knob no longer matches
 * it.
 */
#include "gui/fx/modulation/PhaserFxModuleEditor.h"

PhaserFxModuleEditor::PhaserFxModuleEditor (PhaserFxModule& unit)
    : FxPage (unit, unit.getSlotParameters(), "background"), phaser (unit), syncControl (*slot.ctrl[6])
{
    auto& poles = addKnob ("sliderPoles", slot.ctrl[4], unit.orderParam);
    addKnob ("sliderFreq", slot.ctrl[0], unit.freqParam);
    addKnob ("sliderFeedback", slot.ctrl[5], unit.feedbackParam);
    sliderRate = &addKnob ("sliderRate", slot.ctrl[1], unit.rateParam);
    addKnob ("sliderAmount", slot.ctrl[2], unit.amountParam);
    sliderSync = &addKnob ("sliderSync", slot.ctrl[7], unit.syncValueParam);
    addSwitch ("buttonSync", slot.ctrl[6]);
    addKnob ("sliderPhase", slot.ctrl[3], unit.phaseParam);

    // Must follow the knob creation above, since showSync dereferences both sliderRate and
    // sliderSync.
    showSync (isSyncOn());
    snapToSteps (poles, unit.orderParam->getNumSteps());
    snapToSteps (*sliderSync, unit.syncValueParam->getNumSteps());
    startTimer (swapIntervalMs);
}

PhaserFxModuleEditor::~PhaserFxModuleEditor()
{
    stopTimer();
}

bool PhaserFxModuleEditor::isSyncOn() const
{
    return ParamButton::isOnFor (syncControl.getValue(), false);
}

void PhaserFxModuleEditor::showSync (bool on)
{
    sliderSync->setVisible (on);
    sliderRate->setVisible (!on);
}

void PhaserFxModuleEditor::timerCallback()
{
    const bool on = isSyncOn();
    if (sliderSync->isVisible() != on)
        showSync (on);
}
