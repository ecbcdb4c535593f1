#include "gui/panels/OneFilterControlComp.h"

OneFilterControlComp::OneFilterControlComp() = default;

OneFilterControlComp::~OneFilterControlComp() = default;
