#pragma once

#include <juce_graphics/juce_graphics.h>

/** Writes an image as a PDF of one page the image's size (a pixel to a point), for typesetters
    that place pictures only as PDF. The pixels go in losslessly (Flate); transparent pixels are
    laid over white, as on paper. */
class PdfPicture
{
public:
    /** Writes the document for image to file, replacing it. Returns whether it was written. */
    static bool write (const juce::Image& image, const juce::File& file);

    /** The document's bytes. */
    static juce::MemoryBlock make (const juce::Image& image);

private:
    PdfPicture() = delete;
};
