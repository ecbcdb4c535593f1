#pragma once

#include "fx/DisperserFxModule.h"
#include "gui/fx/FxPage.h"

/** The disperser page: stage count (Ctrl 1), frequency (Ctrl 2) and resonance (Ctrl 3) knobs.
    Message thread. */
class DisperserFxModuleEditor final : public FxPage
{
public:
    explicit DisperserFxModuleEditor (DisperserFxModule& unit);

    DisperserFxModule& disperser;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisperserFxModuleEditor)
};
