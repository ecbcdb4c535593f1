#include "gui/panels/GEnvFunctionComp.h"

GEnvFunctionComp::GEnvFunctionComp (RyxGEnv* envelope) : gEnv (envelope)
{
}

GEnvFunctionComp::~GEnvFunctionComp() = default;
