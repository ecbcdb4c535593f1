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
    grMeter = &addWidget (std::make_unique<GainReductionBar> ([&stage] { return stage.getSmoothedGain(); },
                                                              juce::Colour (barColour), false));
    grMeter->setName ("grMeter");
    addWidget (std::make_unique<PeakMeterComponent> (unit.getStages().inputMeterLeft)).setName ("meterL");
    addWidget (std::make_unique<PeakMeterComponent> (unit.getStages().inputMeterRight)).setName ("meterR");
    setLookAndFeel (&ownLook);
}

RyxLimiterEditor::~RyxLimiterEditor()
{
    setLookAndFeel (nullptr);
}
