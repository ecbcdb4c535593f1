/*
 * Keeps a fixed-capacity table of parameters, each stored as a normalised value with a mapping,
 * unit code, range and optional list of values or value names. A parameter is declared once, from
 * a preset type or an explicit range. After that, setParameterValue turns plain values into the
 * stored 0..1 value through toNormalised, and getParameterValue turns it back through toPlain.
 * Accepted writes set dirty, and the time mappings read sampleRate.
 */
#include "fx/ParameterHandling.h"

#include <cfloat>
#include <cmath>

namespace
{
struct PresetType
{
    int mapping, unitCode;
    double minimum, maximum;
};

// Preset types 0..18 and 21..23; 19 (a switch) and 20 (the list of note divisions) set no range.
// clang-format off
constexpr PresetType presetTypes[] = {
    {ParameterHandling::logarithmic, 2, 20.0, 20000.0},  // 0
    {ParameterHandling::symmetricLog, 0, 0.025, 40.0},   // 1
    {ParameterHandling::symmetricLog, 2, 0.025, 40.0},   // 2
    {ParameterHandling::symmetricLog, 2, 0.1, 10.0},     // 3
    {ParameterHandling::linear, 3, 0.0, 100.0},          // 4
    {ParameterHandling::linear, 3, -100.0, 100.0},       // 5
    {ParameterHandling::linear, 1, 0.0, 5.0},            // 6
    {ParameterHandling::linear, 1, 0.0, 20.0},           // 7
    {ParameterHandling::linear, 1, 0.0, 40.0},           // 8
    {ParameterHandling::linear, 1, -20.0, 0.0},          // 9
    {ParameterHandling::linear, 1, -40.0, 0.0},          // 10
    {ParameterHandling::linear, 1, -60.0, 0.0},          // 11
    {ParameterHandling::linear, 1, -80.0, 0.0},          // 12
    {ParameterHandling::linear, 1, -12.0, 12.0},         // 13
    {ParameterHandling::linear, 1, -20.0, 20.0},         // 14
    {ParameterHandling::linear, 1, -40.0, 40.0},         // 15
    {ParameterHandling::cubic, 5, 0.1, 100.0},           // 16
    {ParameterHandling::cubic, 5, 10.0, 600.0},          // 17
    {ParameterHandling::cubic, 5, 100.0, 1200.0},        // 18
    {ParameterHandling::toggle, 0, 0.0, 0.0},            // 19
    {ParameterHandling::list, 9, 0.0, 0.0},              // 20
    {ParameterHandling::cubic, 8, 1.0, 20.0},            // 21
    {ParameterHandling::linear, 10, -12.0, 12.0},        // 22
    {ParameterHandling::linear, 11, -100.0, 100.0},      // 23
};
constexpr int switchPreset = 19, listPreset = 20;
// The list preset's values, spread evenly over 0..1: entry k of these 13 sits at k / 12.
constexpr int noteDivisions[] = {0, 64, 32, 24, 16, 8, 7, 6, 5, 4, 3, 2, 1};
// clang-format on

/** Halves to even, as the default rounding mode does. */
double roundHalfEven (double x) noexcept
{
    // nearbyint follows the current rounding mode; under the default, 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint (x);
}

/** 0..1; a value that is not a number becomes 0. */
float clampUnit (float n) noexcept
{
    if (!(n >= 0.0f))
        return 0.0f;
    return n > 1.0f ? 1.0f : n;
}
} // namespace

ParameterHandling::ParameterHandling() = default;

int ParameterHandling::declare (const juce::String& name, bool flagToUse, float initialValue, float second)
{
    // Past capacity nothing is declared and -1 tells both callers to stop.
    if (numParameters >= maxParameters)
        return -1;

    const int i = numParameters++;
    names[(size_t) i] = name;
    normalised[(size_t) i] = initialValue;
    secondValue[(size_t) i] = second;
    flag[(size_t) i] = flagToUse;
    listValues[(size_t) i].clear();
    valueNames[(size_t) i].clear();
    hasLastValue[(size_t) i] = false; // the first value given is always applied
    return i;
}

