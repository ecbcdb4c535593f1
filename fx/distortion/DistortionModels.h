#pragma once

#include "fx/distortion/Distortion.h"

#include <memory>

/** The eleven distortion models by index. The effect menu reaches 0 .. 8 (types "WShaper" to
    "Brassify"); 9 (compressor) and 10 (limiter) have no menu entry. */
namespace DistortionModels
{
enum Index
{
    waveshaper,
    complexShaper,
    ringModulator,
    bitCrusher,
    tubeDrive,
    highGain,
    diodeClipper,
    tape,
    brassification,
    compressor,
    limiter,
    count
};

constexpr int numMenuModels = brassification + 1;

/** A new model of the index, or none outside 0 .. 10. Message thread (it allocates). */
std::unique_ptr<Distortion> create (int index);
} // namespace DistortionModels
