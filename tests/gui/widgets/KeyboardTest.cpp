/*
 * Tests key geometry, key images, note markers and repaint requests of VireloKeyboardComponent and
 * its RyxKeyboardComponent subclass. Each test builds a keyboard on its own MidiKeyboardState,
 * loads synthetic key images from keyStrip, then checks key ranges, sampled pixels or repaint
 * counts. Each image is two frames stacked vertically, up frame on top and down frame below, each
 * in its own colour. A sampled pixel therefore shows both which image was drawn and whether its
 * key was up or down.
 */
#include "gui/widgets/RyxKeyboardComponent.h"
#include "support/ComponentSnapshot.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
/** A two-frame key strip: up frame in one colour, down frame in another. */
juce::Image keyStrip (int width, int frameHeight, juce::Colour up, juce::Colour down)
{
    // The image is created cleared, so transparent, and is twice the frame height. For example
    // keyStrip (20, 40, ...) is 20 by 80: rows 0 to 39 hold the up frame and rows 40 to 79 the
    // down frame.
    juce::Image image (juce::Image::ARGB, width, 2 * frameHeight, true);
    image.clear ({0, 0, width, frameHeight}, up);
    image.clear ({0, frameHeight, width, frameHeight}, down);
    return image;
}
} // namespace

TEST (Keyboard, KeyGeometryOfBothKeyboards)
{
    juce::MidiKeyboardState state;
    VireloKeyboardComponent base (state, juce::MidiKeyboardComponent::horizontalKeyboard);
    RyxKeyboardComponent ryx (state, juce::MidiKeyboardComponent::horizontalKeyboard);
    // A black key's width comes from its image, so both keyboards get the same 12-pixel-wide left
    // black key image before their positions are compared.
    for (VireloKeyboardComponent* k : {&base, static_cast<VireloKeyboardComponent*> (&ryx)})
        k->blackKeyImages[VireloKeyboardComponent::leftBlackKey] =
            juce::Image (juce::Image::ARGB, 12, 60, true);

    // clang-format off
    struct Case { int note; float baseStart, baseEnd, ryxStart, ryxEnd; };
    // With white keys 20 wide, the two classes place some black keys differently: C# starts at 13
    // in the base and 12 in the subclass, and D# at 35 and 36. G#, A# and the white keys agree.
    const Case cases[] = {
        {1,  13, 25,  12, 24},    // C# of octave 0
        {3,  35, 47,  36, 48},    // D#
        {8,  94, 106, 94, 106},   // G#
        {16, 180, 200, 180, 200}, // E of octave 1
        {0,  0, 20,   0, 20},
        {10, 116, 128, 116, 128}, // A#
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // The note is streamed after each check, so a failure names the key whose range differed.
        EXPECT_EQ (base.getKeyPosition (c.note, 20.0f), juce::Range<float> (c.baseStart, c.baseEnd))
            << c.note;
        EXPECT_EQ (ryx.getKeyPosition (c.note, 20.0f), juce::Range<float> (c.ryxStart, c.ryxEnd)) << c.note;
    }

    // "@2" black keys: 24 pixels wide drawn 12 wide at scale 1.0, 18 at 1.5.
    base.blackKeyImages[0] = juce::Image (juce::Image::ARGB, 24, 60, true);
    // In high-resolution mode the image width is halved before blackKeyScale applies: 24 / 2 × 1.0
    // = 12, and 24 / 2 × 1.5 = 18.
    base.blackKeyHighResolution = true;
    EXPECT_FLOAT_EQ (base.getKeyPosition (1, 20.0f).getLength(), 12.0f);
    base.blackKeyScale = 1.5f;
    EXPECT_FLOAT_EQ (base.getKeyPosition (1, 20.0f).getLength(), 18.0f);

    // An empty image leaves the black key with zero length instead of some other width.
    base.blackKeyImages[0] = {};
    EXPECT_FLOAT_EQ (base.getKeyPosition (1, 20.0f).getLength(), 0.0f);
}

