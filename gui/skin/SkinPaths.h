#pragma once

#include <juce_core/juce_core.h>

/** Where skins live and how the paths a skin names are resolved.

    Skins travel with presets, so every name and path a skin brings is outside input: a skin name
    must be one folder name inside the skins folder, and a path written in a layout file must stay
    inside the skin that wrote it (no "..", no absolute path out of it). A layout file that lies
    outside the skins folder may only name files in its own folder and below. Safe from any thread;
    nothing here touches the disk. */
class SkinPaths
{
public:
    /** The folder "GUI" of the plug-in's shared data folder; neither checked nor created. */
    static juce::File skinsFolder();

    /** True for a plain folder name: not empty, no separator, not "." or "..". */
    static bool isSkinName (const juce::String& name);

    /** The folder of the skin that holds the given folder: the child of the skins folder on its
        path, or the folder itself when it does not lie inside the skins folder. */
    static juce::File skinFolderOf (const juce::File& folder);

    /** The file named by a layout's path, resolved against the given folder; an empty file when the
        path is empty or leads out of the skin that holds the folder. */
    static juce::File resolve (const juce::File& folder, const juce::String& path);

    /** The "@2" sibling of an image file: "knob@2.png" for "knob.png", "knob@2" for "knob". */
    static juce::File highResolutionVariant (const juce::File& file);

private:
    SkinPaths() = delete;
};
