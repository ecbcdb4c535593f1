/*
 * Tests the modulation endpoints. It checks the display text of the pan, decibel and degree
 * parameters, the ramps and jumps of RyxModulationSourceValue, and how FloatParameterMod adds and
 * bounds modulation. It also checks ModulationMacroParam, which is both a source and a destination
 * and ramps to each new value over 4800 samples at 48 kHz.
 */
#include "core/DecibelsParameterMod.h"
#include "core/DegreesParameterMod.h"
#include "core/ModulationMacroParam.h"
#include "core/PanParameterMod.h"
#include "core/RyxModulationSourceValue.h"

#include <gtest/gtest.h>

#include <limits>

TEST (ModulationEndpoints, DisplayVariants)
{
    PanParameterMod pan ("pan", "Pan", "Pan", "Pan", "", true, 0.0f, 100.0f, 50.0f);
    // The pan values shown fit -64 + 127 * normalised: 0.5 gives -0.5, 0 gives -64 and 1 gives 63.
    EXPECT_EQ (pan.getText (0.5f, 0), "-0.5 ");
    EXPECT_EQ (pan.getText (0.0f, 0), "-64.0 ");
    EXPECT_EQ (pan.getText (1.0f, 0), "63.0 ");

    DecibelsParameterMod db ("db", "dB", "dB", "dB", "dB", true, 0.0f, 1.0f, 1.0f);
    // A gain of 0.5 reads -6.02 dB. Both 0 and 0.00316, about -50 dB, read -50.00dB, so the text
    // does not go below -50.
    EXPECT_EQ (db.getText (0.5f, 0), "-6.02dB");
    EXPECT_EQ (db.getText (1.0f, 0), "0.00dB");
    EXPECT_EQ (db.getText (0.0f, 0), "-50.00dB");
    EXPECT_EQ (db.getText (0.00316f, 0), "-50.00dB");

    DegreesParameterMod deg ("ph", "Phase", "Phase", "Phase", "deg", true, 0.0f, 100.0f, 0.0f);
    EXPECT_EQ (deg.getText (0.25f, 0), "45.00 deg");
}

TEST (ModulationEndpoints, SourceValueRampsAndJumps)
{
    RyxModulationSourceValue v ("After Touch", "After Touch", false);
    v.prepare (48000.0, 256);
    float* out = v.outputBuffer.getWritePointer (0);

    // At 48 kHz the ramp from 0 to 1 rises 1/512 per sample. The first sample holds the start
    // value, so 1 is reached in the third block and held there.
    v.rampTo (1.0f);
    v.renderBlock (out, 0, 256);
    EXPECT_FLOAT_EQ (out[0], 0.0f);
    EXPECT_FLOAT_EQ (out[1], 1.0f / 512.0f);
    EXPECT_NEAR (out[255], 255.0f / 512.0f, 1e-6);
    v.renderBlock (out, 0, 256);
    EXPECT_NEAR (out[0], 256.0f / 512.0f, 1e-6);
    EXPECT_NEAR (out[255], 511.0f / 512.0f, 1e-6);
    v.renderBlock (out, 0, 256);
    EXPECT_EQ (out[0], 1.0f);
    EXPECT_EQ (out[255], 1.0f);

    v.jumpTo (0.25f);
    // A jump leaves no ramp running, so the next block is a constant 0.25.
    EXPECT_EQ (v.ramp.countdown, 0);
    v.renderBlock (out, 0, 256);
    EXPECT_EQ (out[0], 0.25f);
}

TEST (ModulationEndpoints, RenderSingleSampleTouchesOnlyThatSample)
{
    RyxModulationSourceValue v ("v", "v", false);
    v.prepare (48000.0, 32);
    v.outputBuffer.clear();
    v.jumpTo (0.7f);
    // Only sample 10 is written; samples 9 and 11 keep the zeros from clear.
    v.renderSingleSample (10);
    EXPECT_FALSE (v.outputBuffer.hasBeenCleared());
    EXPECT_EQ (v.outputBuffer.getSample (0, 10), 0.7f);
    EXPECT_EQ (v.outputBuffer.getSample (0, 9), 0.0f);
    EXPECT_EQ (v.outputBuffer.getSample (0, 11), 0.0f);
}

TEST (ModulationEndpoints, DestinationReadOnlyWhenConnectedOrAlwaysModulated)
{
    FloatParameterMod p ("p", "P", "P", "P", "", true, 0.0f, 1.0f, 0.5f);
    p.ensureModulationBufferSize (8);
    // With no connection and no alwaysModulated flag, the stale 0.3 is ignored and the plain
    // normalised 0.5 is returned. With one connection the value becomes 0.5 + 0.3 = 0.8.
    p.modulationBuffer.setSample (0, 0, 0.3f); // stale data, no connection
    EXPECT_FALSE (p.isModulated());
    EXPECT_EQ (p.getModulatedValue (0), 0.5f);

    p.numConnections = 1;
    EXPECT_TRUE (p.isModulated());
    EXPECT_FLOAT_EQ (p.getModulatedValue (0), 0.8f);

    p.numConnections = 0;
    p.alwaysModulated = true;
    EXPECT_TRUE (p.isModulated());
}

