/*
 * Maps a model index to a newly allocated instance of its class; each Index value from waveshaper
 * to limiter has its own class, and any other number, count included, yields an empty pointer that
 * callers must check before use.
 */
#include "fx/distortion/DistortionModels.h"

#include "fx/distortion/DistortionBitCrusher.h"
#include "fx/distortion/DistortionBrassification.h"
#include "fx/distortion/DistortionComplex.h"
#include "fx/distortion/DistortionCompressor.h"
#include "fx/distortion/DistortionDiodeClipper.h"
#include "fx/distortion/DistortionHighGain.h"
#include "fx/distortion/DistortionLimiter.h"
#include "fx/distortion/DistortionMultiple.h"
#include "fx/distortion/DistortionRingModulatorAnalog.h"
#include "fx/distortion/DistortionTapeV1.h"
#include "fx/distortion/DistortionTubeDrive.h"

namespace DistortionModels
{
std::unique_ptr<Distortion> create (int index)
{
    switch (index)
    {
        // An index stored as a plain number keeps naming the same model only while the enumeration
        // keeps this order.
        case waveshaper:
            return std::make_unique<DistortionMultiple>();
        case complexShaper:
            return std::make_unique<DistortionComplex>();
        case ringModulator:
            return std::make_unique<DistortionRingModulatorAnalog>();
        case bitCrusher:
            return std::make_unique<DistortionBitCrusher>();
        case tubeDrive:
            return std::make_unique<DistortionTubeDrive>();
        case highGain:
            return std::make_unique<DistortionHighGain>();
        case diodeClipper:
            return std::make_unique<DistortionDiodeClipper>();
        case tape:
            return std::make_unique<DistortionTapeV1>();
        case brassification:
            return std::make_unique<DistortionBrassification>();
        case compressor:
            return std::make_unique<DistortionCompressor>();
        case limiter:
            return std::make_unique<DistortionLimiter>();
        // Negative numbers and count or above end here: nothing is built and nothing is thrown.
        default:
            return {};
    }
}
} // namespace DistortionModels
