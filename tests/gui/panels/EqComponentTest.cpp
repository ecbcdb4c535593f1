/*
 * Tests the editor's equaliser page on a prepared chain's master equaliser: its layout, the ranges
 * and texts of its number boxes, and how edits to the boxes reach the parameters and the undo
 * manager. The graph chooses which band's boxes are visible, and a timer brings the boxes to the
 * parameter values while the panel is on screen. Most tests call timerCallback themselves instead
 * of running the loop, so a tick happens at a known point. Parameters are set here through plain
 * values, so they make no undo steps, and only edits made through the boxes are recorded.
 */
#include "gui/panels/EqComponent.h"
#include "fx/ChainTestSupport.h"
#include "support/MessageLoop.h"

namespace
{
using Column = OneFilterControlComp::Column;

/** The editor's equaliser page on a prepared chain's equaliser, at the Default skin's page size,
    its boxes brought to the parameters once. */
class EqComponentTest : public ChainFixture
{
protected:
    // The panel gets the same undo manager as the band parameters, so edits from the boxes and the
    // parameters' own records end up in one history.
    EqComponentTest() : panel (chain.masterEq, &undo)
    {
        // Without this the band parameters record no undo steps, and the undo checks below would
        // find nothing.
        chain.masterEq.bandParameters.undoManager = &undo;
        panel.setSize (352, 220);
        // One tick by hand brings every box to the current parameter values before any test reads
        // them.
        panel.timerCallback();
    }

    // The undo manager is a member here and is destroyed before the chain in the base, so the
    // pointer is cleared to keep the chain from holding it after that.
    ~EqComponentTest() override { chain.masterEq.bandParameters.undoManager = nullptr; }

    FloatParameterMod& parameter (int band, Column column)
    {
        const auto& p = chain.masterEq.bandParameters;
        const auto b = (size_t) band;
        // Any column other than frequency or gain selects the Q array.
        return *(column == OneFilterControlComp::frequencyColumn ? p.frequency[b]
                 : column == OneFilterControlComp::gainColumn    ? p.gain[b]
                                                                 : p.q[b]);
    }

    void setPlain (int band, Column column, float value)
    {
        auto& p = parameter (band, column);
        // Plain values are converted to the 0 to 1 range first; 3000 Hz, for example, goes in as
        // its normalised position.
        p.setValue (p.convertTo0to1 (value));
    }

    EqNumberBox& box (int band, Column column)
    {
        // Each band's boxes are indexed by column, in the same order as the captions.
        return panel.bandControls[(size_t) band].boxes[(size_t) column];
    }

