// Writes the factory content (computed by our own code) into the shared data folder.
#include "RyxFactoryContent.h"
#include "core/DataFolders.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main()
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto root = getSystemAppSupportFolder (DataFolderNames::company, DataFolderNames::product);
    getPresetsFolder().getChildFile ("Sound Presets").createDirectory();

    const auto written = RyxFactoryContent::writeAll();
    if (written.isEmpty())
    {
        std::cerr << "could not write the factory content into " << root.getFullPathName() << std::endl;
        return 1;
    }

    std::cout << written.size() << " factory files installed in " << root.getFullPathName() << std::endl;
    return 0;
}
