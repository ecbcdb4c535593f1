// Compiled as a source of the engine: its own headers and those below it are found.
#include "core/PluginProcessor.h"
#include "synth/RyxSynth.h"
#include <synth/filters/SynthFilter.h>
