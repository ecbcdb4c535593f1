// Compiled as a source of core: the engine is not among its include roots.
#include "synth/RyxSynth.h"
