#pragma once

#include "FactoryFile.h"

/** Designs and writes the factory arpeggiator presets into "Arp Presets/Factory": a few patterns
    of our own, each set on a real processor's arpeggiator and written through its own preset
    writer, so the files always match the current format. Used by the content generator. */
class FactoryArpPresets
{
public:
    static constexpr const char* folderName = "Factory";

    /** Writes every preset and appends them to written. False when a file could not be written. */
    static bool write (juce::Array<FactoryFile>& written);

private:
    FactoryArpPresets() = delete;
};
