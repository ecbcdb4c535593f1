/*
 * Checks that the plate and hall reverb pages show the decay control's value as seconds text, and
 * that modulation of that control leaves the label alone.
 */
#include "../FxPageFixture.h"
#include "gui/fx/space/DecayReverbPage.h"

using ReverbPagesTest = FxPageFixture;

TEST_F (ReverbPagesTest, DecayLabelsShowSecondsAndFollowTheControlNotItsModulation)
{
    for (int type : {FxTypes::plate, FxTypes::hall})
    {
        auto page = pageFor (type);
        auto& reverb = dynamic_cast<DecayReverbPage&> (*page);
        EXPECT_EQ (reverb.decayLabel.getText(), "2.05S") << getFxTypeName (type); // at the defaults

        controls().ctrl[0]->setValueNotifyingHost (0.0f);
        // The label follows the control through the message loop, so the test waits for it to
        // leave the default text.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return reverb.decayLabel.getText() != "2.05S"; }));
        if (type == FxTypes::plate)
        {
            EXPECT_EQ (reverb.decayLabel.getText(), "0.50S");
        }
        // For both types the label must equal the page's own decayText for the control's value, so
        // the hall needs no fixed figure.
        EXPECT_EQ (reverb.decayLabel.getText(), reverb.decayText (0.0f));

        // Modulation moves the sound, not the control: the label stays.
        auto& decay = *controls().ctrl[0];
        decay.ensureModulationBufferSize (64);
        decay.modulationBuffer.clear();
        // Fills all 64 modulation samples with 0.8 and marks the control always modulated.
        // timerCallback is then called directly rather than waiting for the timer.
        juce::FloatVectorOperations::fill (decay.modulationBuffer.getWritePointer (0), 0.8f, 64);
        decay.alwaysModulated = true;
        const auto shown = reverb.decayLabel.getText();
        reverb.timerCallback();
        EXPECT_EQ (reverb.decayLabel.getText(), shown);
        // Restored so the next reverb type starts unmodulated.
        decay.alwaysModulated = false;
    }
}
