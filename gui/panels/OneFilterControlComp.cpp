/*
 * Sets up the frequency, gain and Q boxes of one equaliser band under their captions, with the
 * boxes' ranges and units. The component lays them out in three columns sized as shares of its own
 * width and height. Each box's edits and drag start and end go to the onEdit and onDrag callbacks,
 * tagged with the box's column. A dragging flag is set between drag start and drag end and passed
 * along with every edit, so a receiver can tell drag steps from single edits.
 */
#include "gui/panels/OneFilterControlComp.h"

namespace
{
constexpr float columnShare = 0.23f, captionTopShare = 0.16f, captionHeightShare = 0.24f,
                boxHeightShare = 0.39f;
constexpr double frequencyMidPoint = 500.0;
} // namespace

OneFilterControlComp::OneFilterControlComp()
{
    for (size_t c = 0; c < numColumns; ++c)
    {
        addAndMakeVisible (captions[c]);
        captions[c].setJustificationType (juce::Justification::centred);
        addAndMakeVisible (boxes[c]);
        boxes[c].slider.addListener (this);
    }

    // The boxes' ranges lie inside the parameters': the parameters keep what the graph or the
    // host set beyond them until a box of that very value is edited.
    auto& frequency = box (frequencyColumn);
    frequency.setRange (20.0, 20000.0, 1.0);
    // The slider's middle position stands for 500 Hz. Its lower half covers 20 to 500 Hz and its
    // upper half 500 to 20000 Hz.
    frequency.setSkewFactorFromMidPoint (frequencyMidPoint);
    frequency.setTextValueSuffix (" Hz");
    auto& gain = box (gainColumn);
    gain.setRange (-15.0, 15.0, 0.1);
    gain.setTextValueSuffix (" dB");
    box (qColumn).setRange (0.5, 25.0, 0.001);

    captions[frequencyColumn].setText ("FREQ", juce::dontSendNotification);
    captions[gainColumn].setText ("GAIN", juce::dontSendNotification);
    captions[qColumn].setText ("Q-FACTOR", juce::dontSendNotification);
}

OneFilterControlComp::~OneFilterControlComp() = default;

void OneFilterControlComp::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const int cw = juce::roundToInt (columnShare * w);
    // Example at 400 × 100: cw = round(92.0) = 92, and x = {0, 200 - round(61.33) = 139, 400 -
    // round(115) = 285}. captionY is 16, so captions sit at y 16 with height 24 and boxes at y 48
    // with height 39, ending at 87.
    const int x[numColumns] = {0, juce::roundToInt (0.5f * w) - juce::roundToInt (2.0f * (float) cw / 3.0f),
                               getWidth() - juce::roundToInt (1.25f * (float) cw)};
    const int captionY = juce::roundToInt (captionTopShare * h);
    for (size_t c = 0; c < numColumns; ++c)
    {
        captions[c].setBounds (x[c], captionY, cw, juce::roundToInt (captionHeightShare * h));
        boxes[c].setBounds (x[c], 3 * captionY, cw, juce::roundToInt (boxHeightShare * h));
    }
}

OneFilterControlComp::Column OneFilterControlComp::columnOf (const juce::Slider* slider) const
{
    // numColumns means "not one of the boxes", and every caller checks for it before reporting.
    for (size_t c = 0; c < numColumns; ++c)
        if (slider == &boxes[c].slider)
            return (Column) c;
    return numColumns;
}

void OneFilterControlComp::sliderValueChanged (juce::Slider* slider)
{
    const auto column = columnOf (slider);
    // An edit from an unknown slider, or one made while onEdit is unset, is dropped.
    if (column != numColumns && onEdit != nullptr)
        onEdit (column, slider->getValue(), dragging);
}

void OneFilterControlComp::sliderDragStarted (juce::Slider* slider)
{
    // Set before onDrag, so every value change until the drag ends reports dragging as true.
    dragging = true;
    if (const auto column = columnOf (slider); column != numColumns && onDrag != nullptr)
        onDrag (column, true);
}

void OneFilterControlComp::sliderDragEnded (juce::Slider* slider)
{
    // Cleared so later typed or keyboard edits report false, and onDrag(false) itself sees the
    // drag as over.
    dragging = false;
    if (const auto column = columnOf (slider); column != numColumns && onDrag != nullptr)
        onDrag (column, false);
}

void OneFilterControlComp::setColours (juce::Colour colour)
{
    for (auto& caption : captions)
        caption.setColour (juce::Label::textColourId, colour);
    for (auto& b : boxes)
        b.setColours (colour);
}
