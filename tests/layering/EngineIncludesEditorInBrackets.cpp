// Compiled as a source of the engine: the editor is not among its include roots.
#include <gui/RyxEditor.h>
