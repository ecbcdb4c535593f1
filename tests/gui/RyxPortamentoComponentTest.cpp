/*
 * Tests the portamento panel. The glide-time knob shows whole milliseconds below one second and
 * seconds with two decimals from one second up. Glide changes are not undoable, while bend-range
 * changes are. The pitch-wheel attachment springs back to the MIDI centre when a drag ends, within
 * the same gesture, but the mod wheel stays where it was left. Wheel positions from incoming MIDI
 * are left by the audio block in atomics and reach the on-screen wheels on the message thread,
 * without editing the wheel parameters.
 */
#include "gui/RyxPortamentoComponent.h"
#include "EditorFixture.h"

using RyxPortamentoComponentTest = EditorFixture;

TEST_F (RyxPortamentoComponentTest, GlideTimeTexts)
{
    RyxPortamentoComponent panel (*processor);
    // clang-format off
    const std::pair<double, const char*> cases[] = {
        { 0.0, "0 ms" }, { 250.0, "250 ms" }, { 250.4, "250 ms" }, { 999.0, "999 ms" }, { 999.4, "999 ms" },
        { 1000.0, "1.00 s" }, { 1500.0, "1.50 s" }, { 10000.0, "10.00 s" },
    };
    // clang-format on
    for (const auto& [ms, text] : cases)
        EXPECT_EQ (panel.portamentoKnob->getTextFromValue (ms), text) << ms;
}

TEST_F (RyxPortamentoComponentTest, TheGlideTimeIsNoUndoStepTheBendRangeIs)
{
    RyxPortamentoComponent panel (*processor);
    auto& glide = *panel.portamentoKnob;
    EXPECT_EQ (glide.undoManager, nullptr);
    EXPECT_DOUBLE_EQ (glide.getInterval(), 1.0);
    EXPECT_FALSE (glide.isTextBoxEditable());

    // The glide knob moves in steps of 1, so a tolerance of 0.5 is used when comparing the stored
    // plain value with 420.
    glide.startedDragging();
    glide.setValue (420.0, juce::sendNotificationSync);
    glide.stoppedDragging();
    EXPECT_NEAR (processor->portamento->getPlainValue(), 420.0f, 0.5f);
    EXPECT_FALSE (processor->undoManager.canUndo());

    auto& bend = *panel.bendRangeKnob;
    // The bend value is recorded first. After one undo, the bend range is back and the glide time
    // still reads 420, so the undo touched only the bend range.
    const auto before = processor->bendRange->getValue();
    bend.startedDragging();
    bend.setValue (bend.getMaximum(), juce::sendNotificationSync);
    bend.stoppedDragging();
    ASSERT_TRUE (processor->undoManager.canUndo());
    processor->undoManager.undo();
    EXPECT_FLOAT_EQ (processor->bendRange->getValue(), before);
    EXPECT_NEAR (processor->portamento->getPlainValue(), 420.0f, 0.5f);
}

TEST_F (RyxPortamentoComponentTest, ThePitchWheelReturnsOnReleaseInOneGesture)
{
    RyxPortamentoComponent panel (*processor);
    auto& attachment = *panel.pitchWheelAttachment;
    ASSERT_TRUE (attachment.returnToValueOnDragEnd);
    EXPECT_FALSE (panel.modWheelAttachment->returnToValueOnDragEnd);

    // The attachment's drag callbacks are called directly to make one gesture. During the drag the
    // wheel's plain value follows the slider to 80, and ending the drag snaps it back.
    attachment.sliderDragStarted (panel.pitchWheel.get());
    panel.pitchWheel->setValue (80.0, juce::sendNotificationSync);
    EXPECT_NEAR (processor->pitchWheel->getPlainValue(), 80.0f, 0.01f);
    attachment.sliderDragEnded (panel.pitchWheel.get());
    EXPECT_FLOAT_EQ (processor->pitchWheel->getValue(), 0.5f); // the MIDI wheel's centre

    // The mod wheel's attachment does not return to a value on drag end, so 100 remains after the
    // gesture.
    panel.modWheelAttachment->sliderDragStarted (panel.modWheel.get());
    panel.modWheel->setValue (100.0, juce::sendNotificationSync);
    panel.modWheelAttachment->sliderDragEnded (panel.modWheel.get());
    EXPECT_NEAR (processor->modWheel->getPlainValue(), 100.0f, 0.01f);
}

TEST_F (RyxPortamentoComponentTest, TheWheelsFollowTheMidiWheelsThroughTheMessageThread)
{
    // The processor is prepared first, since processBlock needs a sample rate and block size.
    processor->prepareToPlay (48000.0, 256);
    RyxPortamentoComponent panel (*processor);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // CC 1 at 127 and the pitch wheel at its top value 16383 are sent on channel 1, at samples 0
    // and 8 of one block.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 8);
    processor->processBlock (buffer, midi);

    // The block only leaves the positions in atomics; the values change on the message thread.
    EXPECT_DOUBLE_EQ ((double) processor->modWheelValue.getValue(), 0.0);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return panel.modWheel->getValue() == 127.0; }));
    // A full pitch bend shows as 100 on the wheel slider, while the stored wheel position reaches
    // 1.0.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return panel.pitchWheel->getValue() == 100.0; }));
    EXPECT_DOUBLE_EQ ((double) processor->pitchWheelValue.getValue(), 1.0);
    // Moving the on-screen wheels is no edit of their parameters.
    EXPECT_FLOAT_EQ (processor->modWheel->getValue(), 0.0f);
    EXPECT_FALSE (processor->undoManager.canUndo());
}
