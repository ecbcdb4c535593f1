#pragma once

#include "fx/distortion/DistortionWrapper.h"
#include "gui/fx/FxPage.h"
#include "gui/fx/distortion/DistFxSlider.h"
#include "gui/fx/dynamics/HorizontalVuMeterComponent.h"

/** The distortion page, one class for every model: a background named after the model, six knobs
    on Ctrl 1 to 6 with the model's texts, the level meter and the cabinet switch on Ctrl 7. Only
    the compressor model names its meter and only the high-gain model its cabinet switch, so the
    skin places them there alone. A unit without a model gets an unnamed background and knobs
    without texts. Message thread. */
class DistortionEditor final : public FxPage
{
public:
    static constexpr int meterModel = 9, cabinetModel = 5, reversedModel = 3;

    explicit DistortionEditor (DistortionWrapper& unit);
    ~DistortionEditor() override;

    /** The background's name for a model index; empty outside 0 .. 10. */
    static juce::String backgroundName (int modelIndex);

    DistortionWrapper& fxUnit;
    std::array<DistFxSlider*, 6> knobs{};
    HorizontalVuMeterComponent* vuMeter = nullptr;
    ParamButton* cabinetButton = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DistortionEditor)
};
