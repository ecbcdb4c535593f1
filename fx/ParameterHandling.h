#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The parameter table of an effect model: up to sixteen parameters, each held as a normalised
    value 0..1 with the rule that turns it into its plain value (hertz, milliseconds, percent, an
    integer, a switch). The code around a model sets plain values by index; the model reads plain
    or normalised values when it recomputes its coefficients. Built on the message thread, then
    used by one thread at a time (the owning unit's audio thread); allocates nothing after the
    declarations. */
class ParameterHandling
{
public:
    static constexpr int maxParameters = 16;

    /** How a normalised value n becomes a plain value p. */
    enum Mapping
    {
        direct = 0, // p = n
        toggle = 1, // p = n > 0.5
        integer = 2, // min + round (n (max - min))
        integerLog = 3,
        list = 4, // one of the list's values
        nameIndex = 5, // an index into the value names
        linear = 6,
        cubic = 7,
        logarithmic = 8,
        symmetricLog = 9, // max^(2n - 1): 1 / max .. 1 .. max
        samplesToTime = 10, // n max samples as seconds, or milliseconds with the ms unit
        cubicSamplesToTime = 11
    };

    /** The unit codes the conversions care about; the others are only stored. */
    static constexpr int decibelUnit = 1, hertzUnit = 2, percentUnit = 3, millisecondUnit = 5, degreeUnit = 6;

    ParameterHandling();

    /** Declares the next parameter with one of the preset types 0..23 (a range, mapping and unit
        each); a seventeenth declaration is ignored. The initial value is stored as given. */
    void addParameter (const juce::String& name, int presetType, bool flag, float initialValue,
                       float secondValue);
    /** Declares the next parameter with an explicit mapping, unit and range; a symmetric
        logarithmic one runs from 1 / maximum to maximum whatever minimum says. */
    void addParameterWithRange (const juce::String& name, int mapping, int unitCode, double minimum,
                                double maximum, bool flag, float initialValue, float secondValue);

    /** The plain value of a declared parameter (switches read 0 or 1, integers whole numbers);
        0 for an index that was never declared. */
    double getParameterValue (int index) const noexcept;
    /** Stores a plain value as its normalised value, limited to 0..1, and marks the model dirty.
        A value equal to the last one given changes nothing; a value that is not a number is
        taken as the bottom of the range. Ignored for an index that was never declared. */
    void setParameterValue (int index, double plainValue) noexcept;

    float getNormalisedValue (int index) const noexcept
    {
        return isDeclared (index) ? normalised[(size_t) index] : 0.0f;
    }
    int getNumParameters() const noexcept { return numParameters; }
    juce::String getParameterName (int index) const
    {
        return isDeclared (index) ? names[(size_t) index] : juce::String();
    }
    int getMapping (int index) const noexcept { return isDeclared (index) ? mapping[(size_t) index] : 0; }
    int getUnitCode (int index) const noexcept { return isDeclared (index) ? unitCode[(size_t) index] : 0; }
    double getSampleRate() const noexcept { return sampleRate; }
    bool isDirty() const noexcept { return dirty; }

protected:
    bool isDeclared (int index) const noexcept { return (unsigned) index < (unsigned) numParameters; }
    /** The index of the next declaration, or -1 when the table is full. */
    int declare (const juce::String& name, bool flag, float initialValue, float secondValue);
    double toPlain (int index, float n) const noexcept;
    /** The normalised value for a plain one; false when the mapping leaves it as it was. */
    bool toNormalised (int index, double plain, float& n) const noexcept;

    std::array<float, maxParameters> normalised{};
    std::array<double, maxParameters> lastValue{};
    std::array<bool, maxParameters> hasLastValue{};
    double sampleRate = 44100.0;
    bool dirty = true;
    int numParameters = 0;
    std::array<juce::String, maxParameters> names;
    std::array<double, maxParameters> minimum{}, maximum{};
    std::array<float, maxParameters> secondValue{};
    std::array<int, maxParameters> mapping{}, unitCode{};
    std::array<juce::Array<int>, maxParameters> listValues;
    std::array<juce::StringArray, maxParameters> valueNames;
    std::array<bool, maxParameters> flag{};

    JUCE_DECLARE_NON_COPYABLE (ParameterHandling)
};
