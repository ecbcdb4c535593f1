/*
 * Draws the framework keyboard from skin images and lays the keys out to match those images. Each
 * key draws the up or down half of its image and, if its note is marked, a dot in the up or down
 * marker colour. getKeyPosition places keys from octave tables and sizes black keys from the left
 * black-key image. matchBlackNoteLengthToImages feeds the drawn black-key height back to the
 * framework, so hit testing follows the images, and resized calls it again after every layout.
 */
#include "gui/widgets/VireloKeyboardComponent.h"

#include <cmath>

namespace
{
// Where each note of an octave starts (white keys) or is centred (black keys), in key widths
// and pixels: C, C#, D, D#, E, F, F#, G, G#, A, A#, B.
// clang-format off
constexpr float keyWidths[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
// Example: F# (6) starts 4 key widths in and 2 pixels left; getKeyPosition then subtracts half a
// black key so that point becomes the key's centre.
constexpr float pixelOffsets[12] = {0, -1, 0, 1, 0, 0, -2, 0, 0, 0, 2, 0};
// clang-format on
} // namespace

VireloKeyboardComponent::VireloKeyboardComponent (juce::MidiKeyboardState& keyboardState,
                                                  Orientation keyboardOrientation)
    : juce::MidiKeyboardComponent (keyboardState, keyboardOrientation)
{
    // Without focus the computer keyboard never reaches the framework's key-press handling.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setScrollButtonsVisible (false);
    // These colours have zero alpha, so anything the framework paints with them stays invisible.
    setColour (whiteNoteColourId, juce::Colour (0x00ffffff));
    setColour (shadowColourId, juce::Colour (0x00ffffff));
    setColour (keySeparatorLineColourId, juce::Colour (0x00ffffff));
}

VireloKeyboardComponent::~VireloKeyboardComponent() = default;

void VireloKeyboardComponent::setMarkedNotes (const juce::Array<int>& notes)
{
    // An equal list skips the repaint.
    if (notes == markedNotes)
        return;
    markedNotes = notes;
    repaint();
}

void VireloKeyboardComponent::drawKeyFrame (juce::Graphics& g, const juce::Image& image,
                                            juce::Rectangle<int> dest, bool isDown)
{
    if (!image.isValid())
        return;
    // Example: a 120-pixel-high image draws rows 0 to 59 for an up key and 60 to 119 for a down
    // key.
    const int f = image.getHeight() / 2;
    g.drawImage (image, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight(), 0, isDown ? f : 0,
                 image.getWidth(), f);
}

void VireloKeyboardComponent::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area,
                                             bool isDown, bool, juce::Colour, juce::Colour)
{
    // Opaque white makes drawImage keep the image's own opacity; the black-key pass draws with
    // this colour as well.
    g.setColour (juce::Colours::white);

    const juce::Image* image = nullptr;
    // The first and last keys of the range use their own images when valid; other keys find theirs
    // by note name.
    if (note == getRangeStart() && firstKeyImage.isValid())
        image = &firstKeyImage;
    else if (note == getRangeEnd() && lastKeyImage.isValid())
        image = &lastKeyImage;
    else
    {
        // The name has no octave and spells black notes with a sharp, so note 60 gives "C" (index
        // 2), and a name that is not found gives no image.
        const int index = whiteKeyNames.indexOf (juce::MidiMessage::getMidiNoteName (note, true, false, 4));
        if (index >= 0 && index < 7)
            image = &whiteKeyImages[index];
    }

    const juce::Rectangle<int> dest ((int) area.getX(), (int) area.getY(), (int) area.getWidth(),
                                     (int) area.getHeight());
    if (image != nullptr)
        drawKeyFrame (g, *image, dest, isDown);

    if (markedNotes.contains (note))
    {
        g.setColour (isDown ? markerColourDown : markerColourUp);
        drawNoteMarker (g, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight());
    }
}

