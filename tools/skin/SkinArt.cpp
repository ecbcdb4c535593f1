/*
 * Renders a vector drawing into two transparent ARGB images, one at 1x and one at 2x, and writes
 * each as a PNG below a skin folder. draw runs the same painter once per scale. doubledFile
 * derives the "@2" name that write uses for the second image.
 */
#include "SkinArt.h"

namespace
{
juce::Image render (int width, int height, float scale, const SkinArt::Painter& paint)
{
    // The pixel size is the scaled size rounded, so a 40 x 14 art becomes 80 x 28 at scale 2; the
    // final true starts the image cleared to transparent.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale),
                       juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    paint (g);
    return image;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    if (!file.getParentDirectory().createDirectory())
        return false;
    // JUCE's FileOutputStream appends to an existing file, so the old file is removed first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace

SkinArt SkinArt::draw (const juce::String& file, Kind kind, int frames, int width, int height,
                       const Painter& paint)
{
    SkinArt art;
    art.file = file;
    art.kind = kind;
    art.frames = frames;
    art.normal = render (width, height, 1.0f, paint);
    art.doubled = render (width, height, 2.0f, paint);
    return art;
}

juce::String SkinArt::doubledFile() const
{
    const juce::File f ("/" + file);
    const auto folder =
        file.containsChar ('/') ? file.upToLastOccurrenceOf ("/", true, false) : juce::String();
    return folder + f.getFileNameWithoutExtension() + "@2" + f.getFileExtension();
}

bool SkinArt::write (const juce::File& skinFolder) const
{
    // The && stops at the first failure, so the 2x file is not attempted when the 1x file fails.
    return writePng (normal, skinFolder.getChildFile (file)) &&
           writePng (doubled, skinFolder.getChildFile (doubledFile()));
}
