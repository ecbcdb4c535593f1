#include "gui/panels/LfoTableComp.h"
#include "../EditorFixture.h"
#include "support/ComponentSnapshot.h"

#include <thread>

class LfoTableCompTest : public EditorFixture
{
protected:
    LfoParameters& lfo() { return processor->lfoParameters[0]; }
    void setType (int type) { lfo().type->setValueNotifyingHost (lfo().type->convertTo0to1 ((float) type)); }
};

TEST_F (LfoTableCompTest, TheShapeStartsAtThePhase)
{
    RyxLfoComponent::LfoTableComp view (lfo());
    // clang-format off
    const struct { int type; float phase; float first, last; } cases[] = {
        { 1, 0.0f,  -1.0f,  1.0f }, // square: low half first
        { 1, 0.5f,   1.0f, -1.0f },
        { 1, 1.0f,  -1.0f,  1.0f }, // a whole turn is no turn
        { 0, 0.25f,  1.0f,  std::sin (juce::MathConstants<float>::twoPi * 511.0f / 2048.0f) }, // sine from its peak
    };
    // clang-format on
    for (const auto& c : cases)
    {
        setType (c.type);
        view.phaseValue = c.phase;
        view.renderShape();
        ASSERT_EQ (view.shape.size(), 2048);
        EXPECT_NEAR (view.shape.getFirst(), c.first, 1e-5f) << c.type << " at " << c.phase;
        EXPECT_NEAR (view.shape.getLast(), c.last, 1e-5f) << c.type << " at " << c.phase;
    }
}

TEST_F (LfoTableCompTest, TheBandSpansEachColumnsPointsAndMonoShapesStayAboveTheMiddle)
{
    // clang-format off
    const struct { int points, width, column, first, end; } cases[] = {
        { 2048, 512, 0,    0,    4 },    { 2048, 512, 511, 2044, 2048 },
        { 2048, 200, 1,    10,   20 },   { 2048, 200, 7,   72,   82 },   // round (10.24 x), 10 points
        { 2048, 4096, 4095, 2047, 2048 }, // wider than the table: never past its last point
        { 2048, 0,   0,    0,    0 },    { 0,    100, 0,   0,    0 },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (RyxLfoComponent::LfoTableComp::columnPoints (c.points, c.width, c.column),
                   juce::Range<int> (c.first, c.end))
            << c.width << " / " << c.column;

    RyxLfoComponent::LfoTableComp view (lfo());
    view.setSize (0, 40);
    EXPECT_TRUE (view.shapePath.isEmpty());

    setType (7); // square, mono
    view.setSize (3000, 40);
    const auto bounds = view.shapePath.getBounds();
    const float middle = 40 / 2 - 2;
    EXPECT_LE (bounds.getBottom(), middle + 1.5f);
    EXPECT_NEAR (bounds.getY(), 0.5f, 1e-4f);
}

TEST_F (LfoTableCompTest, ASquaresJumpIsDrawnAsAnEdgeAtAnyWidth)
{
    RyxLfoComponent::LfoTableComp view (lfo());
    setType (1); // square: -1, then +1 from point 1024 on
    // At 200 and 512 pixels the jump lies between two columns; at 150 in a point no column takes.
    view.setColour (RyxLfoComponent::LfoTableComp::waveformColourId, juce::Colours::white);
    view.playPosition = -1.0f;
    for (const int width : {150, 200, 512})
    {
        view.setSize (width, 40);
        juce::Image image (juce::Image::ARGB, width, 40, true);
        {
            juce::Graphics g (image);
            view.paint (g);
        }
        // Half way between the two levels the edge is as strong as the level lines (a pixel wide over
        // two columns), not a hairline.
        float strongest = 0.0f;
        for (int x = 0; x < width; ++x)
            strongest = juce::jmax (strongest, image.getPixelAt (x, 19).getFloatAlpha());
        EXPECT_GT (strongest, 0.45f) << width;
        ComponentSnapshot::save (view, "LfoTableComp-square-" + juce::String (width), juce::Colours::black);
    }
}

TEST_F (LfoTableCompTest, ATypeChangeOnAnotherThreadIsRenderedOnTheMessageThread)
{
    RyxLfoComponent::LfoTableComp view (lfo());
    view.setSize (64, 32);
    ASSERT_EQ (view.generator.getType(), 0);

    std::thread automation ([this] { setType (3); });
    automation.join();
    EXPECT_EQ (view.generator.getType(), 0) << "nothing is rendered on the automation thread";

    ASSERT_TRUE (runMessageLoopUntil ([&] { return view.generator.getType() == 3; }));
    EXPECT_NEAR (view.shape[1024], view.generator.getTable (3)[1024], 1e-6f);
    EXPECT_FALSE (view.shapePath.isEmpty());
}
