/*
 * Draws the playing-surface art (wheels, fader and bar thumbs, keyboard keys) by passing drawing
 * callbacks to SkinArt::draw, each of which paints a vertical strip of frames. The helpers in the
 * unnamed namespace each paint one frame into a given rectangle. The public functions stack those
 * frames top to bottom: for a wheel, one frame per value from 0 to 1; for a key, its up frame
 * above its down frame. All colours come from SkinPalette.
 */
#include "SkinPerformanceArt.h"

#include "SkinPalette.h"

#include <cmath>

namespace SkinPerformanceArt
{
namespace
{
// How far the wheel turns between its ends, in radians of its cylinder.
constexpr float wheelSwing = 1.15f;
// The ridge spacing is pi / ridges. The loop's k from -18 to 18 gives 37 candidate angles across
// half a turn either way, and only those facing the viewer are drawn.
constexpr int ridges = 18;

// Paints one wheel frame; value in 0..1 rolls the ridges and moves the marker, and centred adds
// two ticks at the slot's edges level with the wheel's middle.
void drawWheel (juce::Graphics& g, juce::Rectangle<float> frame, float value, bool centred)
{
    g.setColour (SkinPalette::well);
    g.fillRoundedRectangle (frame.reduced (0.5f), 3.0f);
    g.setColour (SkinPalette::wellEdge);
    g.drawRoundedRectangle (frame.reduced (0.5f), 3.0f, 1.0f);

    // The radius is half the body's height, so a projected angle of plus or minus 90 degrees lands
    // on the body's top or bottom edge.
    const auto body = frame.reduced (3.0f, 4.0f);
    const auto cy = body.getCentreY();
    const auto radius = body.getHeight() * 0.5f;

    // A cylinder lit from the front: dark where it turns away at the top and bottom.
    juce::ColourGradient shade (SkinPalette::knobShade.darker (0.6f), 0.0f, body.getY(),
                                SkinPalette::knobShade.darker (0.6f), 0.0f, body.getBottom(), false);
    shade.addColour (0.5, SkinPalette::knobFace.brighter (0.1f));
    g.setGradientFill (shade);
    g.fillRoundedRectangle (body, 2.0f);

    // Grip ridges turn with the wheel and crowd together towards its edges.
    const auto phase = value * 2.0f * wheelSwing;
    const auto step = juce::MathConstants<float>::pi / (float) ridges;
    for (int k = -ridges; k <= ridges; ++k)
    {
        // fmod keeps the offset below one spacing, so as value grows every ridge slides up by less
        // than a spacing and the pattern repeats, reading as a roll. For value 0.5, phase is 1.15,
        // step is about 0.1745 and the offset about 0.103.
        const auto theta = (float) k * step + std::fmod (phase, step);
        // Ridges within 4 % of the edge are skipped, where cos is near zero and they would be
        // squeezed to nothing.
        if (std::abs (theta) >= juce::MathConstants<float>::halfPi * 0.96f)
            continue;
        // Positive angles lie above the centre; the sine projection packs ridges closer near the
        // edges. depth = cos(theta) fades and thins each ridge: at the centre the dark band is 1.0
        // px high, at 60 degrees 0.6 px.
        const auto y = cy - radius * std::sin (theta);
        const auto depth = std::cos (theta);
        g.setColour (juce::Colours::black.withAlpha (0.55f * depth));
        g.fillRect (juce::Rectangle<float> (body.getX(), y - 0.5f, body.getWidth(), 0.8f * depth + 0.2f));
        g.setColour (SkinPalette::knobRim.withAlpha (0.5f * depth));
        // A rim-coloured highlight sits just under each dark groove.
        g.fillRect (juce::Rectangle<float> (body.getX(), y + 0.4f, body.getWidth(), 0.5f * depth));
    }

    // The marker: where the value sits on the cylinder.
    const auto markerTheta = (value - 0.5f) * 2.0f * wheelSwing;
    // markerTheta runs from -1.15 at value 0 (below the centre) to +1.15 at value 1 (above it). At
    // either end the marker is 2.5 * cos(1.15), about 1 px high; at the centre it is 2.5 px.
    const auto markerY = cy - radius * std::sin (markerTheta);
    const auto markerHeight = 2.5f * std::cos (markerTheta);
    // A faint band twice the marker's height, then the solid core of the marker.
    g.setColour (SkinPalette::accent.withAlpha (0.3f));
    g.fillRect (
        juce::Rectangle<float> (body.getX(), markerY - markerHeight, body.getWidth(), markerHeight * 2.0f));
    g.setColour (SkinPalette::accent);
    g.fillRect (
        juce::Rectangle<float> (body.getX(), markerY - markerHeight * 0.5f, body.getWidth(), markerHeight));

    if (centred)
    {
        g.setColour (SkinPalette::caption);
        g.fillRect (juce::Rectangle<float> (frame.getX() + 0.5f, cy - 0.5f, 1.5f, 1.0f));
        g.fillRect (juce::Rectangle<float> (frame.getRight() - 2.0f, cy - 0.5f, 1.5f, 1.0f));
    }
}

// Paints one white-key frame; roundLeft and roundRight round only its bottom-left and bottom-right
// corners.
void drawWhiteKey (juce::Graphics& g, juce::Rectangle<float> frame, bool down, bool roundLeft,
                   bool roundRight)
{
    const auto bottomDrop = down ? 1.0f : 3.0f; // a pressed key sinks: less of its front shows
    // The one-pixel trim on the right leaves room for the gap line drawn last.
    const auto face = frame.withTrimmedRight (1.0f).withTrimmedBottom (1.0f);

    juce::Path shape;
    shape.addRoundedRectangle (face.getX(), face.getY(), face.getWidth(), face.getHeight(), 2.5f, 2.5f, false,
                               false, roundLeft, roundRight);
    g.setGradientFill (
        juce::ColourGradient (down ? SkinPalette::ivoryShade : SkinPalette::ivory, 0.0f, face.getY(),
                              down ? SkinPalette::ivoryShade.darker (0.1f) : SkinPalette::ivoryShade, 0.0f,
                              face.getBottom(), false));
    g.fillPath (shape);

    // The front edge of the key, and the shadow the black keys cast on its top.
    g.setColour (juce::Colours::black.withAlpha (0.18f));
    // The darker band along the bottom is 3 px high when up and 1 px when down.
    g.fillRect (face.withTop (face.getBottom() - bottomDrop));
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.3f), 0.0f, face.getY(),
                                             juce::Colours::transparentBlack, 0.0f, face.getY() + 5.0f,
                                             false));
    g.fillRect (face.withHeight (5.0f));

    if (down)
    {
        g.setColour (SkinPalette::accent);
        // A pressed key gets a 2-px accent bar, 3 px above its bottom and inset 1.5 px on each
        // side.
        g.fillRect (face.withTop (face.getBottom() - 3.0f).withHeight (2.0f).reduced (1.5f, 0.0f));
    }

    // The gap to the next key.
    g.setColour (juce::Colour (0xFF6A7079));
    // The gap is the frame's last pixel column, outside the face.
    g.fillRect (frame.withLeft (frame.getRight() - 1.0f));
}

