/*
 * Checks an ArpSequencer's starting layout: its nine parameters in order, the beat value table,
 * three modulation rows of 64 steps, an empty note store and the preset folder. It also checks
 * that edits to the modulation document reach the per-lane step lists at once, and which edits are
 * ignored.
 */
#include "arp/ArpSequencer.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

TEST (ArpSequencer, StartsWithItsDocumentsAndParameters)
{
    TempDataRoots roots;
    TestProcessor owner;
    ArpSequencer arp (owner);

    // Parameters run from length first to swing last, and swing is also the owner's last
    // registered parameter.
    ASSERT_EQ (arp.arpParameters.size(), 9);
    EXPECT_EQ (arp.arpParameters[0]->paramID, "arp_seq_length");
    EXPECT_EQ (arp.arpParameters[8]->paramID, "arp_swing");
    EXPECT_EQ (owner.getParameters().getLast(), arp.swingParameter);
    EXPECT_FALSE (arp.holdWasOn);
    EXPECT_EQ (arp.beatValues.size(), 21);
    // The default beat value index, 10, maps to 0.0625.
    EXPECT_DOUBLE_EQ (arp.beatValues[10], 0.0625);
    EXPECT_FALSE (arp.swingParameter->isGlobal);
    EXPECT_EQ (arp.gateLengthParameter->RyxModulationDestination::name, "ArpGateLength");

    const auto& data = arp.modulationDataTree;
    ASSERT_EQ (data.getNumChildren(), 3);
    const char* rows[] = {"modData0", "modData1", "velocityData"};
    for (int r = 0; r < 3; ++r)
    {
        const auto row = data.getChild (r);
        EXPECT_EQ (row.getType().toString(), rows[r]);
        EXPECT_EQ (row.getNumProperties(), 64);
        // Both lanes start at 0 on every step, while the velocity row starts at a non-zero value.
        EXPECT_DOUBLE_EQ ((double) row["step63"], r < 2 ? 0.0 : 0.787401556968689);
    }
    EXPECT_EQ (arp.noteStore.noteEntries.getNumChildren(), 0);
    EXPECT_EQ (arp.modulationSources[1]->name, "Arp 2");
    // The lane sources are global, while swing is not.
    EXPECT_TRUE (arp.modulationSources[1]->isGlobal);
    EXPECT_EQ (arp.modulationSources[0]->stepValues.size(), 64);
    EXPECT_EQ (arp.stepVelocities.size(), 64);
    EXPECT_EQ (arp.noteStore.stepGrid[63][2][5].load(), 0);
    EXPECT_EQ (arp.presetsFolder.getFileName(), "Arp Presets");
}

TEST (ArpSequencer, StepListsFollowTheModulationDocument)
{
    TempDataRoots roots;
    TestProcessor owner;
    ArpSequencer arp (owner);
    auto data = arp.modulationDataTree;

    // Setting a property updates the matching step list with no further call.
    data.getChild (2).setProperty ("step5", 0.25, nullptr);
    EXPECT_FLOAT_EQ (arp.stepVelocities[5], 0.25f);
    data.getChild (1).setProperty ("step7", 0.5, nullptr);
    EXPECT_FLOAT_EQ (arp.modulationSources[1]->stepValues[7], 0.5f);
    EXPECT_FLOAT_EQ (arp.modulationSources[0]->stepValues[7], 0.0f);
    data.getChild (0).setProperty ("level", 0.75, nullptr); // no trailing digits: step 0
    EXPECT_FLOAT_EQ (arp.modulationSources[0]->stepValues[0], 0.75f);

    data.getChild (0).setProperty ("step3", 0.4, nullptr);
    // Removing a step property resets that step to 0.
    data.getChild (0).removeProperty ("step3", nullptr);
    EXPECT_FLOAT_EQ (arp.modulationSources[0]->stepValues[3], 0.0f);

    // Ignored: the document itself, negative and out-of-range steps.
    data.setProperty ("step2", 0.9, nullptr);
    data.getChild (0).setProperty ("step-2", 0.9, nullptr);
    data.getChild (0).setProperty ("step64", 0.9, nullptr);
    // None of the ignored writes reached step 2 or grew the list.
    EXPECT_FLOAT_EQ (arp.modulationSources[0]->stepValues[2], 0.0f);
    EXPECT_EQ (arp.modulationSources[0]->stepValues.size(), 64);
}
