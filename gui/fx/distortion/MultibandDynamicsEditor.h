#pragma once

#include "fx/distortion/MultibandDynamics.h"
#include "gui/fx/FxPage.h"
#include "gui/fx/distortion/RyxGainRedictonMeter.h"
#include "gui/widgets/PeakMeterComponent.h"

/** The multiband compressor and limiter page: per band a gain-reduction bar, a threshold fader
    (Ctrl 4 to 6), a gain fader (Ctrl 1 to 3) and input and output meters; then the ratio (Ctrl 7)
    and rate (Ctrl 8) faders. The background is named after the mode. Message thread. */
class MultibandDynamicsEditor final : public FxPage
{
public:
    explicit MultibandDynamicsEditor (MultibandDynamics& unit);
    ~MultibandDynamicsEditor() override;

    /** "compressorBackground", "limiterBackground", or empty for another mode. */
    static juce::String backgroundName (int mode);

    MultibandDynamics& fxUnit;
    std::array<RyxGainRedictonMeter*, MultibandDynamics::numBands> gainReductionMeters{};
    std::array<FxSlider*, MultibandDynamics::numBands> thresholdSliders{}, gainSliders{};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandDynamicsEditor)
};
