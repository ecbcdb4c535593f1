/*
 * Converts older sound-preset files in place on a worker thread. run collects every file with the
 * preset extension below the folder and parses each. updateDocument then moves the root's
 * non-header attributes into a leading parameters child and marks the root, and only documents it
 * changed are written back. Progress is an atomic read from another thread, and write failures are
 * counted under failureLock, which keeps the first result for the getters.
 */
#include "presets/RyxPresetsUpdater.h"

#include "core/FolderWalk.h"
#include "core/XmlReader.h"

namespace
{
constexpr const char* presetExtension = ".SndPr";
constexpr const char* outerHeaderOnly = "outerHeaderOnly";
constexpr const char* parametersElement = "pluginParameters";
} // namespace

RyxPresetsUpdater::RyxPresetsUpdater (const juce::File& soundPresetsFolder, const juce::String& presetTagName)
    : juce::Thread ("Updating Presets"), folder (soundPresetsFolder), tagName (presetTagName)
{
}

RyxPresetsUpdater::~RyxPresetsUpdater()
{
    // Waits up to stopTimeoutMs for run to see threadShouldExit, which it checks between files.
    stopThread (stopTimeoutMs);
}

const juce::StringArray& RyxPresetsUpdater::headerNames()
{
    // Listing the marker itself keeps an outerHeaderOnly="0" on the root instead of moving it to
    // the parameters, before it is set to 1.
    static const juce::StringArray names{"genres", "userTags", "subCategories", "categories",
                                         "author", "rating",   outerHeaderOnly};
    return names;
}

bool RyxPresetsUpdater::updateDocument (juce::XmlElement& root, const juce::String& presetTagName)
{
    // A root of another tag, or one already marked, reports false, so run writes nothing for it.
    if (root.getTagName() != presetTagName || root.getBoolAttribute (outerHeaderOnly))
        return false;

    // A root that already has the parameters child but lacks the marker only gains the marker; its
    // attributes stay where they are.
    if (root.getChildByName (parametersElement) == nullptr)
    {
        auto* parameters = new juce::XmlElement (parametersElement);
        juce::StringArray moved;
        // Names are gathered first and removed afterwards, because removing while indexing would
        // shift later attributes down and skip some.
        for (int i = 0; i < root.getNumAttributes(); ++i)
        {
            const auto name = root.getAttributeName (i);
            if (headerNames().contains (name))
                continue;
            parameters->setAttribute (name, root.getAttributeValue (i));
            moved.add (name);
        }
        for (int i = moved.size(); --i >= 0;)
            root.removeAttribute (moved[i]);
        // Index 0 makes the parameters the root's first child.
        root.insertChildElement (parameters, 0);
    }

    // Example: <RYX2 author="x" cutoff="0.5"> becomes <RYX2 author="x" outerHeaderOnly="1">
    // holding <pluginParameters cutoff="0.5"/>; read again, the marker reads true and the document
    // is left alone.
    root.setAttribute (outerHeaderOnly, 1);
    return true;
}

void RyxPresetsUpdater::run()
{
    // The extension matches ignoring case, as on the file systems the presets come from; each
    // real folder is walked once, whatever links lead back into it, and only plain files count.
    juce::Array<juce::File> files;
    FolderWalk::walk (folder, true, FolderWalk::Find::files, [&] (const FolderWalk::Entry& entry) {
        if (entry.file.getFileName().endsWithIgnoreCase (presetExtension))
            files.add (entry.file);
        // The collecting walk is not stopped by a stop request; only the per-file loop checks it.
        return true;
    });

    // Only parsed files advance the count, so with 3 of 4 files parsing, progress ends at 0.75.
    int parsed = 0;
    for (const auto& file : files)
    {
        // No cancel button: only a closing plug-in stops the run.
        if (threadShouldExit())
            return;

        auto root = XmlReader::parse (file);
        if (root == nullptr)
            continue;
        // Progress moves before the file is updated and written.
        progress = (double) ++parsed / (double) files.size();

        if (!updateDocument (*root, tagName))
            continue;
        if (const auto written = UserFileWriter::writeXml (file, *root, juce::XmlElement::TextFormat());
            !written)
        {
            // The count and first failure are read from another thread, so both change under the
            // lock together.
            const juce::ScopedLock sl (failureLock);
            if (failureCount++ == 0)
                firstFailure = written;
        }
    }
}

int RyxPresetsUpdater::getFailureCount() const
{
    const juce::ScopedLock sl (failureLock);
    return failureCount;
}

UserFileWriter::Result RyxPresetsUpdater::getFirstFailure() const
{
    const juce::ScopedLock sl (failureLock);
    return firstFailure;
}
