#pragma once

#include "fx/modulation/ChorusFxModule.h"
#include "gui/fx/FxPage.h"

/** The chorus page: six knobs on Ctrl 1 to 6, each with the texts of the chorus parameter the
    unit maps that control onto. Message thread. */
class ChorusFxModuleEditor final : public FxPage
{
public:
    ChorusFxModuleEditor (ChorusFxModule& unit);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChorusFxModuleEditor)
};
