#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#ifndef RYX_SNAPSHOT_DIR
#define RYX_SNAPSHOT_DIR "snapshots"
#endif

/** Writes what a component (or an image) looks like to "<name>.png" in the build tree's
    snapshots folder, so that a person can look at the editor's pieces after a test run. */
namespace ComponentSnapshot
{
inline juce::File folder()
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (RYX_SNAPSHOT_DIR);
}

inline bool save (const juce::Image& image, const juce::String& name)
{
    const auto dir = folder();
    if (!dir.createDirectory())
        return false;
    const auto file = dir.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

/** Paints the component and its children into an image of its size (scale 1, or the scale
    given) on an optional background colour. */
inline juce::Image render (juce::Component& c, juce::Colour background = juce::Colours::transparentBlack,
                           float scale = 1.0f)
{
    const int w = juce::jmax (1, juce::roundToInt ((float) c.getWidth() * scale));
    const int h = juce::jmax (1, juce::roundToInt ((float) c.getHeight() * scale));
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, false);
    return image;
}

inline juce::Image save (juce::Component& c, const juce::String& name,
                         juce::Colour background = juce::Colours::transparentBlack, float scale = 1.0f)
{
    auto image = render (c, background, scale);
    save (image, name);
    return image;
}
} // namespace ComponentSnapshot
