/*
 * Tests RyxMidiParameterAttachment, which ties a slider to a FloatParameter and to a separate
 * juce::Value. Slider moves become undoable parameter changes, with the drag-end return merged
 * into the last step. Changes to the outside Value move only the slider. Parameter changes made on
 * another thread reach the slider later on the message thread, silently, and only the latest one
 * is applied. The tests also check that a pending update is dropped when the attachment is
 * destroyed, and that without an undo manager writes go straight to the parameter.
 */
#include "gui/widgets/RyxMidiParameterAttachment.h"
#include "WidgetFixture.h"

#include <thread>

using Attachment = WidgetFixture;

namespace
{
// Undoes until the history is empty and returns the number of steps, leaving the parameter at its
// oldest recorded state.
int undoSteps (juce::UndoManager& undo)
{
    int n = 0;
    while (undo.canUndo())
    {
        undo.undo();
        ++n;
    }
    return n;
}
} // namespace

TEST_F (Attachment, EachSliderStepIsAnUndoStepAndTheReturnJoinsTheLast)
{
    processor.addParameter (new FloatParameter ("wheel", "Pitch Wheel", "%", -100.0f, 100.0f, 0.0f));
    // The parameter just added is the last one, and its -100 to 100 range becomes the slider's
    // range.
    auto* wheel = static_cast<FloatParameter*> (processor.getParameters().getLast());
    juce::Slider slider;
    juce::Value hardware (0.5);
    RyxMidiParameterAttachment attachment (slider, *wheel, hardware, &undo);
    attachment.returnToValueOnDragEnd = true;
    EXPECT_DOUBLE_EQ (slider.getMinimum(), -100.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 100.0);

    attachment.sliderDragStarted (&slider);
    for (double v : {20.0, 40.0, 60.0})
        slider.setValue (v, juce::sendNotificationSync);
    attachment.sliderDragEnded (&slider);
    // The hardware value 0.5 is normalised: it is plain 0 on the -100 to 100 range, so the slider
    // reads 0.
    EXPECT_FLOAT_EQ (wheel->getValue(), 0.5f); // back at the hardware wheel's position
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0);
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);

    undo.undo(); // the return and the last step together
    // Plain 40 normalises to (40 + 100) / 200 = 0.7.
    EXPECT_FLOAT_EQ (wheel->getValue(), 0.7f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 40.0);
    // The steps are 20, then 40, then 60 merged with the return. That makes three in all: the one
    // just undone plus the two counted here.
    EXPECT_EQ (1 + undoSteps (undo), 3);
}

TEST_F (Attachment, AnOutsideValueMovesOnlyTheSlider)
{
    juce::Slider slider;
    juce::Value modWheel (0.0);
    RyxMidiParameterAttachment attachment (slider, *processor.cutoff, modWheel, &undo);
    // The slider's first value reaches the attachment later and is written back once.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return undo.canUndo(); }));
    undo.clearUndoHistory();
    const int changes = host.changes;

    modWheel = 1.0;
    EXPECT_TRUE (runMessageLoopUntil ([&] { return slider.getValue() == 20000.0; }));
    // The slider shows the cutoff maximum, but the parameter keeps its plain value of about 500,
    // and neither the host nor the undo history hears of it.
    EXPECT_NEAR (processor.cutoff->getPlainValue(), 500.0f, 0.01f);
    EXPECT_EQ (host.changes, changes);
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (Attachment, AudioThreadChangesCollapseToTheLatest)
{
    juce::Slider slider;
    RyxMidiParameterAttachment attachment (slider, *processor.unit, juce::Value (0.0), &undo);
    // Lets the attachment's initial update settle before the listener starts counting.
    runMessageLoopFor (20);
    int sliderMoves = 0;
    struct Counter : juce::Slider::Listener
    {
        explicit Counter (int& n) : count (n) {}
        void sliderValueChanged (juce::Slider*) override { ++count; }
        int& count;
    } counter (sliderMoves);
    slider.addListener (&counter);

    std::thread automation ([&] {
        for (int i = 1; i <= 100; ++i)
            processor.unit->setValue ((float) i / 200.0f);
    });
    automation.join();
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0); // untouched off the message thread
    // After 100 writes the only value that arrives is the last one, 100 / 200 = 0.5.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return slider.getValue() == (double) (100.0f / 200.0f); }));
    EXPECT_FALSE (undo.canUndo());
    EXPECT_EQ (sliderMoves, 0); // moved without notification
    slider.removeListener (&counter);
}

TEST_F (Attachment, DestroyedWithAnUpdatePendingLeavesTheSliderAlone)
{
    juce::Slider slider;
    auto attachment =
        std::make_unique<RyxMidiParameterAttachment> (slider, *processor.unit, juce::Value (0.0), nullptr);
    runMessageLoopFor (20);
    std::thread ([&] { processor.unit->setValue (0.8f); }).join();
    // Destroyed while the value from the other thread is still pending. The long loop afterwards
    // shows that the update never reaches the slider.
    attachment.reset();
    runMessageLoopFor (80);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0);
}

TEST_F (Attachment, WithoutAnUndoManagerMovesGoStraightToTheParameter)
{
    juce::Slider slider;
    RyxMidiParameterAttachment attachment (slider, *processor.unit, juce::Value (0.0), nullptr);
    runMessageLoopFor (20);
    slider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.unit->getValue(), 0.25f);
    // One direct write gives exactly one host change and no undo step.
    EXPECT_EQ (host.changes, 1);
    EXPECT_FALSE (undo.canUndo());
}
