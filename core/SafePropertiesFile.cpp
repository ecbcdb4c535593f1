#include "core/SafePropertiesFile.h"

#include "core/XmlReader.h"

SafePropertiesFile::SafePropertiesFile (const juce::File& settingsFile, const Options& fileOptions)
    : juce::PropertiesFile (settingsFile, fileOptions)
{
    dropUnsafeValues();
}

bool SafePropertiesFile::dropUnsafeValues()
{
    const juce::ScopedLock sl (getLock());
    auto& values = getAllProperties();
    bool dropped = false;
    for (int i = values.size(); --i >= 0;)
    {
        if (!XmlReader::isSafeForFrameworkParser (values.getAllValues()[i]))
        {
            values.remove (i);
            dropped = true;
        }
    }
    return dropped;
}

void SafePropertiesFile::propertyChanged()
{
    dropUnsafeValues();
    juce::PropertiesFile::propertyChanged();
}