const juce::Image* VireloKeyboardComponent::blackKeyImageFor (int note) const
{
    // The double modulo keeps negative notes in 0 to 11: -1 maps to 11 (B), which draws nothing.
    switch (((note % 12) + 12) % 12)
    {
        case 1:
        case 6:
            return &blackKeyImages[leftBlackKey];
        case 3:
        case 10:
            return &blackKeyImages[rightBlackKey];
        case 8:
            return &blackKeyImages[centreBlackKey];
        default:
            return nullptr;
    }
}

int VireloKeyboardComponent::blackKeyHeight (const juce::Image& image) const
{
    const int f = image.isValid() ? image.getHeight() / 2 : 0;
    // Example: an 80-pixel image has 40-pixel frames; double resolution halves this to 20, and a
    // scale of 1.5 gives 30.
    return juce::roundToInt (blackKeyScale * (blackKeyHighResolution ? 0.5f : 1.0f) * (float) f);
}

void VireloKeyboardComponent::matchBlackNoteLengthToImages()
{
    const auto& image = blackKeyImages[leftBlackKey];
    const auto whiteNoteLength = getWhiteNoteLength();
    // The negated comparison also rejects a NaN length.
    if (!image.isValid() || !(whiteNoteLength > 0.0f))
        return;
    const auto drawn = (float) blackKeyHeight (image);
    auto proportion = juce::jlimit (0.0f, 1.0f, drawn / whiteNoteLength);
    // The framework multiplies back: a rounding above the drawn end would give its first row of
    // white to the black key.
    while (proportion > 0.0f && proportion * whiteNoteLength > drawn)
        proportion = std::nextafter (proportion, 0.0f);
    setBlackNoteLengthProportion (proportion);
}

void VireloKeyboardComponent::resized()
{
    juce::MidiKeyboardComponent::resized();
    matchBlackNoteLengthToImages(); // sets the same length again at most: no second resize
}

void VireloKeyboardComponent::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area,
                                             bool isDown, bool, juce::Colour)
{
    const auto* image = blackKeyImageFor (note);
    if (image == nullptr || !image->isValid())
        return;

    // No colour is set: the key is drawn with the opacity the white-key pass left.
    const juce::Rectangle<int> dest ((int) area.getX(), (int) area.getY(), (int) area.getWidth(),
                                     blackKeyHeight (*image));
    drawKeyFrame (g, *image, dest, isDown);

    if (markedNotes.contains (note))
    {
        g.setColour (isDown ? markerColourDown : markerColourUp);
        drawNoteMarker (g, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight());
    }
}

void VireloKeyboardComponent::drawNoteMarker (juce::Graphics& g, int x, int y, int width, int height)
{
    // Example: a key at (0, 0) that is 20 wide and 100 high gets a dot at (7, 85), 6 across.
    g.fillEllipse ((float) x + (float) width * 0.5f - 3.0f, (float) (y + height - 15), 6.0f, 6.0f);
}

float VireloKeyboardComponent::blackKeyHalfWidth() const
{
    const auto& left = blackKeyImages[leftBlackKey];
    const float width = left.isValid() ? (float) left.getWidth() : 0.0f;
    // Double-resolution images have twice the pixels, so a quarter of their width is the half; a
    // 24-pixel image at scale 1 gives a 12-pixel key.
    return blackKeyScale * (blackKeyHighResolution ? 0.25f : 0.5f) * width;
}

juce::Range<float> VireloKeyboardComponent::getKeyPosition (int note, float k) const
{
    // Negative notes are placed as note 0.
    const int n = juce::jmax (0, note);
    const int inOctave = n % 12;
    // Example: note 61 with k = 10 starts at 50 + 10 - 1 = 59 for its centre; a half width of 6
    // makes it span 53 to 65.
    float start = (float) (n / 12) * 7.0f * k + keyWidths[inOctave] * k + pixelOffsets[inOctave];
    float end;
    if (juce::MidiMessage::isMidiNoteBlack (inOctave))
    {
        const float half = blackKeyHalfWidth();
        start -= half;
        end = start + 2.0f * half;
    }
    else
    {
        end = start + k;
    }
    // The end never comes before the start.
    return {start, juce::jmax (start, end)};
}
