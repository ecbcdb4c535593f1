#pragma once

#include "FactoryFile.h"

/** Designs and writes the factory graphical-envelope presets into "G-ENV Presets/Factory": a few
    curves of our own, each restored into a real envelope and written by its own writer, so the
    files always match the current format. Used by the content generator. */
class FactoryGEnvPresets
{
public:
    static constexpr const char* folderName = "Factory";

    /** Writes every preset and appends them to written. False when a file could not be written. */
    static bool write (juce::Array<FactoryFile>& written);

private:
    FactoryGEnvPresets() = delete;
};
