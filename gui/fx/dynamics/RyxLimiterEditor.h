#pragma once

#include "fx/dynamics/RyxLimiter.h"
#include "gui/fx/FxPage.h"
#include "gui/fx/dynamics/GainReductionBar.h"
#include "gui/widgets/VireloLookAndFeel.h"

/** The limiter page: a threshold fader, release and look-ahead knobs, the soft-clip switch, the
    limiter stage's gain-reduction bar and the two meters of the signal entering it. Message
    thread. */
class RyxLimiterEditor final : public FxPage
{
public:
    explicit RyxLimiterEditor (RyxLimiter& unit);
    ~RyxLimiterEditor() override;

    RyxLimiter& limiter;
    GainReductionBar* grMeter = nullptr;

private:
    /** Its own look until the slot panel gives it the panel's. */
    VireloLookAndFeel ownLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxLimiterEditor)
};
