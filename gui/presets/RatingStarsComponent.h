#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetListComponent;

/** The five clickable stars of one row of the preset table. A click on the highest lit star takes
    it away; any other click lights the stars up to the clicked one. The rating goes into the row's
    preset file. Message thread. */
class RatingStarsComponent : public juce::Component, public juce::Button::Listener
{
public:
    RatingStarsComponent (PresetListComponent& owner, int numStars);
    ~RatingStarsComponent() override;

    /** Shows a rating on the stars without rating anything. */
    void showRating (int rating);
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** The outline of one star: ten points around the origin, y down. */
    static juce::Path makeStarShape();

    PresetListComponent* owner;
    juce::OwnedArray<juce::ShapeButton> stars;
    int numStars;
    int row = 0;
    int columnId = 1;
};
