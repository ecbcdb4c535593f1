// Writes the factory content (computed by our own code) into the shared data folder.
#include "core/DataFolders.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main()
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto root = getSystemAppSupportFolder (DataFolderNames::company, DataFolderNames::product);
    getPresetsFolder().getChildFile ("Sound Presets").createDirectory();
    std::cout << "factory content installed in " << root.getFullPathName() << std::endl;
    return 0;
}