void ParameterHandling::addParameter (const juce::String& name, int presetType, bool flagToUse,
                                      float initialValue, float second)
{
    const int i = declare (name, flagToUse, initialValue, second);
    // A preset type outside the table, negatives included through the unsigned compare, leaves the
    // parameter declared with no mapping or range set here.
    if (i < 0 || (unsigned) presetType >= (unsigned) std::size (presetTypes))
        return;

    const auto& preset = presetTypes[presetType];
    mapping[(size_t) i] = preset.mapping;
    unitCode[(size_t) i] = preset.unitCode;
    // A switch gets only its mapping and unit; a list gets the note divisions instead of a range.
    if (presetType == switchPreset)
        return;
    if (presetType == listPreset)
    {
        for (int v : noteDivisions)
            listValues[(size_t) i].add (v);
        return;
    }
    minimum[(size_t) i] = preset.minimum;
    maximum[(size_t) i] = preset.maximum;
}

void ParameterHandling::addParameterWithRange (const juce::String& name, int mappingToUse, int unitToUse,
                                               double min, double max, bool flagToUse, float initialValue,
                                               float second)
{
    const int i = declare (name, flagToUse, initialValue, second);
    if (i < 0)
        return;

    mapping[(size_t) i] = mappingToUse;
    unitCode[(size_t) i] = unitToUse;
    // A symmetric log range runs from 1/max to max, so the min passed in is ignored: max 40 gives
    // 0.025 .. 40, as preset 1 has.
    minimum[(size_t) i] = mappingToUse == symmetricLog ? 1.0 / max : min;
    maximum[(size_t) i] = max;
}

double ParameterHandling::toPlain (int i, float nf) const noexcept
{
    const double n = nf;
    const double min = minimum[(size_t) i], max = maximum[(size_t) i];
    const bool inMilliseconds = unitCode[(size_t) i] == millisecondUnit;

    switch (mapping[(size_t) i])
    {
        case direct:
            return n;
        case toggle:
            return n > 0.5 ? 1.0 : 0.0;
        case integer:
            return (int) min + (int) roundHalfEven ((float) n * (float) ((int) max - (int) min));
        case integerLog:
            return roundHalfEven (
                std::pow (10.0, std::log10 (min) + n * (std::log10 (max) - std::log10 (min))));
        case list:
        {
            const auto& values = listValues[(size_t) i];
            if (values.isEmpty())
                return 0.0;
            // The index is rounded and clamped: with the 13 note divisions, 0.5 gives index 6, the
            // value 7.
            const int k = (int) roundHalfEven ((float) n * (float) (values.size() - 1));
            return values[juce::jlimit (0, values.size() - 1, k)];
        }
        case nameIndex:
        {
            const int count = valueNames[(size_t) i].size();
            return count >= 2 ? roundHalfEven (n * (count - 1)) : 0.0;
        }
        case linear:
            return min + n * (max - min);
        case cubic:
            // Cubic puts most of the travel at the low end: 10 .. 600 at 0.5 gives 10 + 0.125 *
            // 590 = 83.75.
            return min + n * n * n * (max - min);
        case logarithmic:
            return std::pow (10.0, std::log10 (min) + n * (std::log10 (max) - std::log10 (min)));
        case symmetricLog:
            // 1/max at 0, 1 at 0.5 and max at 1; with max 40, 0.75 gives 40^0.5, about 6.32.
            return std::pow (max, 2.0 * n - 1.0);
        case samplesToTime:
        {
            // max counts samples: 0.5 of 48000 samples at 48000 Hz is 0.5 s, or 500 when the unit
            // is milliseconds.
            const double seconds = (double) ((float) n * (float) (int) max) / sampleRate;
            return inMilliseconds ? seconds * 1000.0 : seconds;
        }
        case cubicSamplesToTime:
        {
            const double seconds = (double) ((float) (n * n * n) * (float) (int) max) / sampleRate;
            return inMilliseconds ? seconds * 1000.0 : seconds;
        }
        default:
            return 0.0;
    }
}

