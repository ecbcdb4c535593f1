/*
 * Draws the keyboard on white and places keys at whole pixels. An octave spans seven key widths, a
 * white key starts at its table position, and a black key is centred on its position.
 */
#include "gui/widgets/RyxKeyboardComponent.h"

namespace
{
// Key starts (white) or centres (black) in an octave, in key widths and pixels: C .. B.
// clang-format off
constexpr float keyWidths[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
constexpr float pixelOffsets[12] = {0, -2, 0, 2, 0, 0, -2, 0, 0, 0, 2, 0};
// clang-format on
} // namespace

RyxKeyboardComponent::~RyxKeyboardComponent() = default;

void RyxKeyboardComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    VireloKeyboardComponent::paint (g);
}

juce::Range<float> RyxKeyboardComponent::getKeyPosition (int note, float k) const
{
    // Negative note numbers are treated as note 0.
    const int n = juce::jmax (0, note);
    const int inOctave = n % 12;
    // With k = 10 and note 61: octave 5 gives 350, plus 1 × 10 and -2 pixels, so p = 358; a black
    // half width of 3 makes the key span 355 .. 361.
    const float p = (float) (n / 12) * 7.0f * k + keyWidths[inOctave] * k + pixelOffsets[inOctave];
    int start, length;
    if (juce::MidiMessage::isMidiNoteBlack (inOctave))
    {
        const int half = juce::roundToInt (blackKeyHalfWidth());
        start = juce::roundToInt (p - (float) half);
        length = 2 * half;
    }
    else
    {
        start = juce::roundToInt (p);
        length = juce::roundToInt (k);
    }
    // jmax keeps the range from ending before it starts if the length is negative.
    return {(float) start, (float) juce::jmax (start, start + length)};
}
