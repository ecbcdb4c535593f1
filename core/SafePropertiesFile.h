#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The framework's properties file, holding only values that its own XML parser may be handed:
    it parses every value again whenever it saves (to store a document as an element), and some
    text sends that parser into endless recursion. A value that could is dropped as it is set, so
    nothing stored can make a later save crash. */
class SafePropertiesFile : public juce::PropertiesFile
{
public:
    SafePropertiesFile (const juce::File& settingsFile, const Options& fileOptions);

    /** Removes every value the framework's parser may not be handed; true when one was removed. */
    bool dropUnsafeValues();

protected:
    void propertyChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE (SafePropertiesFile)
};
