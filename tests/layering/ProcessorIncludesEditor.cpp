// Compiled as a source of the processor: the editor is not among its include roots.
#include "gui/RyxEditor.h"
