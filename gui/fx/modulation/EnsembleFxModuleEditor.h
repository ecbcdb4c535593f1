#pragma once

#include "fx/modulation/EnsembleFxModule.h"
#include "gui/fx/FxPage.h"

/** The ensemble page: six knobs on Ctrl 1 to 6, each with the texts of the ensemble parameter the
    unit maps that control onto. Message thread. */
class EnsembleFxModuleEditor final : public FxPage
{
public:
    EnsembleFxModuleEditor (EnsembleFxModule& unit);

    EnsembleFxModule& ensemble;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnsembleFxModuleEditor)
};