    juce::UndoManager undo;
    EqComponent panel;
};

/** Counts a parameter's host gestures. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    // A starting gesture adds one to begins and an ending one adds one to ends.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
    int begins = 0, ends = 0;
};
} // namespace

TEST_F (EqComponentTest, LaysOutTheGraphAboveTheBandBoxesWithTheirCaptionsAndRanges)
{
    EXPECT_EQ (panel.graph.getBounds(), juce::Rectangle<int> (0, 0, 352, 156));
    auto& band = panel.bandControls[0];
    // Band controls sit below the 156-pixel graph, 14 pixels in from the left.
    EXPECT_EQ (band.getBounds(), juce::Rectangle<int> (14, 156, 338, 64));
    // Columns 78 wide at 0, 117 and 240; captions at 10, boxes at 30.
    EXPECT_EQ (band.captions[0].getBounds(), juce::Rectangle<int> (0, 10, 78, 15));
    EXPECT_EQ (band.boxes[1].getBounds(), juce::Rectangle<int> (117, 30, 78, 25));
    EXPECT_EQ (band.boxes[2].getBounds(), juce::Rectangle<int> (240, 30, 78, 25));
    // Arrows 13 wide either side of the number, which starts a tenth of the height down.
    EXPECT_EQ (band.boxes[0].slider.getBounds(), juce::Rectangle<int> (13, 2, 52, 22));
    EXPECT_EQ (band.boxes[0].rightArrow.getBounds(), juce::Rectangle<int> (65, 0, 13, 25));

    // clang-format off
    const struct { Column column; const char* caption; double low, high, step; float shownValue; const char* text; } cases[] = {
        { OneFilterControlComp::frequencyColumn, "FREQ",     20.0,  20000.0, 1.0,   1234.4f, "1234 Hz" },
        { OneFilterControlComp::gainColumn,      "GAIN",     -15.0, 15.0,    0.1,   -3.04f,  "-3.0 dB" },
        { OneFilterControlComp::qColumn,         "Q-FACTOR", 0.5,   25.0,    0.001, 0.7071f, "0.707"   },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        auto& slider = box (2, c.column).slider;
        EXPECT_EQ (panel.bandControls[2].captions[(size_t) c.column].getText(), c.caption);
        EXPECT_EQ (slider.getMinimum(), c.low) << c.caption;
        EXPECT_EQ (slider.getMaximum(), c.high) << c.caption;
        EXPECT_EQ (slider.getInterval(), c.step) << c.caption;
        // Each value is written to band 2 and picked up by a tick before its text is read.
        setPlain (2, c.column, c.shownValue);
        panel.timerCallback();
        // The texts round to the box's display precision: 1234.4 Hz reads "1234 Hz" and -3.04 dB
        // reads "-3.0 dB".
        EXPECT_EQ (slider.getTextFromValue (slider.getValue()), c.text) << c.caption;
    }
    // Halfway along the frequency box is about 500 Hz, not 10010, the linear middle of 20 to
    // 20000, so the range is skewed toward low frequencies.
    EXPECT_NEAR (box (0, OneFilterControlComp::frequencyColumn).slider.proportionOfLengthToValue (0.5), 500.0,
                 1.0);
}

TEST_F (EqComponentTest, ABoxEditWritesOnlyItsOwnParameterAtOnceAsOneUndoStep)
{
    // A band the graph took beyond the boxes' ranges shows limited ...
    setPlain (1, OneFilterControlComp::frequencyColumn, 22000.0f);
    // A Q of 0.2 is below the box's lowest value of 0.5.
    setPlain (1, OneFilterControlComp::qColumn, 0.2f);
    panel.timerCallback();
    // The boxes show the nearest end of their ranges, 20000 and 0.5, while the parameters keep
    // 22000 and 0.2.
    EXPECT_EQ (box (1, OneFilterControlComp::frequencyColumn).slider.getValue(), 20000.0);
    EXPECT_EQ (box (1, OneFilterControlComp::qColumn).slider.getValue(), 0.5);

    // ... and an arrow click on its gain writes the gain alone, before the next timer tick.
    GestureCounter gestures;
    auto& gain = parameter (1, OneFilterControlComp::gainColumn);
    static_cast<juce::AudioProcessorParameter&> (gain).addListener (&gestures);
    auto& gainBox = box (1, OneFilterControlComp::gainColumn);
    // A right-arrow click adds one step of 0.1 to a gain of 0.
    gainBox.buttonClicked (&gainBox.rightArrow);
    // The tick comes straight after the click; if the parameter had not been written yet, the tick
    // would set the box back.
    panel.timerCallback(); // no turn of the message loop between: the tick must not undo the edit
    EXPECT_NEAR (gain.getPlainValue(), 0.1f, 1.0e-4f);
    EXPECT_NEAR (box (1, OneFilterControlComp::gainColumn).slider.getValue(), 0.1, 1.0e-9);
    // The limited frequency and Q shown in the band's other boxes are not written back.
    EXPECT_NEAR (parameter (1, OneFilterControlComp::frequencyColumn).getPlainValue(), 22000.0f, 0.5f);
    EXPECT_NEAR (parameter (1, OneFilterControlComp::qColumn).getPlainValue(), 0.2f, 1.0e-4f);
    EXPECT_EQ (gestures.begins, 1);
    // A single click makes exactly one begin and one end gesture.
    EXPECT_EQ (gestures.ends, 1);
    static_cast<juce::AudioProcessorParameter&> (gain).removeListener (&gestures);
    ASSERT_TRUE (undo.undo());
    EXPECT_NEAR (gain.getPlainValue(), 0.0f, 1.0e-4f);
    // The plain values set earlier made no steps, so undoing the click empties the history.
    EXPECT_FALSE (undo.canUndo());

    // A drag on a box is one step and one gesture pair, however many values it passes.
    auto& bandTwo = panel.bandControls[2];
    auto& qBox = bandTwo.box (OneFilterControlComp::qColumn);
    auto& q = parameter (2, OneFilterControlComp::qColumn);
    const float q0 = q.getPlainValue();
    GestureCounter qGestures;
    static_cast<juce::AudioProcessorParameter&> (q).addListener (&qGestures);
    // The drag is started and ended by hand around three value changes sent synchronously.
    bandTwo.sliderDragStarted (&qBox);
    for (double v : {1.0, 2.0, 3.0})
        qBox.setValue (v, juce::sendNotificationSync);
    bandTwo.sliderDragEnded (&qBox);
    static_cast<juce::AudioProcessorParameter&> (q).removeListener (&qGestures);
    // The parameter ends on the last value the drag passed, 3.
    EXPECT_NEAR (q.getPlainValue(), 3.0f, 1.0e-3f);
    EXPECT_EQ (qGestures.begins, 1);
    EXPECT_EQ (qGestures.ends, 1);
    ASSERT_TRUE (undo.undo());
    // One undo goes back past all three values to the Q from before the drag.
    EXPECT_NEAR (q.getPlainValue(), q0, 1.0e-4f);

    // A typed value is written the same way; the edited band's boxes come to the front.
    box (3, OneFilterControlComp::qColumn).slider.setValue (4.5, juce::sendNotificationSync);
    // The slider's own change writes the parameter at once, with no tick needed.
    EXPECT_NEAR (parameter (3, OneFilterControlComp::qColumn).getPlainValue(), 4.5f, 1.0e-3f);
    // Editing band 3 brings its boxes forward and hides band 0's, which were shown before.
    EXPECT_TRUE (panel.bandControls[3].isVisible());
    EXPECT_FALSE (panel.bandControls[0].isVisible());
}

TEST_F (EqComponentTest, AnArrowAtTheEndOfItsRangeWritesNothing)
{
    // Gain at its top, 15 dB, and frequency at its bottom, 20 Hz.
    setPlain (0, OneFilterControlComp::gainColumn, 15.0f);
    setPlain (0, OneFilterControlComp::frequencyColumn, 20.0f);
    panel.timerCallback();
    auto& gainBox = box (0, OneFilterControlComp::gainColumn);
    auto& frequencyBox = box (0, OneFilterControlComp::frequencyColumn);
    // Arrows pointing past the ends: right on the gain and left on the frequency.
    gainBox.buttonClicked (&gainBox.rightArrow);
    frequencyBox.buttonClicked (&frequencyBox.leftArrow);
    // No step was recorded, so neither arrow wrote its parameter.
    EXPECT_FALSE (undo.canUndo());
    EXPECT_EQ (box (0, OneFilterControlComp::gainColumn).slider.getValue(), 15.0);
}

TEST_F (EqComponentTest, BandColoursComeFromTheSkinAndTheGraphKeepsItsOwnUntilThen)
{
    const juce::Colour whitesmoke (0xfff5f5f5);
    for (auto& band : panel.bandControls)
    {
        // Before any skin is applied, captions, box highlights and graph bands all use whitesmoke.
        EXPECT_EQ (band.captions[1].findColour (juce::Label::textColourId), whitesmoke);
        EXPECT_EQ (band.boxes[1].slider.findColour (juce::Slider::textBoxHighlightColourId), whitesmoke);
    }
    for (auto colour : panel.graph.bandColours)
        EXPECT_EQ (colour, whitesmoke);
    // The grid is white at alpha 0x1a.
    EXPECT_EQ (panel.graph.gridColour, juce::Colour (0x1affffff));

    // What the editor does with a skin: the colours into the look, then a look change.
    const juce::Colour bands[] = {juce::Colour (0xffff0000), juce::Colour (0xff00ff00),
                                  juce::Colour (0xff0000ff), juce::Colour (0xffffff00)};
    for (int b = 0; b < 4; ++b)
        panel.eqLookAndFeel.setColour (EQLookAndFeel::band1ColourId + b, bands[b]);
    panel.eqLookAndFeel.setColour (EQLookAndFeel::contourColourId, juce::Colour (0xff123456));
    // The colours reach the controls and the graph only once a look-and-feel change is sent.
    panel.sendLookAndFeelChange();
    for (int b = 0; b < 4; ++b)
    {
        auto& band = panel.bandControls[(size_t) b];
        EXPECT_EQ (band.captions[2].findColour (juce::Label::textColourId), bands[b]);
        // Box text is the band colour at alpha 0xe6, about 90 percent.
        EXPECT_EQ (band.boxes[0].slider.findColour (juce::Slider::textBoxTextColourId),
                   bands[b].withAlpha ((juce::uint8) 0xe6));
        EXPECT_EQ (panel.graph.bandColours[(size_t) b], bands[b]);
    }
    EXPECT_EQ (panel.graph.contourColour, juce::Colour (0xff123456));
}

TEST_F (EqComponentTest, FontsFollowTheSkinFontAndScale)
{
    auto& look = panel.eqLookAndFeel;
    look.numberFont = look.numberFont.withHeight (10.0f);
    look.numberFontScale = 1.5f;
    auto& caption = panel.bandControls[0].captions[0];
    // A 10-pixel number font at scale 1.5 gives captions a height of 15.
    EXPECT_FLOAT_EQ (look.getLabelFont (caption).getHeight(), 15.0f);
    caption.setSize (40, 6);
    // A caption only 6 pixels tall gets 9, which is 6 × 1.5, not 15.
    EXPECT_FLOAT_EQ (look.getLabelFont (caption).getHeight(), 9.0f);
    // A box's own text field takes the number font.
    auto& slider = box (0, OneFilterControlComp::gainColumn).slider;
    // The slider's first child is its text field; the cast fails if it is not a label.
    auto* field = dynamic_cast<juce::Label*> (slider.getChildComponent (0));
    ASSERT_NE (field, nullptr);
    // The text field gets the same 15-pixel font as the captions.
    EXPECT_FLOAT_EQ (look.getLabelFont (*field).getHeight(), 15.0f);
}

TEST_F (EqComponentTest, TheGraphPicksTheBandAndAHiddenPanelCatchesUpWhenShown)
{
    panel.graph.selectedBand = 2;
    // The panel is told directly that the graph changed, as the graph's broadcast would do.
    panel.changeListenerCallback (&panel.graph);
    EXPECT_TRUE (panel.bandControls[2].isVisible());
    EXPECT_FALSE (panel.bandControls[0].isVisible());
    // -1 means a click on empty space, which leaves band 2 shown.
    panel.graph.selectedBand = -1; // empty space: the last band stays
    panel.changeListenerCallback (&panel.graph);
    EXPECT_TRUE (panel.bandControls[2].isVisible());

    // On a window, as in the editor: the watcher follows whether the panel is on screen.
    panel.addToDesktop (0);
    panel.setVisible (false);
    EXPECT_FALSE (panel.isTimerRunning());
    setPlain (2, OneFilterControlComp::frequencyColumn, 3000.0f);
    // 60 ms of loop with the panel hidden leaves the box behind the new 3000 Hz.
    runMessageLoopFor (60);
    EXPECT_NE (box (2, OneFilterControlComp::frequencyColumn).slider.getValue(), 3000.0);
    panel.setVisible (true);
    EXPECT_TRUE (panel.isTimerRunning());
    // Shown again, the panel ticks every 40 ms and catches up with the parameter.
    EXPECT_EQ (panel.getTimerInterval(), 40);
    EXPECT_TRUE (runMessageLoopUntil (
        [&] { return box (2, OneFilterControlComp::frequencyColumn).slider.getValue() == 3000.0; }));
    panel.setVisible (false);
    EXPECT_FALSE (panel.isTimerRunning());
    // Taken off the desktop so that no window outlives the test.
    panel.removeFromDesktop();
}