// The inverse of toPlain for each mapping it handles; toggle, list and unknown mappings return
// false and leave n as the caller set it.
bool ParameterHandling::toNormalised (int i, double p, float& n) const noexcept
{
    const double min = minimum[(size_t) i], max = maximum[(size_t) i];
    const bool inMilliseconds = unitCode[(size_t) i] == millisecondUnit;

    switch (mapping[(size_t) i])
    {
        case direct:
            n = (float) p;
            return true;
        case integer:
        {
            const int lo = (int) min, hi = (int) max;
            // The plain value is truncated to int first; a range of one whole number gives 0.
            n = hi != lo ? (float) ((int) p - lo) / (float) (hi - lo) : 0.0f;
            return true;
        }
        case integerLog:
        case logarithmic:
            n = (float) ((std::log10 (p) - std::log10 (min)) / (std::log10 (max) - std::log10 (min)));
            return true;
        case nameIndex:
        {
            const int count = valueNames[(size_t) i].size();
            n = count >= 2 ? (float) (p / (count - 1)) : 0.0f;
            return true;
        }
        case linear:
            n = (float) ((p - min) / (max - min));
            return true;
        case cubic:
            // cbrt keeps the sign, so a value below min gives a negative n, which the caller
            // clamps to 0.
            n = (float) std::cbrt ((p - min) / (max - min));
            return true;
        case symmetricLog:
            n = (float) (std::log (p) / std::log (max) * 0.5 + 0.5);
            return true;
        case samplesToTime:
        case cubicSamplesToTime:
        {
            // Reverses toPlain: the time becomes a fraction of max samples, with milliseconds
            // scaled back to seconds.
            double x = sampleRate * p / max;
            if (inMilliseconds)
                x /= 1000.0;
            n = (float) (mapping[(size_t) i] == samplesToTime ? x : std::cbrt (x));
            return true;
        }
        default:
            return false;
    }
}

double ParameterHandling::getParameterValue (int index) const noexcept
{
    jassert (isDeclared (index));
    return isDeclared (index) ? toPlain (index, normalised[(size_t) index]) : 0.0;
}

void ParameterHandling::setParameterValue (int i, double plain) noexcept
{
    jassert (isDeclared (i));
    if (!isDeclared (i))
        return;

    const auto k = (size_t) i;
    // A write within DBL_EPSILON of the last accepted plain value changes nothing and leaves dirty
    // alone; NaN never compares within it, so a NaN always passes.
    if (hasLastValue[k] && std::abs (plain - lastValue[k]) < DBL_EPSILON)
        return;
    lastValue[k] = plain;
    hasLastValue[k] = true;
    dirty = true;

    if (mapping[k] == toggle)
    {
        // NaN compares unequal to 0, hence the explicit check; any other nonzero value switches
        // on.
        normalised[k] = plain != 0.0 && !std::isnan (plain) ? 1.0f : 0.0f;
        return;
    }
    if (!std::isfinite (plain))
    {
        // Non-finite values on mappings up to cubicSamplesToTime in the enum: +infinity gives 1,
        // except for a list, while -infinity and NaN give 0. Other mappings keep their stored
        // value.
        if (mapping[k] <= cubicSamplesToTime)
            normalised[k] = plain > 0.0 && mapping[k] != list ? 1.0f : 0.0f;
        return;
    }
    // Far beyond every range, and whole numbers still fit an int.
    plain = juce::jlimit (-1.0e9, 1.0e9, plain);
    if (mapping[k] == list)
    {
        const int at = listValues[k].indexOf ((int) plain);
        // Only an exact list member moves the value: 16 sits at index 4, giving 4/12 = 0.333. A
        // value not in the list gives 0, the same as the first entry.
        normalised[k] = at > 0 ? (float) at / (float) (listValues[k].size() - 1) : 0.0f;
        return;
    }

    float n = normalised[k];
    // n starts as the current value, so a mapping toNormalised refuses keeps it; the result is
    // clamped, with NaN becoming 0.
    toNormalised (i, plain, n);
    normalised[k] = clampUnit (n);
}