// Paints one black-key frame; tilt moves the start of the front's gradient sideways, so the light
// runs slightly diagonal.
void drawBlackKey (juce::Graphics& g, juce::Rectangle<float> frame, bool down, float tilt)
{
    const auto body = frame.withTrimmedBottom (0.5f);
    g.setGradientFill (juce::ColourGradient (SkinPalette::ebonyShade, 0.0f, body.getY(), SkinPalette::ebony,
                                             0.0f, body.getBottom(), false));
    g.fillRoundedRectangle (body, 1.5f);

    // The sloped front of the key catches the light; a pressed key shows less of it.
    const auto front =
        body.reduced (1.5f, 0.0f).withTop (body.getBottom() - (down ? 4.0f : 7.0f)).withTrimmedBottom (1.5f);
    // The front is inset 1.5 px at each side and ends 1.5 px above the bottom, so the lit slope is
    // 5.5 px high when up and 2.5 px when down.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF4A4F57), front.getX() + tilt, front.getY(),
                                             juce::Colour (0xFF2C3036), front.getX(), front.getBottom(),
                                             false));
    g.fillRoundedRectangle (front, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    // A one-pixel sheen down the left side, stopping 8 px short of the bottom so it ends above the
    // front.
    g.fillRect (body.reduced (1.5f, 0.0f)
                    .withHeight (body.getHeight() - 8.0f)
                    .withWidth (1.0f)
                    .translated (1.0f, 0.0f));

    if (down)
    {
        g.setColour (SkinPalette::accent);
        g.fillRect (front.withTop (front.getBottom() - 1.5f));
    }
}
} // namespace

