/*
 * Tests the oscillator mixer: six strips of gain and pan sliders, buttons and stereo meter pairs,
 * all bound to processor parameters and meters. The background image is the first child, so it is
 * painted beneath every control. None of the mixer's sliders or buttons records undo steps. When
 * no skin picture is loaded, the panel is filled with a fixed colour.
 */
#include "gui/RyxOscMixerComponent.h"
#include "EditorFixture.h"
#include "support/ComponentSnapshot.h"

using RyxOscMixerComponentTest = EditorFixture;

TEST_F (RyxOscMixerComponentTest, SixStripsOfNamedControlsWithoutUndo)
{
    RyxOscMixerComponent mixer (*processor);
    EXPECT_EQ (mixer.getNumChildComponents(), 37);
    EXPECT_EQ (mixer.getChildComponent (0), &mixer.backgroundImage);
    EXPECT_EQ (mixer.getBounds().getWidth(), 100);
    EXPECT_TRUE (mixer.isOpaque());

    // There are two sliders per strip, gain then pan, with strips ordered from wavetable 3 down to
    // sampler 1. So index 0 is wavetable 3's gain, index 3 is wavetable 2's pan and index 11 is
    // sampler 1's pan.
    EXPECT_EQ (mixer.sliders[0]->getName(), "wavetableGain3");
    EXPECT_EQ (mixer.sliders[11]->getName(), "samplerPan1");
    EXPECT_EQ (mixer.sliders[11]->parameter, processor->samplerParameters[0].pan);
    EXPECT_EQ (mixer.sliders[0]->parameter, processor->oscParameters[2].oscGain);
    EXPECT_EQ (mixer.sliders[3]->getName(), "wavetablePan2");
    EXPECT_EQ (&mixer.sliders[3]->getLookAndFeel(), &mixer.panLookAndFeel);
    EXPECT_EQ (mixer.buttons[11]->getName(), "samplerMute1");
    EXPECT_EQ (mixer.buttons[11]->parameter, processor->samplerParameters[0].mute);

    // Sampler strip 1 meters oscillator slot 3, wavetable strip 3 slot 2.
    EXPECT_EQ (mixer.meterPairs[5]->left->getName(), "samplerMeter1Left");
    // Slot s reads meters 2s and 2s+1, so slot 3 gives meters 6 and 7 and slot 2's right meter is
    // 5.
    EXPECT_EQ (&mixer.meterPairs[5]->left->source, &processor->oscillatorMeters[6]);
    EXPECT_EQ (&mixer.meterPairs[5]->right->source, &processor->oscillatorMeters[7]);
    EXPECT_EQ (&mixer.meterPairs[0]->right->source, &processor->oscillatorMeters[5]);

    for (auto* slider : mixer.sliders)
        EXPECT_EQ (slider->undoManager, nullptr);
    for (auto* button : mixer.buttons)
        EXPECT_EQ (button->undoManager, nullptr);
    // A full drag gesture moving the slider to its maximum still leaves nothing to undo.
    mixer.sliders[0]->startedDragging();
    mixer.sliders[0]->setValue (mixer.sliders[0]->getMaximum(), juce::sendNotificationSync);
    mixer.sliders[0]->stoppedDragging();
    EXPECT_FALSE (processor->undoManager.canUndo());
}

TEST_F (RyxOscMixerComponentTest, WithoutASkinPictureThePanelIsStillCovered)
{
    RyxOscMixerComponent mixer (*processor);
    mixer.setSize (120, 80);
    // The snapshot is rendered over red, so any pixel the panel leaves uncovered would read red
    // instead of the fallback fill.
    const auto image = ComponentSnapshot::render (mixer, juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (60, 40), juce::Colour (RyxOscMixerComponent::fallbackFill));
    EXPECT_EQ (mixer.backgroundImage.getBounds(), mixer.getLocalBounds());
}
