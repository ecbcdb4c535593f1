#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The base of every automatable value of the system.

    The host and setValue() deal in normalised values (0..1); the engine, the state document and
    the display in plain values. A change that really changes the value calls every listener at
    once on the caller's thread (which may be the audio thread), from the last registered to the
    first. Listener registration is safe against a concurrent walk: removeListener() returns only
    when no other thread can still be inside a call to the removed listener. */
class PluginParameter : public juce::AudioProcessorParameterWithID
{
public:
    /** One undoable edit of a parameter made in the editor (defined with the widgets). */
    class ModifyParamAction;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterChanged (PluginParameter* parameter, double plainValue,
                                       double normalisedValue) = 0;
        virtual void parameterDefaultChanged (PluginParameter*, double /*plainDefault*/,
                                              double /*normalisedDefault*/)
        {
        }
    };

    PluginParameter (const juce::String& parameterID, const juce::String& name, const juce::String& label,
                     float minimum, float maximum);
    ~PluginParameter() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    int getNumListeners() const;

    void setValue (float newNormalisedValue) override;
    float getDefaultValue() const override { return defaultValue; }
    juce::String getName (int maximumStringLength) const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    bool isAutomatable() const override { return automatable; }
    bool isMetaParameter() const override { return meta; }

    /** Stores the value when it differs from the stored one; true when it changed. */
    virtual bool updateValue (float normalisedValue) = 0;
    virtual float convertFrom0to1 (float normalisedValue) const;
    virtual float convertTo0to1 (float plainValue) const;

    /** The current value in plain units. */
    float getPlainValue() const { return convertFrom0to1 (getValue()); }

    /** The fixed display text for a plain value rounded to the nearest integer (for example
        "-inf" at -61); an empty text falls back to the number. */
    void setValueText (int plainKey, const juce::String& text) { valueTexts.set (plainKey, text); }
    juce::String getValueText (int plainKey) const { return valueTexts[plainKey]; }
    bool hasValueText (int plainKey) const { return valueTexts.contains (plainKey); }
    const juce::HashMap<int, juce::String>& getValueTexts() const { return valueTexts; }
    /** Gives the plain values min, min + 1, ... the texts in order. */
    void setValueTexts (const juce::StringArray& texts);

    /** Makes a new normalised default; when it differs, every listener hears
        parameterDefaultChanged. The current value is not touched. */
    void setDefaultValue (float newNormalisedDefault);

    float minValue = 0.0f, maxValue = 1.0f;
    int numDecimals = 2;
    bool automatable = true;
    bool meta = false;
    /** The state loader leaves this parameter's value alone. */
    std::atomic<bool> skipOnLoad{false};

protected:
    /** Calls f on every listener, last registered first; a listener may remove itself or others
        during its call. */
    template <typename Fn>
    void callListeners (Fn&& f);

    juce::String formatNumber (float plainValue) const;

    juce::HashMap<int, juce::String> valueTexts;
    float defaultValue = 0.0f;

private:
    juce::Array<Listener*> listeners;
    juce::SpinLock listenerLock;
    std::atomic<int> activeWalks{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameter)
};

#include "core/PluginParameterListeners.h"
