#pragma once

#include "core/ParameterSmoother.h"

/** The linear control ramp between a control read once per block and per-sample processing, as
    the distortion, Hallmaker, plate and convolution units use it: setTarget once per block,
    setTarget (value, length) when prepared, render per block, next per sample, isRamping to choose
    a per-sample path. It is the effect chain's ParameterSmoother, under the name these units use. */
using LinearRamp = ParameterSmoother;