TEST (ModulationEndpoints, ModulatedValuesStayInRangeWhateverTheSum)
{
    FloatParameterMod p ("p", "P", "P", "P", "", true, 20.0f, 20000.0f, 500.0f);
    p.ensureModulationBufferSize (4);
    p.numConnections = 1;
    // A NaN sum gives 0, +infinity gives 1 and -infinity gives 0. A finite sum is added to the
    // value, and 500 Hz plus 0.25 stays inside 0..1.
    const float sums[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 0.25f};
    for (int i = 0; i < 4; ++i)
        p.modulationBuffer.setSample (0, i, sums[i]);
    EXPECT_EQ (p.modulatedValueAt (0), 0.0f);
    EXPECT_EQ (p.modulatedValueAt (1), 1.0f);
    EXPECT_EQ (p.modulatedValueAt (2), 0.0f);
    EXPECT_FLOAT_EQ (p.modulatedValueAt (3), p.getValue() + 0.25f);
    // A NaN sum maps to the low end of the plain range, 20.
    EXPECT_EQ (p.modulatedPlainAt (0), 20.0f);
}

TEST (ModulationEndpoints, MacroRampsOverATenthOfASecond)
{
    // The macro's id and name come from its number, it is global on both its source and
    // destination sides, and both sides report that they are rendered per voice.
    auto macro = ModulationMacroParam::createMacro (1);
    EXPECT_EQ (macro->paramID, "macro1");
    EXPECT_EQ (macro->getName (100), "Macro 1");
    EXPECT_TRUE (macro->RyxModulationSource::isGlobal);
    EXPECT_TRUE (macro->RyxModulationDestination::isGlobal);
    EXPECT_TRUE (static_cast<RyxModulationSource&> (*macro).isRenderedPerVoice());
    EXPECT_TRUE (static_cast<RyxModulationDestination&> (*macro).isRenderedPerVoice());

    // A block of 4800 samples covers the whole ramp: the 4799th sample is still below 1 and the
    // 4800th is exactly 1.
    macro->prepare (48000.0, 4800);
    macro->setValue (1.0f);
    std::vector<float> out (4810);
    macro->renderBlock (out.data(), 0, 4800);
    EXPECT_LT (out[4798], 1.0f);
    EXPECT_EQ (out[4799], 1.0f); // the 4800th sample is exactly 1
    macro->renderBlock (out.data(), 0, 10);
    EXPECT_EQ (out[9], 1.0f);

    auto half = ModulationMacroParam::createMacro (2);
    half->setValue (0.5f);
    // The value was set before prepare, so prepare starts at 0.5 with no ramp.
    half->prepare (48000.0, 64);
    half->renderBlock (out.data(), 0, 64);
    EXPECT_EQ (out[0], 0.5f); // prepared at 50: no ramp

    // A move halfway through a ramp restarts it from where it is.
    half->setValue (1.0f);
    // Half of a 4800-sample ramp from 0.5 to 1 ends near 0.75.
    half->renderBlock (out.data(), 0, 2400);
    const float midway = out[2399];
    EXPECT_NEAR (midway, 0.75f, 1e-3);
    // The new ramp starts from midway and heads to 0 over 4800 steps. Its first sample is already
    // one step down, midway - midway / 4800.
    half->setValue (0.0f);
    half->renderBlock (out.data(), 0, 4800);
    EXPECT_NEAR (out[0], midway - midway / 4800.0f, 1e-4);
    EXPECT_EQ (out[4799], 0.0f);
}

TEST (ModulationEndpoints, MacroAddsItsOwnModulation)
{
    auto macro = ModulationMacroParam::createMacro (3);
    macro->setValue (0.25f);
    macro->prepare (48000.0, 16);
    macro->ensureModulationBufferSize (16);
    // One connection makes the buffered modulation count: the 0.5 at sample 4 lifts the value 0.25
    // to 0.75, and sample 3 stays at 0.25.
    macro->RyxModulationDestination::numConnections = 1;
    macro->modulationBuffer.clear();
    macro->modulationBuffer.setSample (0, 4, 0.5f);
    std::vector<float> out (16);
    macro->renderBlock (out.data(), 0, 16);
    EXPECT_EQ (out[3], 0.25f);
    EXPECT_EQ (out[4], 0.75f);
}

TEST (ModulationEndpoints, AMacroRenderedAgainRepeatsItsBlockWithoutMovingOn)
{
    auto macro = ModulationMacroParam::createMacro (4);
    macro->prepare (48000.0, 64);
    macro->ensureModulationBufferSize (64);
    macro->setValue (1.0f);
    std::vector<float> first (64), again (64), next (64);
    macro->renderBlock (first.data(), 0, 64);

    // Part of the block again, in one go and sample by sample, with modulation that came in since.
    macro->RyxModulationDestination::numConnections = 1;
    macro->modulationBuffer.clear();
    macro->modulationBuffer.setSample (0, 20, 0.25f);
    // renderBlockAgain redraws samples of the last block with the modulation present now. Whether
    // it is called on an 8-sample span or one sample at a time, the results must match.
    macro->renderBlockAgain (again.data(), 16, 8);
    for (int i = 24; i < 32; ++i)
        macro->renderBlockAgain (again.data(), i, 1);
    for (int i = 16; i < 32; ++i)
        EXPECT_FLOAT_EQ (again[(size_t) i], first[(size_t) i] + (i == 20 ? 0.25f : 0.0f)) << i;

    // The next block carries on from the end of the first.
    macro->RyxModulationDestination::numConnections = 0;
    macro->renderBlock (next.data(), 0, 64);
    // The first block took 64 steps of 1/4800, so the next starts at step 65. The repeats did not
    // move the ramp on.
    EXPECT_NEAR (next[0], 65.0f / 4800.0f, 1e-6f);
}
