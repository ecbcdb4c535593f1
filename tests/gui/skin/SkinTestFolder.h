#pragma once

#include "gui/skin/ParsedLayoutCache.h"
#include "gui/skin/SkinPaths.h"
#include "support/TempDataRoots.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

/** A skins folder in a temporary data root, with helpers that write layout files and images into
    one skin. Clears the layout and image caches so that files rewritten by a test are read again. */
class SkinTestFolder
{
public:
    explicit SkinTestFolder (const juce::String& skinName = "Test")
        : roots (std::make_shared<TempDataRoots>()), name (skinName)
    {
        skin().createDirectory();
        ParsedLayoutCache::clear();
        juce::ImageCache::releaseUnusedImages();
    }

    /** Another skin in the same skins folder as the given one. */
    SkinTestFolder (const juce::String& skinName, const SkinTestFolder& sameRootAs)
        : roots (sameRootAs.roots), name (skinName)
    {
        skin().createDirectory();
        ParsedLayoutCache::clear();
        juce::ImageCache::releaseUnusedImages();
    }

    ~SkinTestFolder()
    {
        ParsedLayoutCache::clear();
        juce::ImageCache::releaseUnusedImages();
    }

    juce::File skins() const { return SkinPaths::skinsFolder(); }
    juce::File skin() const { return skins().getChildFile (name); }
    juce::File layout() const { return skin().getChildFile ("layout.xml"); }

    /** Writes "layout.xml" (or another file of the skin) with the given entries inside a root. */
    juce::File writeLayout (const juce::String& entries, const juce::String& path = "layout.xml") const
    {
        const auto file = skin().getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<?xml version=\"1.0\"?>\n<skin>\n" + entries + "\n</skin>\n");
        ParsedLayoutCache::clear();
        return file;
    }

    /** Writes a PNG of one colour; ARGB unless rgb is set. */
    juce::File writeImage (const juce::String& path, int width, int height,
                           juce::Colour colour = juce::Colours::red, bool rgb = false) const
    {
        const auto file = skin().getChildFile (path);
        file.getParentDirectory().createDirectory();
        juce::Image image (rgb ? juce::Image::RGB : juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        out.flush();
        juce::ImageCache::releaseUnusedImages();
        return file;
    }

    /** Writes bytes that no image decoder accepts under an image's name. */
    juce::File writeBrokenImage (const juce::String& path) const
    {
        const auto file = skin().getChildFile (path);
        file.replaceWithText ("not an image");
        return file;
    }

private:
    std::shared_ptr<TempDataRoots> roots;
    juce::String name;
};
