#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

/** One image of a skin, drawn twice from the same vector drawing: once at its own size and once
    at twice the pixels for the "@2" file (never upscaled). The kind says how the widgets read it,
    so that the skin's tests can check its frame layout. */
struct SkinArt
{
    enum class Kind
    {
        picture, // a background, drawn stretched over its component
        knobStrip, // square frames top to bottom, minimum first; a second column for disabled
        twoFrames, // two frames stacked: off (or up) above on (or down)
        wheel, // 154 frames top to bottom
        thumb // one picture moved along a slider's track
    };

    /** Path relative to the skin folder, for example "Images/knob_m.png". */
    juce::String file;
    Kind kind = Kind::picture;
    int frames = 1;
    juce::Image normal, doubled;

    /** Draws with coordinates in 1x pixels; called once per resolution with the scale applied. */
    using Painter = std::function<void (juce::Graphics&)>;

    static SkinArt draw (const juce::String& file, Kind kind, int frames, int width, int height,
                         const Painter& paint);

    /** The "@2" file name of this art's file. */
    juce::String doubledFile() const;

    /** Writes both PNG files below the folder; false when one could not be written. */
    bool write (const juce::File& skinFolder) const;
};

using SkinArtList = std::vector<SkinArt>;
