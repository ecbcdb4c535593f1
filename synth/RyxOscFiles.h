#pragma once

#include "core/UserFileWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

/** Where the oscillators' wavetables and samples live, and the file decisions behind the
    synthesiser's oscillator file operations: resolving stored paths, the "HD" variant, the 3D
    decision, the browse lists, the sub-wave list and the copy into the user's "Imported" folders.
    Nothing here holds state; the synthesiser keeps the file lists and tables and calls these on
    the message thread or on the thread that restores a plug-in state. The content generator
    writes into the same folders. */
class RyxOscFiles
{
public:
    static constexpr const char* wavesFolderName = "Waves";
    static constexpr const char* factoryFolderName = "Factory";
    static constexpr const char* userFolderName = "User";
    static constexpr const char* dlcFolderName = "DLC";
    static constexpr const char* mainOscFolderName = "Main Osc";
    static constexpr const char* samplerOscFolderName = "Sampler Osc";
    static constexpr const char* subsFolderName = "Subs";
    static constexpr const char* importedFolderName = "Imported";
    static constexpr const char* hdFolderName = "HD";
    /** A wavetable in a folder whose path holds this is a 3D table (2048-sample frames). */
    static constexpr const char* threeDMarker = "3D";
    static constexpr const char* analogFolderName = "Analog";
    static constexpr const char* defaultWavetableName = "- Saw -.wav";
    static constexpr const char* audioFileWildcard = "*.wav;*.aif;*.wave;*.aiff";

    /** The sub waves in sub-type order, in Waves/Factory/Subs. */
    static const juce::StringArray& getSubWaveNames();

    /** The plug-in's shared data folder (created when missing): stored paths are relative to it. */
    static juce::File getSystemDataFolder();
    /** Its child "Waves" (not created). */
    static juce::File getFactoryWavesFolder();
    /** Waves/Factory/Main Osc/Analog/"- Saw -.wav", the table an oscillator is reset to. */
    static juce::File getDefaultWavetable();
    static juce::File getUserMainOscFolder();
    static juce::File getUserSamplerOscFolder();

    /** A stored path made absolute: empty paths and paths starting with "~" or "/" stay as they
        are; any other is relative to the shared data folder, with backslashes read as "/". */
    static juce::String resolveStoredPath (const juce::String& storedPath);
    /** The inverse, for the plug-in state: relative to the shared data folder; empty stays empty. */
    static juce::String toStoredPath (const juce::String& path);

    /** With the HD mode on, the file of the same name in an existing "HD" folder beside an
        existing file; otherwise path unchanged. */
    static juce::String withHdVariant (const juce::String& path, bool hdMode);
    /** A file inside a folder named exactly "HD" becomes the file of that name one folder up. */
    static juce::String withoutHdVariant (const juce::String& path);
    /** Whether the path of the folder holding the file contains "3D" (case-sensitive). */
    static bool isWavetable3D (const juce::String& path);
    /** Whether the path names an existing file (not a folder); the loaders make a table only then. */
    static bool isLoadableFile (const juce::String& path);

    /** Every folder below folder, at any depth, that holds a file matching wildcard somewhere
        below it, in natural path order. One walk of the folder: a folder reached again through
        a link is listed once, by the way met first, and the walk's bounds hold. */
    static juce::StringArray buildOscFileList (const juce::File& folder, const juce::String& wildcard);
    /** The browse folders of the main oscillators over Factory, User and DLC, without "HD" folders. */
    static juce::StringArray buildMainOscFolders();
    /** The browse folders of the sampler oscillators over Factory, User and DLC. */
    static juce::StringArray buildSamplerOscFolders();
    /** Full paths of the sub waves that open as audio, in sub-type order. */
    static juce::StringArray findSubWaveFiles (juce::AudioFormatManager& formats);

    /** Copies an oscillator's file into the "Imported" folder of the user's main or sampler
        folder, creating it when missing. A file already there is used as it is; a different
        file of the same name is kept and the copy gets a free name that keeps the root-note
        text at its end ("Piano (2)_C3.wav"). Returns the file to load, or {} when the copy failed;
        outcome, when given, tells why. */
    static juce::File copyToUserFolder (const juce::String& sourcePath, bool sampler,
                                        UserFileWriter::Result* outcome = nullptr);

private:
    RyxOscFiles() = delete;
};
