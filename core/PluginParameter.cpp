#include "core/PluginParameter.h"

#include <cmath>
#include <cstdio>
#include <thread>

namespace PluginParameterWalk
{
ThreadWalks& currentThreadWalks() noexcept
{
    thread_local ThreadWalks walks;
    return walks;
}
} // namespace PluginParameterWalk

PluginParameter::PluginParameter (const juce::String& parameterID, const juce::String& parameterName,
                                  const juce::String& unitLabel, float minimum, float maximum)
    : juce::AudioProcessorParameterWithID (
          parameterID, parameterName, juce::AudioProcessorParameterWithIDAttributes().withLabel (unitLabel)),
      minValue (minimum), maxValue (maximum)
{
}

PluginParameter::~PluginParameter() = default;

void PluginParameter::addListener (Listener* listener)
{
    const juce::SpinLock::ScopedLockType sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

int PluginParameter::getNumListeners() const
{
    const juce::SpinLock::ScopedLockType sl (listenerLock);
    return listeners.size();
}

void PluginParameter::removeListener (Listener* listener)
{
    {
        const juce::SpinLock::ScopedLockType sl (listenerLock);
        listeners.removeFirstMatchingValue (listener);
    }

    // Another thread may be inside a call to this listener; wait until it has left, but never
    // for a walk of this very thread (a listener removing itself during its call).
    const auto& walks = PluginParameterWalk::currentThreadWalks();
    int own = 0;
    for (int i = 0; i < juce::jmin (walks.depth, PluginParameterWalk::ThreadWalks::maxDepth); ++i)
        own += walks.params[i] == this ? 1 : 0;

    while (activeWalks.load() > own)
        std::this_thread::yield();
}

void PluginParameter::setValue (float newNormalisedValue)
{
    // A host or a modulation sum may hand over anything: NaN keeps the value, the rest is
    // limited to the normalised range.
    if (std::isnan (newNormalisedValue))
        return;
    newNormalisedValue = juce::jlimit (0.0f, 1.0f, newNormalisedValue);
    if (!updateValue (newNormalisedValue))
        return;

    const double plain = convertFrom0to1 (newNormalisedValue);
    callListeners ([&] (Listener& l) { l.parameterChanged (this, plain, (double) newNormalisedValue); });
}

void PluginParameter::setValueTexts (const juce::StringArray& texts)
{
    const int first = juce::roundToInt (minValue);
    for (int k = 0; k < texts.size(); ++k)
        setValueText (first + k, texts[k]);
}

void PluginParameter::setDefaultValue (float newNormalisedDefault)
{
    if (newNormalisedDefault == defaultValue)
        return;

    defaultValue = newNormalisedDefault;
    const double plain = convertFrom0to1 (newNormalisedDefault);
    callListeners (
        [&] (Listener& l) { l.parameterDefaultChanged (this, plain, (double) newNormalisedDefault); });
}

juce::String PluginParameter::getName (int maximumStringLength) const
{
    if (maximumStringLength <= 0)
        return {};
    return name.substring (0, maximumStringLength);
}

float PluginParameter::convertFrom0to1 (float x) const
{
    return minValue + (maxValue - minValue) * x;
}

float PluginParameter::convertTo0to1 (float v) const
{
    // A range of one value (or a broken one) has only the position 0.
    const float p = (v - minValue) / (maxValue - minValue);
    return std::isfinite (p) ? p : 0.0f;
}

juce::String PluginParameter::formatNumber (float plainValue) const
{
    if (numDecimals >= 1)
    {
        // A value that rounds to zero reads "0.00", never "-0.00".
        const float scale = std::pow (10.0f, (float) numDecimals);
        const bool roundsToZero = std::abs (plainValue) * scale < 0.5f;
        return juce::String (roundsToZero ? 0.0f : plainValue, numDecimals);
    }

    // General form with at most six significant digits, as printf's %g gives.
    char text[32];
    std::snprintf (text, sizeof (text), "%g", (double) plainValue);
    return juce::String (text);
}

juce::String PluginParameter::getText (float normalisedValue, int) const
{
    const float plain = convertFrom0to1 (normalisedValue);
    const int key = juce::roundToInt (plain);
    if (valueTexts.contains (key) && valueTexts[key].isNotEmpty())
        return valueTexts[key];

    return formatNumber (plain) + " " + getLabel();
}
