#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <unordered_map>

/** Decodes the images of skins, after SkinImageCheck has passed the file's header, with our own
    reads on the system libpng and libjpeg.

    The framework's PNG reader, built on the system libpng, returns from libpng's error callback
    instead of jumping out of it, so libpng runs on past the error of a damaged file into a frame
    that is gone. Here every error of either library jumps back to the read that called it, and
    nothing of ours with a destructor lives between the two. An image that is refused, damaged or cut
    short gives a null image, as a missing file does.

    Decoded files go into the framework's image cache under the key its getFromFile gives them, so
    an image that several components use is decoded once, and the framework's own getFromFile
    finds it there. Any thread (the image cache takes its own lock). */
class SkinImageReader
{
public:
    /** The image of a file's bytes: PNG (ARGB, or RGB when it has no transparency) or JPEG (RGB),
        as the framework's readers give them. */
    static juce::Image decode (const void* data, size_t size);

    /** Reads (through OutsideFile: a regular file only) and decodes a file of at most
        SkinImageCheck::maxFileBytes; not cached. */
    static juce::Image loadFile (const juce::File& file);

    /** The file's image from the image cache, decoded and cached first when it is not there. A
        file that gave no image is not read again until it is written again: a skin's cut
        knob would otherwise be decoded once for every control that shows it. */
    static juce::Image getFromFile (const juce::File& file);

    /** The same for images built into the plug-in, cached as the framework caches them (by address). */
    static juce::Image getFromMemory (const void* data, int size);

private:
    SkinImageReader() = delete;

    /** Files that gave no image, by cache key, with the inode, size and time they had then. */
    class Failures
    {
    public:
        bool isKnown (const juce::File& file, juce::int64 key);
        void add (const juce::File& file, juce::int64 key);

    private:
        using Version = std::array<juce::int64, 3>; // inode, size, modification time
        static Version versionOf (const juce::File& file);
        static constexpr size_t maxKept = 4096;

        juce::CriticalSection mutex;
        std::unordered_map<juce::int64, Version> versions;
    };
    static Failures failures;
};
