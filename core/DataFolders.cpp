/*
 * Builds the application-data paths from the two roots the platform layer supplies. Each child or
 * folder function names a subfolder, creates it if it is missing and returns it whether or not
 * that worked. The folder functions chain, so the company folder is created before the product
 * folder inside it.
 */
#include "core/DataFolders.h"

#include "platform/AppSupportRoots.h"
#include "platform/FileNameMatching.h"

namespace
{
juce::File createdChild (const juce::File& parent, const juce::String& name)
{
    auto child = parent.getChildFile (name);
    child.createDirectory(); // failure is left to the caller's later reads and writes
    return child;
}
} // namespace

juce::File getUserAppSupportRoot()
{
    return AppSupportRoots::getUserRoot();
}

juce::File getUserAppSupportChild (const juce::String& name)
{
    return createdChild (getUserAppSupportRoot(), name);
}

juce::File getUserAppSupportFolder (const juce::String& company, const juce::String& product)
{
    return createdChild (getUserAppSupportChild (company), product);
}

juce::File getSystemAppSupportRoot()
{
    return AppSupportRoots::getSystemRoot();
}

juce::File getSystemAppSupportChild (const juce::String& name)
{
    return createdChild (getSystemAppSupportRoot(), name);
}

juce::File getSystemAppSupportFolder (const juce::String& company, const juce::String& product)
{
    return createdChild (getSystemAppSupportChild (company), product);
}

// The company and product folders on the way are created by this call.
juce::File getPresetsFolder()
{
    // Matched ignoring case: the preset loader names the same folder "presets".
    return FileNameMatching::childIgnoringCase (
        getSystemAppSupportFolder (DataFolderNames::company, DataFolderNames::product),
        DataFolderNames::presets);
}
