#pragma once

#include <juce_core/juce_core.h>

#include <bitset>
#include <cstdint>
#include <limits>
#include <unordered_map>

/** What the acts of MIDI learn (learns, unbinds, loads) changed in the stored MIDI map, entry by
    entry: per controller, the parameters bound to it and those taken off it.

    Applied to a map document ("cc" + N attributes, each a list "id;id;..."), it adds and removes
    just those entries and leaves every other entry as the document holds it, so that what another
    instance or process stored in the same list stays. A parameter bound to a controller leaves
    every other controller's list, since a parameter follows one controller. Applying the same
    changes again changes nothing more. */
class MidiMapChanges
{
public:
    static constexpr int numControllers = 128;

    /** The parameter follows controller cc from now on (an out-of-range cc is ignored). Each act
        costs the same however many came before it: a loaded map may name thousands. */
    void bind (int cc, const juce::String& parameterID);
    /** The parameter no longer follows controller cc. */
    void unbind (int cc, const juce::String& parameterID);

    bool isEmpty() const;
    void clear();

    void applyTo (juce::XmlElement& map) const;

    /** The controller an attribute's name stands for: "cc" and decimal digits worth 0 to 127;
        -1 for any other name. */
    static int controllerNamedBy (const juce::String& attributeName);
    static juce::String attributeNameOf (int cc) { return "cc" + juce::String (cc); }

    /** A stored list's entries ("id;id;..."), empty items skipped, at most maxEntries of them.
        Split by hand: the framework's split keeps every item of the text, however many, before
        a list could be cut. */
    static juce::StringArray entriesOf (const juce::String& list,
                                        int maxEntries = std::numeric_limits<int>::max());

private:
    struct Binding
    {
        int cc = 0;
        std::uint64_t order = 0; // entries bound to one controller are listed in this order
    };
    std::unordered_map<juce::String, Binding> bound;
    std::unordered_map<juce::String, std::bitset<numControllers>> unbound;
    std::uint64_t nextOrder = 0;
};
