/*
 * Checks that widgets following host automation do no heap allocation on the thread that changes
 * parameters. A combo box, slider, button and MIDI attachment are bound to four parameters.
 * Another thread then sets all four 200 times inside an AllocationCounter scope, and the count
 * must be zero. Afterwards the message loop must still deliver the final values to the widgets.
 */
#include "WidgetFixture.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamComboBox.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/RyxMidiParameterAttachment.h"
#include "gui/widgets/StripImageToggle.h"
#include "support/AllocationCounter.h"

#include <thread>

using WidgetAllocation = WidgetFixture;

// Host automation runs on the audio thread: widgets following it must not allocate or post there.
TEST_F (WidgetAllocation, AutomationOfBoundParametersAllocatesNothingOnTheAudioThread)
{
    // Kept as a raw pointer so the test can read the selected item later.
    auto* box = new juce::ComboBox();
    box->addItemList ({"Sine", "Saw", "Square", "Noise", "Pulse"}, 1);
    ParamComboBox combo ("choiceCombo", box, choice, &undo);
    ParamSlider slider (processor.cutoff, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, &undo);
    ParamButton button ("toggleButton", new StripImageToggle(), processor.toggle, &undo, false);
    juce::Slider wheel;
    RyxMidiParameterAttachment attachment (wheel, *processor.unit, juce::Value (0.0), &undo);
    // Setup updates are settled before the counting thread starts.
    runMessageLoopFor (30);

    // -1 tells apart a thread that never got to report.
    int allocations = -1;
    std::thread audio ([&] {
        AllocationCounter::reset();
        {
            const AllocationCounter::Scope counting;
            for (int block = 0; block < 200; ++block)
            {
                // x cycles from 0 to 1 in 50 steps. The last block (199) has 199 % 50 = 49, so x =
                // 1, which puts the choice at index 4 and the wheel at 1.0.
                const float x = (float) (block % 50) / 49.0f;
                choice->setValue (x);
                processor.cutoff->setValue (x);
                processor.toggle->setValue (x);
                processor.unit->setValue (x);
            }
        }
        // Read after the scope closes, so only the parameter writes are counted.
        allocations = AllocationCounter::count();
    });
    audio.join();
    EXPECT_EQ (allocations, 0);

    // The message thread still catches up with the last values.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return box->getSelectedItemIndex() == 4; }));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return wheel.getValue() == 1.0; }));
}
