// Compiled as a source of the engine: the processor is not among its include roots.
#include "plugin/RyxAudioProcessor.h"
