/*
 * Works out the oscillators' file locations, the stored form of their paths and the "HD" and "3D"
 * decisions, builds browse lists and copies files into the user's "Imported" folders. Every
 * function is static and reads or writes only the file system, with paths built from the shared
 * data folder. buildOscFileList makes a single folder walk, and the main and sampler folder lists
 * are built from it per source. copyToUserFolder finds a free or already matching name, with
 * numberedName keeping a sample's root-note suffix last, and reports its outcome through a
 * UserFileWriter::Result.
 */
#include "synth/RyxOscFiles.h"

#include "core/AudioFileReader.h"
#include "core/DataFolders.h"
#include "core/FolderWalk.h"
#include "synth/RyxSamplerTable.h"

#include <cerrno>
#include <vector>

namespace
{
// This caps the numbered names tried: "(2)" up to "(10000)". When that last one is taken too, the
// copy fails with EEXIST.
constexpr int maxImportNameTries = 10000;

juce::File fileFor (const juce::String& path)
{
    // Relative and empty paths give the default File, which the callers test for as "no file".
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

/** Name number n for a file that collides in the import folder. The counter goes before the
    text after the last "_", where a sample's root note is read from. */
juce::String numberedName (const juce::String& fileName, int n)
{
    // For example, "Piano_C3.wav" with n 2 gives "Piano" + " (2)" + "_C3.wav" = "Piano
    // (2)_C3.wav".
    const auto counter = " (" + juce::String (n) + ")";
    if (fileName.containsChar ('_'))
        return fileName.upToLastOccurrenceOf ("_", false, false) + counter +
               fileName.fromLastOccurrenceOf ("_", true, false);

    // A file with no "_" whose bare name is itself a note name N keeps that note readable at the
    // end: "N.wav" becomes "N (2)_N.wav".
    const auto bareName = fileName.upToFirstOccurrenceOf (".", false, false);
    if (RyxSamplerTable::getNoteNames().contains (bareName))
        return bareName + counter + "_" + fileName;

    // "Pad.wav" becomes "Pad (2).wav", and a name without a dot becomes "Pad (2)".
    return bareName + counter + fileName.fromFirstOccurrenceOf (".", true, false);
}

void appendOscFolders (juce::StringArray& list, const char* oscFolderName)
{
    // Sources are appended in the order Factory, User, DLC, so the list is grouped by source and
    // sorted only within each group.
    const auto waves = RyxOscFiles::getFactoryWavesFolder();
    for (auto* source :
         {RyxOscFiles::factoryFolderName, RyxOscFiles::userFolderName, RyxOscFiles::dlcFolderName})
        list.addArray (RyxOscFiles::buildOscFileList (
            waves.getChildFile (source).getChildFile (oscFolderName), RyxOscFiles::audioFileWildcard));
}
} // namespace

const juce::StringArray& RyxOscFiles::getSubWaveNames()
{
    static const juce::StringArray names{"Square.wav", "Triangle.wav", "Sine.aif"};
    return names;
}

juce::File RyxOscFiles::getSystemDataFolder()
{
    return getSystemAppSupportFolder (DataFolderNames::company, DataFolderNames::product);
}

juce::File RyxOscFiles::getFactoryWavesFolder()
{
    return getSystemDataFolder().getChildFile (wavesFolderName);
}

juce::File RyxOscFiles::getDefaultWavetable()
{
    return getFactoryWavesFolder()
        .getChildFile (factoryFolderName)
        .getChildFile (mainOscFolderName)
        .getChildFile (RyxOscFiles::analogFolderName)
        .getChildFile (RyxOscFiles::defaultWavetableName);
}

juce::File RyxOscFiles::getUserMainOscFolder()
{
    return getFactoryWavesFolder().getChildFile (userFolderName).getChildFile (mainOscFolderName);
}

juce::File RyxOscFiles::getUserSamplerOscFolder()
{
    return getFactoryWavesFolder().getChildFile (userFolderName).getChildFile (samplerOscFolderName);
}

juce::String RyxOscFiles::resolveStoredPath (const juce::String& storedPath)
{
    if (storedPath.isEmpty() || storedPath.startsWithChar ('~') || storedPath.startsWithChar ('/'))
        return storedPath;

    // A state saved on another system may have written the relative path with backslashes.
    return getSystemDataFolder().getChildFile (storedPath.replaceCharacter ('\\', '/')).getFullPathName();
}

juce::String RyxOscFiles::toStoredPath (const juce::String& path)
{
    const auto file = fileFor (path);
    // A file outside the data folder gets ".." steps, which resolveStoredPath joins back onto the
    // same folder.
    return file == juce::File() ? path : file.getRelativePathFrom (getSystemDataFolder());
}

juce::String RyxOscFiles::withHdVariant (const juce::String& path, bool hdMode)
{
    const auto file = fileFor (path);
    if (!hdMode || file == juce::File() || !file.exists())
        return path;

    // Only the folder is tested: a missing file in it leaves the oscillator empty.
    const auto hdFolder = file.getParentDirectory().getChildFile (hdFolderName);
    // For example, ".../Analog/Saw.wav" becomes ".../Analog/HD/Saw.wav" when ".../Analog/HD"
    // exists.
    return hdFolder.exists() ? hdFolder.getChildFile (file.getFileName()).getFullPathName() : path;
}

juce::String RyxOscFiles::withoutHdVariant (const juce::String& path)
{
    const auto file = fileFor (path);
    // For example, ".../Analog/HD/Saw.wav" becomes ".../Analog/Saw.wav".
    if (file == juce::File() || file.getParentDirectory().getFileName() != hdFolderName)
        return path;
    return file.getParentDirectory().getParentDirectory().getChildFile (file.getFileName()).getFullPathName();
}

bool RyxOscFiles::isWavetable3D (const juce::String& path)
{
    const auto file = fileFor (path);
    // The whole parent path is searched, so "3D" in the name of any folder above the file counts.
    return file != juce::File() && file.getParentDirectory().getFullPathName().contains (threeDMarker);
}

bool RyxOscFiles::isLoadableFile (const juce::String& path)
{
    return fileFor (path).existsAsFile();
}

juce::StringArray RyxOscFiles::buildOscFileList (const juce::File& folder, const juce::String& wildcard)
{
    // One walk: each folder found is noted with the folder it sits in, and the first matching
    // file of a folder marks it and every folder above it. Searching each folder found again
    // for its files made a deep library take minutes.
    struct Found
    {
        juce::String path;
        int parent; // -1: the folder walked
        bool holdsFiles = false;
    };
    std::vector<Found> found; // in the walk's numbers' order

    FolderWalk::walk (folder, true, FolderWalk::Find::filesAndFolders, [&] (const FolderWalk::Entry& entry) {
        if (entry.isFolder)
        {
            // Only folders are pushed, so index i in found equals the walk's folder number that
            // entry.parent refers to. A file sitting directly in the walked folder has parent -1
            // and is never counted.
            found.push_back ({entry.file.getFullPathName(), entry.parent});
        }
        else if (entry.parent >= 0 && !found[(size_t) entry.parent].holdsFiles &&
                 FolderWalk::matchesWildcard (entry.file.getFileName(), wildcard))
        {
            // Marking stops at the first folder already marked, since its ancestors were marked at
            // that time. Files in A/B/C mark C, B and A; a later file in A/B/D marks only D.
            for (int i = entry.parent; i >= 0 && !found[(size_t) i].holdsFiles; i = found[(size_t) i].parent)
                found[(size_t) i].holdsFiles = true;
        }
        return true;
    });

    std::vector<juce::String> listed;
    for (auto& f : found)
        if (f.holdsFiles)
            listed.push_back (std::move (f.path));
    // The framework's natural file order, without asking the file system about each entry again.
    std::stable_sort (listed.begin(), listed.end(), [] (const juce::String& a, const juce::String& b) {
        // compareNatural is case-insensitive here and orders "Pad 2" before "Pad 10". The stable
        // sort keeps walk order for equal paths.
        return a.compareNatural (b, false) < 0;
    });

    juce::StringArray result;
    result.ensureStorageAllocated ((int) listed.size());
    for (const auto& path : listed)
        result.add (path);
    return result;
}

juce::StringArray RyxOscFiles::buildMainOscFolders()
{
    juce::StringArray list;
    appendOscFolders (list, mainOscFolderName);

    // The HD variants are reached through their normal folder, never browsed on their own.
    for (int i = list.size(); --i >= 0;)
        if (juce::File (list[i]).getFileName() == hdFolderName)
            list.remove (i);
    return list;
}

juce::StringArray RyxOscFiles::buildSamplerOscFolders()
{
    juce::StringArray list;
    appendOscFolders (list, samplerOscFolderName);
    return list;
}

juce::StringArray RyxOscFiles::findSubWaveFiles (juce::AudioFormatManager& formats)
{
    // Sub waves are looked up only in the Factory source.
    const auto subs = getFactoryWavesFolder().getChildFile (factoryFolderName).getChildFile (subsFolderName);
    juce::StringArray result;
    for (const auto& name : getSubWaveNames())
    {
        const auto path = subs.getChildFile (name).getFullPathName();
        // A wave that is missing or fails to open is left out, so the later names move up a place.
        if (AudioFileReader::open (formats, path) != nullptr)
            result.add (path);
    }
    return result;
}

juce::File RyxOscFiles::copyToUserFolder (const juce::String& sourcePath, bool sampler,
                                          UserFileWriter::Result* outcome)
{
    UserFileWriter::Result result;
    // Every return goes through done, so outcome always receives the final result.
    auto done = [&result, outcome] (const juce::File& file) {
        if (outcome != nullptr)
            *outcome = result;
        return file;
    };
    const auto source = fileFor (sourcePath);
    // The source is recorded first, so a source failure reports which file it was.
    result.file = source;
    if (!source.existsAsFile())
    {
        result.failure = UserFileWriter::Failure::sourceUnreadable;
        return done ({});
    }

    const auto folder =
        (sampler ? getUserSamplerOscFolder() : getUserMainOscFolder()).getChildFile (importedFolderName);
    // The folder's result replaces result, and its false state ends the copy with that failure.
    if (result = UserFileWriter::createFolder (folder); !result)
        return done ({});

    auto target = folder.getChildFile (source.getFileName());
    // The first clash is tried as "(2)", and each later loop tries the next number.
    for (int n = 2; target.exists(); ++n)
    {
        // The same file, or an earlier copy of it: nothing to copy.
        if (target == source || (target.existsAsFile() && target.hasIdenticalContentTo (source)))
        {
            result.file = target;
            return done (target);
        }
        if (n > maxImportNameTries)
        {
            result.file = target;
            result.failure = UserFileWriter::Failure::other;
            result.error = EEXIST;
            return done ({});
        }
        target = folder.getChildFile (numberedName (source.getFileName(), n));
    }

    // Only a successful copy returns target; any failure returns {} with the copy's result.
    result = UserFileWriter::copy (source, target);
    return done (result ? target : juce::File());
}