TEST (Keyboard, FramesFirstAndLastKeysMarkersAndFocus)
{
    juce::MidiKeyboardState state;
    RyxKeyboardComponent keyboard (state, juce::MidiKeyboardComponent::horizontalKeyboard);
    EXPECT_EQ (keyboard.whiteKeyNames.joinIntoString (""), "ABCDEFG");
    EXPECT_FALSE (keyboard.getWantsKeyboardFocus());
    EXPECT_FALSE (keyboard.getMouseClickGrabsKeyboardFocus());

    for (int i = 0; i < 7; ++i)
        keyboard.whiteKeyImages[i] = keyStrip (20, 40, juce::Colour (0xffe0e0e0), juce::Colour (0xff808080));
    // Index 2 gets its own colours, and the pixel check on note 48, a C, expects exactly these.
    keyboard.whiteKeyImages[2] = keyStrip (20, 40, juce::Colour (0xffffe0e0), juce::Colour (0xff800000)); // C
    // These take the place of the white key image for the lowest and highest notes of the range
    // set below, 36 and 84, as the checks at keyX (36) and keyX (84) show.
    keyboard.firstKeyImage = keyStrip (20, 40, juce::Colour (0xff00ff00), juce::Colour (0xff008000));
    keyboard.lastKeyImage = keyStrip (20, 40, juce::Colour (0xff0000ff), juce::Colour (0xff000080));
    // Black frames are only 25 rows high, so row 35 of the 40-high keyboard lies below every black
    // key and reads white key pixels.
    for (auto& black : keyboard.blackKeyImages)
        black = keyStrip (12, 25, juce::Colour (0xff202020), juce::Colour (0xff404040));
    keyboard.setAvailableRange (36, 84);
    keyboard.setKeyWidth (20.0f);
    // The width is sized to hold the whole 36 to 84 range at 20 pixels per white key.
    keyboard.setSize ((int) keyboard.getTotalKeyboardWidth(), 40);

    // Adding 10 samples the middle of a 20-wide white key, clear of the black keys at its edges.
    const auto keyX = [&] (int note) { return (int) keyboard.getKeyStartPosition (note) + 10; };
    // Note 38, a D, is held on channel 1 so it draws its down frame; note 40, an E, gets a marker
    // instead.
    state.noteOn (1, 38, 1.0f);
    keyboard.setMarkedNotes ({40});
    runMessageLoopFor (60); // the keyboard shows key states by its own timer
    auto image = ComponentSnapshot::save (keyboard, "RyxKeyboardComponent");

    EXPECT_EQ (image.getPixelAt (keyX (36), 35).getARGB(), 0xff00ff00u); // first key image
    EXPECT_EQ (image.getPixelAt (keyX (84), 35).getARGB(), 0xff0000ffu); // last key image
    EXPECT_EQ (image.getPixelAt (keyX (48), 35).getARGB(), 0xffffe0e0u); // C: image index 5
    EXPECT_EQ (image.getPixelAt (keyX (38), 35).getARGB(), 0xff808080u); // D held: lower frame
    EXPECT_EQ (image.getPixelAt (keyX (40), 40 - 12).getARGB(), 0xff6389c2u); // marker 12 above the bottom
    // Outside the marker, the marked key still shows its plain up frame.
    EXPECT_EQ (image.getPixelAt (keyX (40), 35).getARGB(), 0xffe0e0e0u);
    state.allNotesOff (1);
}

TEST (Keyboard, AnUnchangedMarkedListRepaintsNothing)
{
    // Counts the areas the component marks for repainting.
    struct RepaintCounter : juce::CachedComponentImage
    {
        // Only the invalidation calls matter; painting and releasing resources do nothing.
        void paint (juce::Graphics&) override {}
        // Each call counts once and returns true, reporting the area as handled.
        bool invalidateAll() override { return ++count > 0; }
        bool invalidate (const juce::Rectangle<int>&) override { return ++count > 0; }
        void releaseResources() override {}
        int count = 0;
    };
    juce::MidiKeyboardState state;
    VireloKeyboardComponent keyboard (state, juce::MidiKeyboardComponent::horizontalKeyboard);
    keyboard.setBounds (0, 0, 400, 40);
    keyboard.setVisible (true);
    // Through setCachedComponentImage the component takes ownership of the counter.
    auto* counter = new RepaintCounter();
    keyboard.setCachedComponentImage (counter);

    // The baseline absorbs any requests made by setBounds and setVisible, so only the marker calls
    // are counted.
    const int before = counter->count;
    keyboard.setMarkedNotes ({60, 61});
    EXPECT_EQ (counter->count, before + 1);
    keyboard.setMarkedNotes ({60, 61});
    EXPECT_EQ (counter->count, before + 1);
    // The same notes in another order count as a change, so the list is compared in order, not as
    // a set.
    keyboard.setMarkedNotes ({61, 60});
    EXPECT_EQ (counter->count, before + 2);
    // Passing nullptr makes the component delete the counter it owns.
    keyboard.setCachedComponentImage (nullptr);
}
