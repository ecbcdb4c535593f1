#pragma once

#include "FactoryFile.h"

/** Designs and writes the factory chord presets of the chord-memory device: single-mode shapes
    that every key plays, and multi-mode sets that put a progression under one hand. Each is set
    up on a real device through its own edits and saved by its own preset writer, so the files
    always match the current format. Used by the content generator. */
class FactoryChordPresets
{
public:
    /** Writes the presets below the chord-preset folder's "Factory" and appends them to
        written. False when a file could not be written. */
    static bool write (juce::Array<FactoryFile>& written);

private:
    FactoryChordPresets() = delete;
};
