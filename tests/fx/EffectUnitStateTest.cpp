// A unit's settings live in its slot's controls, which the synthesiser saves: a project or preset
// read back builds the unit of the stored type first, then gives the controls their stored
// values, which win over the defaults the new unit gave them. The unit keeps nothing of its own.

#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "plugin/RyxAudioProcessor.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

namespace
{
class EffectUnitState : public ::testing::TestWithParam<FxType>
{
};
} // namespace

TEST_P (EffectUnitState, TheSlotsControlsSurviveTheState)
{
    const FxType type = GetParam();
    TempDataRoots roots;
    RyxAudioProcessor first;
    auto& slot = *first.fx->inserts[2];
    slot.setFxType (type);
    ASSERT_NE (slot.unit, nullptr);
    for (size_t k = 0; k < 8; ++k)
        slot.parameters.ctrl[k]->setValueNotifyingHost (0.1f + 0.1f * (float) k);
    slot.parameters.dryWet->setValueNotifyingHost (0.77f);

    juce::MemoryBlock blob;
    first.getStateInformation (blob);
    RyxAudioProcessor second;
    second.setStateInformation (blob.getData(), (int) blob.getSize());

    auto& restored = *second.fx->inserts[2];
    EXPECT_EQ (restored.getFxType(), type);
    ASSERT_NE (restored.unit, nullptr);
    for (size_t k = 0; k < 8; ++k)
        EXPECT_NEAR (restored.parameters.ctrl[k]->getValue(), 0.1f + 0.1f * (float) k, 1e-5) << k;
    EXPECT_NEAR (restored.parameters.dryWet->getValue(), 0.77f, 1e-5);

    auto element = std::make_unique<juce::XmlElement> ("unit");
    restored.unit->saveCustomStateToXml (*element);
    EXPECT_EQ (element->getNumAttributes(), 0);
    EXPECT_EQ (element->getNumChildElements(), 0);
}

INSTANTIATE_TEST_SUITE_P (Units, EffectUnitState,
                          ::testing::Values (FxTypes::chorus, FxTypes::phaser, FxTypes::ensemble,
                                             FxTypes::comp, FxTypes::limiter, FxTypes::volumeShaper,
                                             FxTypes::expander, FxTypes::multiComp, FxTypes::multiLimiter,
                                             FxTypes::hall, FxTypes::delay, FxTypes::pingPong, FxTypes::plate,
                                             FxTypes::hallmaker, FxTypes::dualDelay),
                          [] (const ::testing::TestParamInfo<FxType>& testInfo) {
                              return getFxTypeName (testInfo.param).removeCharacters (" .-").toStdString();
                          });
