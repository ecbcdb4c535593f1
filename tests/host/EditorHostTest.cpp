/*
 * Opens the plug-in's editor in a new window twenty times, each round waiting until it is laid out
 * at 1104 x 696, then destroying the window and checking that no editor stays active. Between
 * rounds, moveParametersAndRender moves every 37th parameter and renders one block with a note, so
 * each sample must be finite. At the end, the desktop must hold as many components as before the
 * loop.
 */
#include "EditorHostFixture.h"

#include <cmath>

namespace
{
class EditorHostTest : public EditorHostFixture
{
protected:
    void moveParametersAndRender (int round)
    {
        const auto& parameters = plugin->getParameters();
        // Values are 0.13 * (i + round) wrapped into [0, 1). For example, i = 37 and round = 2
        // give 5.07, so 0.07.
        for (int i = 0; i < parameters.size(); i += 37)
            parameters[i]->setValueNotifyingHost (std::fmod (0.13f * (float) (i + round), 1.0f));

        // At least two channels, even when the plug-in reports fewer outputs.
        juce::AudioBuffer<float> buffer (juce::jmax (2, plugin->getTotalNumOutputChannels()), blockSize);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + round % 12, 0.8f), 0);
        plugin->processBlock (buffer, midi);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int s = 0; s < buffer.getNumSamples(); ++s)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, s)));
    }
};
} // namespace

TEST_F (EditorHostTest, TheEditorOpensInAWindowAndClosesTwentyTimes)
{
    ASSERT_TRUE (plugin->hasEditor());
    auto& desktop = juce::Desktop::getInstance();
    const int windowsBefore = desktop.getNumComponents();

    for (int round = 0; round < 20; ++round)
    {
        {
            // The enclosing scope destroys this window, and the editor it owns, before the
            // active-editor check.
            juce::DocumentWindow hostWindow ("RYX 2", juce::Colours::black, 0);
            auto* editor = plugin->createEditorIfNeeded();
            ASSERT_NE (editor, nullptr);
            hostWindow.setContentOwned (editor, true);
            hostWindow.setVisible (true);
            EXPECT_TRUE (runMessageLoopUntil ([&] {
                return editor->getWidth() == 1104 && editor->getHeight() == 696;
            })) << "round "
                << round << ": " << editor->getWidth() << " x " << editor->getHeight();
            runMessageLoopFor (20);
        }
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        moveParametersAndRender (round);
    }

    // Lets queued window teardown finish before the components are counted.
    runMessageLoopFor (50);
    EXPECT_EQ (desktop.getNumComponents(), windowsBefore);
}
