/*
 * Builds the hall reverb page on the shared decay page: six knobs with zero-based control indices,
 * reverberation time on Ctrl 1, whose parameter also converts the decay label, refreshed every 33
 * ms.
 */
#include "gui/fx/space/FdnAudioProcessorEditor.h"

FdnAudioProcessorEditor::FdnAudioProcessorEditor (FdnAudioProcessor& unit)
    : DecayReverbPage (unit, unit.getSlotParameters(),
                       {{"sizeSlider", 1, unit.earlySizeParameter},
                        {"earlyLateSlider", 2, unit.earlyLateParameter},
                        {"modAmountSlider", 3, unit.lfoAmountParameter},
                        {"highPassSlider", 4, unit.lowShelfParameter},
                        {"lowPassSlider", 5, unit.highShelfParameter},
                        {"decaySlider", 0, unit.rt60Parameter}},
                       *unit.rt60Parameter, labelIntervalMs)
{
}
