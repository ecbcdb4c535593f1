/*
 * Tests the arp page's small widgets by painting them into images and reading their pixels. The
 * widgets covered are the step markers, the percentage and BPM sliders, the copy button's blink,
 * and the look-and-feel's fonts and label drawing. paintOf turns a component into an image.
 * filledRun reduces one pixel row to the span of non-transparent pixels, and most expectations
 * compare against that span.
 */
#include "gui/arp/ArpBpmSlider.h"
#include "gui/arp/ArpLookAndFeel.h"
#include "gui/arp/ArpPageFixture.h"
#include "gui/arp/ArpStepMarkers.h"
#include "gui/arp/CopyButton.h"
#include "gui/widgets/PercentageSlider.h"

using namespace ArpPage;

namespace
{
/** Paints c into an image of its size. */
juce::Image paintOf (juce::Component& c)
{
    // The image is cleared to transparent, so only what the component draws has alpha above 0,
    // which filledRun depends on.
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
    return image;
}

/** The first and one-past-last x of the filled pixels on row y; {0, 0} when none. */
juce::Range<int> filledRun (const juce::Image& image, int y)
{
    // -1 means nothing has been found yet. first is set once, while last moves to every filled
    // pixel, so gaps inside the row count as filled: pixels at x 3 and 5 give the range 3 to 6.
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, y).getAlpha() > 0)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}

// Counts state changes as well as clicks, so a count of 0 after the blink shows that toggling sent
// neither to listeners.
struct ClickCount : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++count; }
    void buttonStateChanged (juce::Button*) override { ++count; }
    int count = 0;
};
} // namespace

TEST (ArpMarkers, DrawTheirCellsRowsAndLengths)
{
    CurrentStepComponent current;
    current.setSize (700, 20);
    current.blockTransparency = 1.0f;
    // clang-format off
    const std::pair<int, juce::Range<int>> steps[] = { { -1, {} }, { 16, {} }, { 3, { 126, 167 } } };
    // clang-format on
    for (const auto& [step, run] : steps)
    {
        // Steps -1 and 16 expect an empty row, and only step 3 expects a filled run.
        current.step = step;
        EXPECT_EQ (filledRun (paintOf (current), 10), run) << step;
    }

    StepArpSequenceLengthIndicator indicator;
    indicator.setSize (100, 4);
    // The expected widths are length/16 of the 100 pixels, capped at the full width: 8 gives 50,
    // and 20 gives 100 rather than 125.
    for (const auto& [length, width] : {std::pair{0, 0}, {8, 50}, {20, 100}})
    {
        indicator.length = length;
        EXPECT_EQ (filledRun (paintOf (indicator), 2).getLength(), width) << length;
    }

    ActiveNoteComponent held;
    held.blockTransparency = 1.0f;
    held.setSize (10, 100);
    EXPECT_EQ (held.rowHeight, 16);
    // With two 16-pixel rows stacked from the top, y 20 lies in the second row and y 70 lies below
    // both. fromBottom mirrors this, putting y 70 in the second row up from 100.
    held.activeCount = 2;
    const auto top = paintOf (held);
    EXPECT_GT (top.getPixelAt (5, 20).getAlpha(), 0);
    EXPECT_EQ (top.getPixelAt (5, 70).getAlpha(), 0);
    held.fromBottom = true;
    const auto bottom = paintOf (held);
    EXPECT_EQ (bottom.getPixelAt (5, 20).getAlpha(), 0);
    EXPECT_GT (bottom.getPixelAt (5, 70).getAlpha(), 0);
}