// Frame i is drawn at y = i * height with value i / 153, so frame 0 shows value 0 and frame 153
// shows value 1.
SkinArt wheelStrip (const juce::String& file, int width, int height, bool centred)
{
    return SkinArt::draw (file, SkinArt::Kind::wheel, wheelFrames, width, height * wheelFrames,
                          [=] (juce::Graphics& g) {
                              for (int i = 0; i < wheelFrames; ++i)
                                  drawWheel (g, {0.0f, (float) (i * height), (float) width, (float) height},
                                             (float) i / (float) (wheelFrames - 1), centred);
                          });
}

// A dark outline, a gradient cap inset 1 px, and a 1-px pointer line across the middle, 2 px in
// from each side.
SkinArt faderThumb (const juce::String& file, int width, int height)
{
    return SkinArt::draw (file, SkinArt::Kind::thumb, 1, width, height, [=] (juce::Graphics& g) {
        const juce::Rectangle<float> cap (0.0f, 0.0f, (float) width, (float) height);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (cap.reduced (0.5f), 2.0f);
        g.setGradientFill (juce::ColourGradient (SkinPalette::knobRim.brighter (0.2f), 0.0f, 0.0f,
                                                 SkinPalette::knobShade, 0.0f, (float) height, false));
        g.fillRoundedRectangle (cap.reduced (1.0f), 1.5f);
        g.setColour (SkinPalette::pointer);
        g.fillRect (juce::Rectangle<float> (2.0f, (float) height * 0.5f - 0.5f, (float) width - 4.0f, 1.0f));
    });
}

// A translucent accent fill over the whole area with a solid 2-px bar at its horizontal centre.
SkinArt barThumb (const juce::String& file, int width, int height)
{
    return SkinArt::draw (file, SkinArt::Kind::thumb, 1, width, height, [=] (juce::Graphics& g) {
        const juce::Rectangle<float> area (0.0f, 0.0f, (float) width, (float) height);
        g.setColour (SkinPalette::accent.withAlpha (0.3f));
        g.fillRoundedRectangle (area, 1.5f);
        g.setColour (SkinPalette::accent);
        g.fillRoundedRectangle (area.withSizeKeepingCentre (2.0f, (float) height), 1.0f);
    });
}

// The list holds twelve arts: three black, then the seven white in the order of files.white, then
// first and last. Each drawing callback captures its sizes and flags by value.
SkinArtList keys (const KeyFiles& files, int whiteWidth, int whiteHeight, int blackWidth, int blackHeight)
{
    SkinArtList list;
    const auto black = [&] (const juce::String& file, float tilt) {
        list.push_back (SkinArt::draw (
            file, SkinArt::Kind::twoFrames, 2, blackWidth, blackHeight * 2, [=] (juce::Graphics& g) {
                // down 0 is the up frame at y 0; down 1 is the pressed frame one key height below
                // it.
                for (int down = 0; down < 2; ++down)
                    drawBlackKey (
                        g, {0.0f, (float) (down * blackHeight), (float) blackWidth, (float) blackHeight},
                        down != 0, tilt);
            }));
    };
    const auto white = [&] (const juce::String& file, bool roundLeft, bool roundRight) {
        list.push_back (SkinArt::draw (
            file, SkinArt::Kind::twoFrames, 2, whiteWidth, whiteHeight * 2, [=] (juce::Graphics& g) {
                for (int down = 0; down < 2; ++down)
                    drawWhiteKey (
                        g, {0.0f, (float) (down * whiteHeight), (float) whiteWidth, (float) whiteHeight},
                        down != 0, roundLeft, roundRight);
            }));
    };

    // The light falls on the black keys' fronts a little from the side they lean to.
    black (files.blackLeft, -1.0f);
    black (files.blackCenter, 0.0f);
    black (files.blackRight, 1.0f);
    for (const auto& file : files.white)
        white (file, false, false);
    // The first key rounds only its bottom-left corner and the last only its bottom-right.
    white (files.first, true, false);
    white (files.last, false, true);
    return list;
}
} // namespace SkinPerformanceArt
