/*
 * Tests the sampler display. It covers start, loop-start and loop-end markers placed from the
 * sampler parameters, grabbing and dragging them with the mouse as host gestures, the waveform
 * outline, and the cross-fade shading painted over it. The fixture takes the processor of the
 * editor fixture and builds a 201 by 60 display for sampler 0. Test samples are written into the
 * user sampler folder and loaded, and tick is called before the outline is read.
 */
#include "gui/oscillators/RyxSamplerDisplay.h"

#include "../EditorFixture.h"
#include "OscTableFiles.h"
#include "gui/widgets/RyxLookColourDefaults.h"

namespace
{
/** Counts a parameter's host gestures. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    // Counts begin and end gestures apart, to check that one drag is one begin and one end.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }
    int begun = 0, ended = 0;
};
} // namespace

class RyxSamplerDisplayTest : public EditorFixture
{
protected:
    RyxSamplerDisplayTest()
    {
        display = std::make_unique<RyxSamplerDisplay> (*processor, 0, parameters(),
                                                       processor->synth.samplerOscData[0]);
        // 201 wide, so a value v sits at x = v × 200: 0.25 gives 50 and 1 gives 200, the last
        // column.
        display->setSize (201, 60);
    }

    SamplerParameters& parameters() { return processor->samplerParameters[0]; }

    void set (PluginParameter* p, float value) { p->setValueNotifyingHost (value); }

    juce::File writeSample (const juce::String& name, int length, const std::function<float (int)>& value)
    {
        const auto file = RyxOscFiles::getUserSamplerOscFolder().getChildFile (name);
        OscTableFiles::write (file, length, value);
        return file;
    }

    std::unique_ptr<RyxSamplerDisplay> display;
};

TEST_F (RyxSamplerDisplayTest, MarkersSitAtTheParametersAndTheNearestByPrecedenceIsGrabbed)
{
    set (parameters().start, 0.25f);
    set (parameters().end, 0.75f);
    set (parameters().loopStart, 0.5f);
    EXPECT_EQ (display->getStartX(), 50);
    // The end parameter places the loop-end marker: 0.75 × 200 = 150.
    EXPECT_EQ (display->getLoopEndX(), 150);
    EXPECT_EQ (display->getLoopStartX(), 100);

    using M = RyxSamplerDisplay::Marker;
    // clang-format off
    const struct { float loopStart; bool loop; int x; M expected; } cases[] = {
        { 0.5f, true,  100, M::loopStartMarker },
        { 0.5f, true,  53,  M::startMarker },   // x - 3 <= 50 < x + 3
        { 0.5f, true,  47,  M::none },          // 50 is not below 47 + 3
        { 0.5f, true,  149, M::loopEndMarker },
        { 0.5f, true,  10,  M::none },
        { 0.0f, true,  50,  M::loopStartMarker }, // on the start: the loop start wins while looping
        { 0.0f, false, 50,  M::startMarker },     // and cannot be grabbed without the loop
        { 0.5f, false, 100, M::none },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        set (parameters().loopStart, c.loopStart);
        set (parameters().loop, c.loop ? 1.0f : 0.0f);
        EXPECT_EQ (display->markerAt (c.x), c.expected) << c.x << (c.loop ? " looping" : "");
    }

    // A value of 1 sits in the last column.
    set (parameters().end, 1.0f);
    // 1 × 200 = 200, the last of the columns 0 to 200.
    EXPECT_EQ (display->getLoopEndX(), 200);
}

TEST_F (RyxSamplerDisplayTest, DraggingAMarkerIsOneGestureAndThePastTheEdgeGivesExactlyOne)
{
    set (parameters().start, 0.0f);
    set (parameters().end, 1.0f);
    set (parameters().loopStart, 0.5f);
    set (parameters().loop, 1.0f);
    GestureCounter gestures;
    static_cast<juce::AudioProcessorParameter*> (parameters().start)->addListener (&gestures);

    // x 1 is within 3 of the start marker at 0, so the move makes the start marker active and
    // shows the resize cursor.
    display->mouseMove (OscTableFiles::mouseAt (*display, 1.0f, 10.0f));
    ASSERT_EQ (display->getActiveMarker(), RyxSamplerDisplay::startMarker);
    EXPECT_EQ (display->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
    for (float x : {20.0f, 40.0f, 500.0f})
        display->mouseDrag (OscTableFiles::mouseAt (*display, x, 10.0f));
    EXPECT_EQ (parameters().start->getValue(), 1.0f) << "x clamped to the width: exactly 1";
    EXPECT_EQ (display->getStartX(), 200);
    // Three drags make only one begin gesture; the end comes with mouseUp.
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 0);
    display->mouseUp (OscTableFiles::mouseAt (*display, 500.0f, 10.0f));
    EXPECT_EQ (gestures.ended, 1);
    static_cast<juce::AudioProcessorParameter*> (parameters().start)->removeListener (&gestures);

    // The loop start over a span below one pixel goes to 0.
    set (parameters().start, 0.5f);
    set (parameters().end, 0.5f);
    // With start and end both at 0.5 the loop spans no pixels, so loop start 0.7 still draws at
    // 100, where the move finds it.
    set (parameters().loopStart, 0.7f);
    display->mouseMove (OscTableFiles::mouseAt (*display, 100.0f, 10.0f));
    ASSERT_EQ (display->getActiveMarker(), RyxSamplerDisplay::loopStartMarker);
    display->mouseDrag (OscTableFiles::mouseAt (*display, 150.0f, 10.0f));
    display->mouseUp (OscTableFiles::mouseAt (*display, 150.0f, 10.0f));
    EXPECT_EQ (parameters().loopStart->getValue(), 0.0f);
}

TEST_F (RyxSamplerDisplayTest, TheOutlineIsBuiltOncePerSampleAndMarkersNeverRedrawIt)
{
    display->tick();
    // Without a sample there is no outline, and a flat line is drawn instead.
    EXPECT_TRUE (display->getOutline().isEmpty()) << "no sample: the flat line";

    // Fewer samples than columns: one sample each; silence still a band around the middle.
    ASSERT_TRUE (
        OscTableFiles::loadSample (*processor, 0, writeSample ("Quiet.wav", 50, [] (int) { return 0.0f; })));
    display->tick();
    // 50 silent samples still give a band 1 high, centred on y 30, the middle of the height of 60.
    const auto band = display->getOutline().getBounds();
    EXPECT_FLOAT_EQ (band.getHeight(), 1.0f);
    EXPECT_FLOAT_EQ (band.getCentreY(), 30.0f);

    ASSERT_TRUE (OscTableFiles::loadSample (*processor, 0, writeSample ("Kick.wav", 4000, [] (int i) {
        return std::sin ((float) i * 0.05f) * 0.9f;
    })));
    display->tick();
    // A peak of 0.9 puts the top near 0.5 + 29.5 × (1 − 0.9) = 3.45.
    EXPECT_NEAR (display->getOutline().getBounds().getY(), 0.5f + 29.5f * 0.1f, 0.3f);
    // Buffering the waveform to an image lets numPaints show whether it was painted again.
    display->waveform.setBufferedToImage (true);
    juce::Image image (juce::Image::ARGB, 201, 60, true);
    {
        juce::Graphics g (image);
        display->paintEntireComponent (g, false);
    }
    const auto paints = display->waveform.numPaints;
    EXPECT_GE (paints, 1);

    // Markers, loop and playhead repaint the overlay only; reverse mirrors the outline.
    set (parameters().start, 0.3f);
    set (parameters().xFade, 0.4f);
    display->tick();
    {
        juce::Graphics g (image);
        display->paintEntireComponent (g, false);
    }
    EXPECT_EQ (display->waveform.numPaints, paints);
    set (parameters().reverse, 1.0f);
    EXPECT_TRUE (display->waveform.reversed);
    {
        juce::Graphics g (image);
        display->paintEntireComponent (g, false);
    }
    // Reverse paints the waveform once more, with the outline mirrored.
    EXPECT_EQ (display->waveform.numPaints, paints + 1);

    // No width, or a file that is not audio: nothing read, the flat line.
    display->setSize (0, 60);
    display->tick();
    EXPECT_TRUE (display->getOutline().isEmpty());
    display->setSize (201, 60);
    const auto notAudio = RyxOscFiles::getUserSamplerOscFolder().getChildFile ("Notes.wav");
    notAudio.replaceWithText ("not a wave file");
    // The file loads, but the display reads no audio from it, so no outline is built.
    ASSERT_TRUE (OscTableFiles::loadSample (*processor, 0, notAudio));
    display->tick();
    EXPECT_TRUE (display->getOutline().isEmpty());
}

TEST_F (RyxSamplerDisplayTest, TheCrossFadeNeverReachesBackPastTheStart)
{
    ASSERT_TRUE (OscTableFiles::loadSample (*processor, 0, writeSample ("Tone.wav", 4000, [] (int i) {
        return std::sin ((float) i * 0.05f) * 0.5f;
    })));
    display->tick();
    set (parameters().start, 0.45f); // column 90
    set (parameters().end, 0.75f); // column 150
    set (parameters().loopStart, 1.0f / 6.0f); // column 100
    set (parameters().loop, 1.0f);
    set (parameters().xFade, 1.0f); // 50 columns wanted, 10 free before the loop start
    // A white highlight gives painted pixels a non-zero alpha on the clear image.
    display->setColour (RyxLookColourDefaults::panelHighlightColourId, juce::Colours::white);

    juce::Image image (juce::Image::ARGB, 201, 60, true);
    {
        juce::Graphics g (image);
        display->paintOverChildren (g);
    }
    // The fade is narrowed to columns 90 to 100, between the start and the loop start, so x 95 is
    // shaded and x 70 is not.
    EXPECT_GT (image.getPixelAt (95, 59).getAlpha(), 0) << "inside the narrowed fade-in";
    EXPECT_EQ (image.getPixelAt (70, 59).getAlpha(), 0) << "before the start";
}
