/*
 * Turns the about box's arts into C++ source text. Each image is encoded as PNG in memory, written
 * out as a decimal byte array with a matching size constant, and declared extern in a header. Both
 * texts are built in full before either file is touched. write returns false as soon as the folder
 * or one of the two files fails.
 */
#include "AboutImageSource.h"

namespace
{
// The returned block holds the whole encoded PNG file, not raw pixels.
juce::MemoryBlock pngData (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

void appendArray (juce::String& text, const juce::String& name, const juce::MemoryBlock& data)
{
    text << "const unsigned char " << name << "[] = {";
    for (size_t i = 0; i < data.getSize(); ++i)
        text << (i % 20 == 0 ? "\n    " : " ") << (int) static_cast<const unsigned char*> (data.getData())[i]
             << ",";
    text << "\n};\nconst int " << name << "Size = " << (int) data.getSize() << ";\n\n";
}

/** "about_background.png" gives "background". */
juce::String identifier (const SkinArt& art)
{
    return art.file.fromFirstOccurrenceOf ("about_", false, false).upToLastOccurrenceOf (".", false, false);
}
} // namespace

bool AboutImageSource::write (const SkinArtList& art, const juce::File& folder)
{
    juce::String header, source;
    header
        << "#pragma once\n\n// The about box's pictures, drawn by the skin maker.\nnamespace RyxAboutImages\n{\n";
    source << "#include \"RyxAboutImages.h\"\n\nnamespace RyxAboutImages\n{\n";
    for (const auto& a : art)
    {
        const auto name = identifier (a);
        // Each art gives two arrays, for example background_png from the 1x image and
        // background2x_png from its doubled image.
        for (const auto& [suffix, image] :
             {std::pair<const char*, const juce::Image*> ("_png", &a.normal),
              std::pair<const char*, const juce::Image*> ("2x_png", &a.doubled)})
        {
            header << "extern const unsigned char " << name << suffix << "[];\nextern const int " << name
                   << suffix << "Size;\n";
            appendArray (source, name + suffix, pngData (*image));
        }
    }
    header << "} // namespace RyxAboutImages\n";
    source << "} // namespace RyxAboutImages\n";

    // The calls short-circuit, so the header is written only once the folder exists, and the
    // source only after the header succeeded.
    return folder.createDirectory() && folder.getChildFile ("RyxAboutImages.h").replaceWithText (header) &&
           folder.getChildFile ("RyxAboutImages.cpp").replaceWithText (source);
}
