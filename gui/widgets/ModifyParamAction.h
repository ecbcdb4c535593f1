#pragma once

// The undoable parameter edit lives with the parameters; widgets include it from here too.
#include "core/ModifyParamAction.h"
