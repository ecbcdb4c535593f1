// The distortion unit keeps its settings in its slot's controls: they survive the plug-in's
// state, and building the unit while a state is read does not override what the state holds.
#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "fx/distortion/DistortionWrapper.h"
#include "tests/plugin/ProcessorTestSupport.h"

TEST (DistortionState, ControlsAndTypeSurviveTheState)
{
    TempDataRoots roots;
    constexpr FxType tubeDrive = FxTypes::firstDistortion + 4;
    const float values[] = {0.7f, 0.3f, 0.6f, 0.2f, 0.9f, 0.0f, 1.0f};

    juce::MemoryBlock blob;
    {
        RyxAudioProcessor p;
        p.prepareToPlay (48000.0, 256);
        auto& slot = *p.fx->inserts[2];
        slot.setFxType (tubeDrive);
        for (size_t k = 0; k < std::size (values); ++k)
            slot.parameters.ctrl[k]->setValueNotifyingHost (values[k]);
        slot.parameters.dryWet->setValueNotifyingHost (0.4f);
        p.getStateInformation (blob);
    }

    RyxAudioProcessor restored;
    restored.prepareToPlay (48000.0, 256);
    restored.setStateInformation (blob.getData(), (int) blob.getSize());
    auto& slot = *restored.fx->inserts[2];
    ASSERT_EQ (slot.getFxType(), tubeDrive);
    ASSERT_NE (dynamic_cast<DistortionWrapper*> (slot.unit.get()), nullptr);
    for (size_t k = 0; k < std::size (values); ++k)
        EXPECT_FLOAT_EQ (slot.parameters.ctrl[k]->getValue(), values[k]) << "Ctrl " << k + 1;
    EXPECT_FLOAT_EQ (slot.parameters.dryWet->getValue(), 0.4f);
}
