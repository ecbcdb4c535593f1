/*
 * Builds the limiter page: a vertical threshold fader on Ctrl 1, release and look-ahead knobs on
 * Ctrl 2 and 3, the soft-clip switch on Ctrl 4, and meters fed by the limiter stage's smoothed
 * gain.
 */
#include "gui/fx/dynamics/RyxLimiterEditor.h"

RyxLimiterEditor::RyxLimiterEditor (RyxLimiter& unit)
    : FxPage (unit, unit.getSlotParameters(), "background"), limiter (unit)
{
    markAsThreshold (
        addKnob ("sliderThreshold", slot.ctrl[0], unit.thresholdParam, juce::Slider::LinearVertical));
    addKnob ("sliderRelease", slot.ctrl[1], unit.releaseParam);
    addKnob ("sliderLookahead", slot.ctrl[2], unit.lookaheadParam);
    addSwitch ("buttonSoftclip", slot.ctrl[3]);

    auto& stage = unit.getLimiter();
    grMeter = &addGainReductionMeters ([&stage] { return stage.getSmoothedGain(); }, unit.getStages());
    setLookAndFeel (&ownLook);
}

RyxLimiterEditor::~RyxLimiterEditor()
{
    // ownLook is a member destroyed after this body, so the page drops its pointer to it first.
    setLookAndFeel (nullptr);
}
