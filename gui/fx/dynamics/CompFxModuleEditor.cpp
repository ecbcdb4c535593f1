/*
 * Builds the compressor page and keeps the release knob's enabled state in step with the
 * auto-release switch. A timer, started last, compares the two every 33 ms and changes the knob
 * only when they disagree.
 */
#include "gui/fx/dynamics/CompFxModuleEditor.h"

CompFxModuleEditor::CompFxModuleEditor (CompFxModule& unit)
    : FxPage (unit, unit.getSlotParameters(), "background"), compressor (unit)
{
    markAsThreshold (
        addKnob ("thresholdSlider", slot.ctrl[0], unit.thresholdParam, juce::Slider::LinearVertical));
    addKnob ("ratioSlider", slot.ctrl[3], unit.ratioParam);
    addKnob ("attackSlider", slot.ctrl[5], unit.attackParam);
    // The skin finds this knob by its name exactly as spelled here.
    releaseSlider = &addKnob ("relesaseSlider", slot.ctrl[4], unit.releaseParam);
    addKnob ("makeupSlider", slot.ctrl[2], unit.makeupParam);
    addSwitch ("autoRelButton", slot.ctrl[1]);

    auto& model = unit.getCompressor();
    grMeter = &addGainReductionMeters ([&model] { return model.getDetectorGain(); }, unit.getStages());
    startTimer (lockIntervalMs);
}

CompFxModuleEditor::~CompFxModuleEditor()
{
    // Stopping first keeps a pending tick from touching the release knob while the page is being
    // torn down.
    stopTimer();
}

void CompFxModuleEditor::timerCallback()
{
    // The switch state is judged from Ctrl 2's own value, so host changes lock the knob as clicks
    // do.
    const bool autoRelease = ParamButton::isOnFor (slot.ctrl[1]->getValue(), false);
    const bool enabled = releaseSlider->isEnabled();
    if (enabled && autoRelease)
        releaseSlider->setEnabled (false);
    else if (!enabled && !autoRelease)
        releaseSlider->setEnabled (true);
}
