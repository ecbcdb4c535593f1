/*
 * Runs every factory content writer into one shared list, in a fixed order, and stops at the first
 * writer that fails. On failure the caller gets an empty array, and entries appended by earlier
 * writers are dropped.
 */
#include "RyxFactoryContent.h"

#include "FactoryArpPresets.h"
#include "FactoryChordPresets.h"
#include "FactoryGEnvPresets.h"
#include "FactoryImpulses.h"
#include "FactoryPresets.h"
#include "FactorySamples.h"
#include "FactoryWavetables.h"

juce::Array<FactoryFile> RyxFactoryContent::writeAll()
{
    juce::Array<FactoryFile> written;
    // The sound presets name the waves and arpeggiator patterns, so they come last.
    if (!FactoryWavetables::write (written) || !FactorySamples::write (written) ||
        !FactoryImpulses::write (written) || !FactoryArpPresets::write (written) ||
        !FactoryChordPresets::write (written) || !FactoryGEnvPresets::write (written) ||
        !FactoryPresets::write (written))
        return {};
    // Holds every writer's entries in the order they were written.
    return written;
}
