#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** The on-screen keyboard base: the framework keyboard with every key drawn from skin images
    (two-frame strips, key up above key down), black keys as wide as their image, and a dot on
    marked notes. The skin loader writes the images, the resolution flags and the scales. It
    never takes keyboard focus, so the computer keyboard never plays it. Message thread. */
class VireloKeyboardComponent : public juce::MidiKeyboardComponent
{
public:
    enum BlackKey
    {
        leftBlackKey, // C# and F#; its width sets every black key's width
        centreBlackKey, // G#
        rightBlackKey // D# and A#
    };

    VireloKeyboardComponent (juce::MidiKeyboardState& state, Orientation orientation);
    ~VireloKeyboardComponent() override;

    /** Replaces the marked notes and repaints, unless the list is the same. */
    void setMarkedNotes (const juce::Array<int>& notes);

    void drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour fillColour) override;
    juce::String getWhiteNoteText (int) override { return {}; }
    juce::Range<float> getKeyPosition (int note, float keyWidth) const override;

    /** A 6 x 6 dot in the current colour, centred on the key, 12 pixels above its bottom edge. */
    virtual void drawNoteMarker (juce::Graphics& g, int x, int y, int width, int height);

    /** The image a black key of that note draws (null for a white key or a missing image). */
    const juce::Image* blackKeyImageFor (int note) const;
    /** Half the drawn width of a black key. */
    float blackKeyHalfWidth() const;
    /** The drawn height of a black key: one frame of its image at the black-key scale. */
    int blackKeyHeight (const juce::Image& image) const;

    /** The framework finds the key under the mouse with its own black-note length: it is set to
        the drawn height of the black keys (their left image's, which sets their width too), so
        the key that sounds is the key drawn under the pointer. Called by the skin loader after it
        replaced the images or the scale, and on every resize; without images the length stays. */
    void matchBlackNoteLengthToImages();
    void resized() override;

    juce::Image blackKeyImages[3];
    /** In the order of whiteKeyNames: A, B, C, D, E, F, G. */
    juce::Image whiteKeyImages[7];
    juce::Image firstKeyImage;
    juce::Image lastKeyImage;
    juce::StringArray whiteKeyNames{"A", "B", "C", "D", "E", "F", "G"};
    bool blackKeyHighResolution = false;
    bool whiteKeyHighResolution = false;
    float blackKeyScale = 1.0f;
    float whiteKeyScale = 1.0f;
    juce::Array<int> markedNotes;
    juce::Colour markerColourDown{0xff6389c2};
    juce::Colour markerColourUp{0xff6389c2};

protected:
    /** Draws the up or down frame of a key image into the rectangle. */
    static void drawKeyFrame (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> dest,
                              bool isDown);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VireloKeyboardComponent)
};
