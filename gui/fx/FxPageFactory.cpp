/*
 * Maps an effect type number to the page class that edits it and builds that page from the unit.
 * Each branch names both the page class and the unit class it expects. pageFor checks the unit's
 * dynamic type, so a type number that does not match the unit yields nullptr rather than a page
 * built on the wrong object. The distortion types form a contiguous range that shares one page,
 * the two multiband types share another, and the three delay kinds share one template instantiated
 * per processor type.
 */
#include "gui/fx/FxPageFactory.h"

#include "fx/FxTypes.h"
#include "gui/fx/DisperserFxModuleEditor.h"
#include "gui/fx/distortion/DistortionEditor.h"
#include "gui/fx/distortion/MultibandDynamicsEditor.h"
#include "gui/fx/dynamics/CompFxModuleEditor.h"
#include "gui/fx/dynamics/LfoToolEditor.h"
#include "gui/fx/dynamics/RyxLimiterEditor.h"
#include "gui/fx/dynamics/Ryxv2dimensionExpanderAudioProcessorEditor.h"
#include "gui/fx/modulation/ChorusFxModuleEditor.h"
#include "gui/fx/modulation/EnsembleFxModuleEditor.h"
#include "gui/fx/modulation/PhaserFxModuleEditor.h"
#include "gui/fx/space/ConvolutionEditor.h"
#include "gui/fx/space/FdnAudioProcessorEditor.h"
#include "gui/fx/space/HallmakerAudioProcessorEditor.h"
#include "gui/fx/space/PlateforgeReverbAudioProcessorEditor.h"
#include "gui/fx/space/Ryxv2delayAudioProcessorEditor.h"

namespace
{
/** The page of a unit of the expected class; none when the unit is of another class. */
template <typename Page, typename Unit>
std::unique_ptr<juce::AudioProcessorEditor> pageFor (juce::AudioProcessor& unit)
{
    // dynamic_cast on a pointer gives null for a different class and never throws, so the page
    // constructor runs only on a match.
    if (auto* u = dynamic_cast<Unit*> (&unit))
        return std::make_unique<Page> (*u);
    return nullptr;
}
} // namespace

std::unique_ptr<juce::AudioProcessorEditor> createFxPage (juce::AudioProcessor& unit, int fxType)
{
    using namespace FxTypes;
    // Checked before the switch because every type from firstDistortion through lastDistortion,
    // both ends included, uses DistortionEditor; the page then reads the model from the unit, not
    // from fxType.
    if (fxType >= firstDistortion && fxType <= lastDistortion)
        return pageFor<DistortionEditor, DistortionWrapper> (unit);

    switch (fxType)
    {
        case chorus:
            return pageFor<ChorusFxModuleEditor, ChorusFxModule> (unit);
        case phaser:
            return pageFor<PhaserFxModuleEditor, PhaserFxModule> (unit);
        case ensemble:
            return pageFor<EnsembleFxModuleEditor, EnsembleFxModule> (unit);
        case comp:
            return pageFor<CompFxModuleEditor, CompFxModule> (unit);
        case limiter:
            return pageFor<RyxLimiterEditor, RyxLimiter> (unit);
        case volumeShaper:
            return pageFor<LfoToolEditor, LfoToolProcessor> (unit);
        case expander:
            return pageFor<Ryxv2dimensionExpanderAudioProcessorEditor, Ryxv2dimensionExpanderAudioProcessor> (
                unit);
        case disperser:
            return pageFor<DisperserFxModuleEditor, DisperserFxModule> (unit);
        // Both types land on one editor; the unit's own mode then picks the background inside the
        // page.
        case multiComp:
        case multiLimiter:
            return pageFor<MultibandDynamicsEditor, MultibandDynamics> (unit);
        case hall:
            return pageFor<FdnAudioProcessorEditor, FdnAudioProcessor> (unit);
        case plate:
            return pageFor<PlateforgeReverbAudioProcessorEditor, PlateforgeReverbAudioProcessor> (unit);
        case hallmaker:
            return pageFor<HallmakerAudioProcessorEditor, HallmakerAudioProcessor> (unit);
        case convolution:
            return pageFor<ConvolutionEditor, ConvolutionAudioProcessor> (unit);
        // The template argument fixes the delay kind, and each kind expects its own unit class, so
        // a stereo page is never built on a ping-pong unit.
        case delay:
            return pageFor<Ryxv2delayAudioProcessorEditor<DelayProcessorType::stereo>, StereoDelayUnit> (
                unit);
        case pingPong:
            return pageFor<Ryxv2delayAudioProcessorEditor<DelayProcessorType::pingPong>, PingPongDelayUnit> (
                unit);
        case dualDelay:
            return pageFor<Ryxv2delayAudioProcessorEditor<DelayProcessorType::dual>, DualDelayUnit> (unit);
        // Types without a page and unknown numbers both return nullptr.
        default:
            return nullptr;
    }
}
