/*
 * Builds one toggle ShapeButton per star, all sharing one ten-point star path, and turns a click
 * into a rating that the owning table writes for this component's row. The value the table returns
 * is shown afterwards, so the stars end on what the preset holds.
 */
#include "gui/presets/RatingStarsComponent.h"

#include "gui/presets/PresetListComponent.h"

RatingStarsComponent::RatingStarsComponent (PresetListComponent& table, int count)
    : owner (&table), numStars (count)
{
    const auto white = juce::Colours::white;
    for (int i = 0; i < numStars; ++i)
    {
        auto* star = stars.add (std::make_unique<juce::ShapeButton> (
            "star" + juce::String (i), white.withAlpha ((juce::uint8) 0x33),
            white.withAlpha ((juce::uint8) 0xB2), white));
        // Lit stars are plain white in every state. Unlit stars use the faint normal, brighter
        // hover and white down colours passed above.
        star->setOnColours (white, white, white);
        star->shouldUseOnColours (true);
        star->setClickingTogglesState (true);
        star->setTriggeredOnMouseDown (true);
        star->setShape (makeStarShape(), false, true, false);
        star->addListener (this);
        addAndMakeVisible (star);
    }
}

RatingStarsComponent::~RatingStarsComponent()
{
    for (auto* star : stars)
        star->removeListener (this);
}

juce::Path RatingStarsComponent::makeStarShape()
{
    juce::Path shape;
    for (int i = 0; i < 10; ++i)
    {
        // Outer points at radius 50 alternate with inner points at radius 20, 36 degrees apart,
        // starting straight up at negative y.
        const float radius = i % 2 == 0 ? 50.0f : 20.0f;
        const auto angle = juce::degreesToRadians (36.0f * (float) i);
        const juce::Point<float> p (radius * std::sin (angle), -radius * std::cos (angle));
        if (i == 0)
            shape.startNewSubPath (p);
        else
            shape.lineTo (p);
    }
    shape.closeSubPath();
    return shape;
}

void RatingStarsComponent::showRating (int rating)
{
    for (int j = 1; j <= stars.size(); ++j)
        stars[j - 1]->setToggleState (j <= rating, juce::dontSendNotification);
}

void RatingStarsComponent::resized()
{
    // The n stars share the width in n+1 parts, with one pixel after each star. For example, 5
    // stars in 100 px give w = 15, and the first star starts at x = 7.
    const int w = juce::jmax (0, (getWidth() - numStars) / (numStars + 1));
    int x = w / 2;
    for (auto* star : stars)
    {
        star->setBounds (x, 0, juce::jlimit (0, w, getWidth() - x), getHeight());
        x += w + 1;
    }
}

void RatingStarsComponent::buttonClicked (juce::Button* button)
{
    const int k = stars.indexOf (dynamic_cast<juce::ShapeButton*> (button)) + 1;
    if (k < 1)
        return;
    int rating = k;
    // Because clicking toggles the state, the clicked star has already flipped when this runs. The
    // rating drops to k-1 only when that star turned off and the next one is off, or it is the
    // last star, which means it was the highest lit one. With stars 1 to 3 lit, clicking 3 gives 2
    // and clicking 2 gives 2.
    const bool nextOff = k == stars.size() || !stars[k]->getToggleState();
    if (!button->getToggleState() && nextOff)
        rating = k - 1;
    // Shown at once for immediate feedback, then corrected to the value rateRow returns.
    showRating (rating);
    // A write that failed kept the old rating: the stars show what the preset holds.
    showRating (owner->rateRow (row, juce::jlimit (0, numStars, rating)));
}