TEST (ArpWidgets, PercentagesTempoSnapAndCopyBlink)
{
    PercentageSlider send (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    send.setTextValueSuffix ("%");
    EXPECT_EQ (send.getTextFromValue (0.5), "50.00 %");
    // Compared exactly, so the expected value carries the conversion's rounding instead of 0.5.
    EXPECT_EQ (send.getValueFromText ("50"), 0.4999999888241291);

    Sequencer s;
    ArpBpmSlider bpm (s.arp.bpmParameter, juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow,
                      nullptr);
    // clang-format off
    const std::pair<double, double> snaps[] = { { 120.5, 120.0 }, { 121.5, 122.0 }, { 119.7, 120.0 } };
    // clang-format on
    for (const auto& [attempt, snapped] : snaps)
    {
        // Snapping applies only while dragging. With notDragging the attempted value passes
        // through unchanged.
        EXPECT_EQ (bpm.snapValue (attempt, juce::Slider::absoluteDrag), snapped);
        EXPECT_EQ (bpm.snapValue (attempt, juce::Slider::notDragging), attempt);
    }

    CopyButton copy (2);
    ClickCount listener;
    copy.addListener (&listener);
    // The timer callback is called directly instead of waiting: the first call turns the toggle on
    // and the second turns it off.
    copy.startTimer (copy.flashIntervalMs);
    copy.timerCallback();
    EXPECT_TRUE (copy.getToggleState());
    copy.timerCallback();
    EXPECT_FALSE (copy.getToggleState());
    // The blink changes the toggle state without notifying listeners.
    EXPECT_EQ (listener.count, 0);
    copy.removeListener (&listener);
}

TEST (ArpLook, NumberFontsFollowTheScaleAndTextIsCentredOrTurned)
{
    ArpLookAndFeel look;
    juce::Slider slider;
    EXPECT_FLOAT_EQ (look.getNumberFont (slider).getHeight(), 14.0f);
    look.scale = 2.0f;
    EXPECT_FLOAT_EQ (look.getNumberFont (slider).getHeight(), 28.0f);
    look.scale = 0.001f;
    // At scale 0.001 the height would be 0.014, but it is held at 0.1.
    EXPECT_FLOAT_EQ (look.getNumberFont (slider).getHeight(), 0.1f);
    look.scale = 1.0f;
    juce::Label plain;
    plain.setSize (40, 10);
    // A plain label's font height equals the label's 10-pixel height.
    EXPECT_FLOAT_EQ (look.getLabelFont (plain).getHeight(), 10.0f);

    // (60 - 31.2) / 2 = 14.4, truncated to 14, so the text is centred horizontally.
    EXPECT_EQ (NumberSliderLookAndFeel::getHorizontalTextArea (60, 20, 31.2f).getX(), 14);

    // A disabled slider (here: inside a disabled parent) draws its value in dark grey.
    juce::Component parent;
    juce::Slider number (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow);
    number.setRange (0.0, 100.0, 1.0);
    number.setLookAndFeel (&look);
    number.getProperties().set ("textColourId", juce::Label::textColourId);
    parent.addAndMakeVisible (number);
    number.setBounds (0, 0, 60, 20);
    parent.setEnabled (false);
    // A TextBoxBelow slider's value box is expected to be its first child, a Label.
    auto* label = dynamic_cast<juce::Label*> (number.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    juce::Image image (juce::Image::ARGB, 60, 20, true);
    {
        juce::Graphics g (image);
        look.drawLabel (g, *label);
    }
    juce::Colour seen;
    // Scans columns until the first fully opaque pixel and takes its colour.
    for (int x = 0; x < 60 && seen.isTransparent(); ++x)
        for (int y = 0; y < 20; ++y)
            if (image.getPixelAt (x, y).getAlpha() == 255)
                seen = image.getPixelAt (x, y);
    EXPECT_EQ (seen.getARGB(), 0xff3c3c3cu);

    // A slider taller than wide turns its text to read upwards.
    number.setBounds (0, 0, 20, 60);
    parent.setEnabled (true);
    juce::Image tall (juce::Image::ARGB, 20, 60, true);
    {
        juce::Graphics g (tall);
        look.drawLabel (g, *label);
    }
    // Turned text crosses the middle row of the 60-pixel height but leaves the row near the top
    // empty.
    EXPECT_GT (filledRun (tall, 30).getLength(), 0);
    EXPECT_EQ (filledRun (tall, 2).getLength(), 0);
    // Detaches the look so the slider keeps no pointer to it.
    number.setLookAndFeel (nullptr);
}
