// Compiled as a source of the engine: its own folder leads nowhere above it.
#include "synth/../gui/RyxEditor.h"
