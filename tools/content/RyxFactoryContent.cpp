#include "RyxFactoryContent.h"

#include "FactorySamples.h"
#include "FactoryWavetables.h"

juce::Array<FactoryFile> RyxFactoryContent::writeAll()
{
    juce::Array<FactoryFile> written;
    if (!FactoryWavetables::write (written) || !FactorySamples::write (written))
        return {};
    return written;
}
