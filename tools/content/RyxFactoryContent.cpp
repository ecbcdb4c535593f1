#include "RyxFactoryContent.h"

#include "FactoryArpPresets.h"
#include "FactoryPresets.h"
#include "FactorySamples.h"
#include "FactoryWavetables.h"

juce::Array<FactoryFile> RyxFactoryContent::writeAll()
{
    juce::Array<FactoryFile> written;
    // The sound presets name the waves and arpeggiator patterns, so they come last.
    if (!FactoryWavetables::write (written) || !FactorySamples::write (written) ||
        !FactoryArpPresets::write (written) || !FactoryPresets::write (written))
        return {};
    return written;
}
