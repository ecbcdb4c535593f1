#pragma once

#include "FactoryFile.h"

/** Designs and writes the factory sound presets: the "- INIT -" template (a plain saw) and the
    first sound of a new instance, "A Beautiful Dread Lead". Each is made on a real processor whose
    parameters and oscillator files are set here, and written through the processor's own document
    writer with the preset header, so the files always match the current format. Needs the
    factory waves written first (the presets name them). Used by the content generator. */
class FactoryPresets
{
public:
    /** Writes both presets below the presets root's "Sound Presets" and appends them to written.
        False when a file could not be written. */
    static bool write (juce::Array<FactoryFile>& written);

private:
    FactoryPresets() = delete;
};
