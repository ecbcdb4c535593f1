#pragma once

#include "FactoryFile.h"

/** Writes the factory sound presets: the "- INIT -" template (a plain saw) and the factory bank
    (FactorySoundBank), the first sound of a new instance among them. Each is made on a real
    processor whose parameters, oscillator files and effect slots are set by its design, and
    written through the processor's own document writer with the preset header (category,
    sub-categories, genres, author), so the files always match the current format. Needs the
    factory waves written first (the presets name them). Used by the content generator. */
class FactoryPresets
{
public:
    /** The bank folder below "Sound Presets"; the bank every factory sound shows. */
    static constexpr const char* bankFolder = "Factory/RYX 2 Factory";
    static constexpr const char* author = "Virelo Works";

    /** Writes every preset below the presets root's "Sound Presets" and appends them to written.
        False when a file could not be written or a design named something that does not exist. */
    static bool write (juce::Array<FactoryFile>& written);

private:
    FactoryPresets() = delete;
};
