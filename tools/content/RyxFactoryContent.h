#pragma once

#include "FactoryFile.h"

/** The factory content of the plug-in, computed here and written into the shared data folder:
    wavetables, sub waves and samples below "Waves", the convolution reverb's impulse responses below
    the presets root's "IR Presets", a few arpeggiator patterns below "Arp Presets", a few chord
    presets below "CMD", and the factory sound presets below "Sound Presets" (the template and
    the factory bank with the first sound of a new instance). Rewrites every file it owns and
    leaves others alone. Called by the ryx_content tool, and by tests with redirected data roots. */
class RyxFactoryContent
{
public:
    /** Writes everything; returns the files written, or an empty array when one failed. */
    static juce::Array<FactoryFile> writeAll();

private:
    RyxFactoryContent() = delete;
};
