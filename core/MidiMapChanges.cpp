/*
 * Records MIDI learn edits in two maps keyed by parameter ID: bound holds the one controller each
 * parameter was last bound to with an order stamp, and unbound a bit per controller it was taken
 * off. applyTo filters every entry of each cc attribute against both maps, appends new bindings to
 * the controller's own attribute, removes attributes left empty and adds attributes for
 * controllers with new bindings but no own attribute.
 */
#include "core/MidiMapChanges.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>
#include <vector>

void MidiMapChanges::bind (int cc, const juce::String& parameterID)
{
    if (!juce::isPositiveAndBelow (cc, numControllers) || parameterID.isEmpty())
        return;
    // One controller a parameter: an earlier binding of it in these changes is void.
    bound[parameterID] = {cc, nextOrder++};
    // Binding to a controller again after unbinding it from that controller cancels the unbind.
    if (const auto u = unbound.find (parameterID); u != unbound.end())
        u->second.reset ((size_t) cc);
}

void MidiMapChanges::unbind (int cc, const juce::String& parameterID)
{
    if (!juce::isPositiveAndBelow (cc, numControllers) || parameterID.isEmpty())
        return;
    // A binding to another controller stays; the bit still takes this parameter off this
    // controller's stored list.
    if (const auto b = bound.find (parameterID); b != bound.end() && b->second.cc == cc)
        bound.erase (b);
    unbound[parameterID].set ((size_t) cc);
}

bool MidiMapChanges::isEmpty() const
{
    // A rebinding can leave an all-zero bitset behind, so emptiness checks bits rather than the
    // map's size.
    return bound.empty() &&
           std::none_of (unbound.begin(), unbound.end(), [] (const auto& u) { return u.second.any(); });
}

void MidiMapChanges::clear()
{
    bound.clear();
    unbound.clear();
    nextOrder = 0;
}

juce::StringArray MidiMapChanges::entriesOf (const juce::String& list, int maxEntries)
{
    juce::StringArray entries;
    auto p = list.getCharPointer();
    // Stopping at maxEntries means a huge list is never split whole; "a;;b;" gives "a" and "b".
    while (!p.isEmpty() && entries.size() < maxEntries)
    {
        const auto start = p;
        while (!p.isEmpty() && *p != ';')
            ++p;
        if (p.getAddress() != start.getAddress())
            entries.add (juce::String (start, p));
        if (!p.isEmpty())
            ++p;
    }
    return entries;
}

void MidiMapChanges::applyTo (juce::XmlElement& map) const
{
    // Each controller's new entries in the order they were bound.
    std::array<std::vector<std::pair<std::uint64_t, juce::String>>, numControllers> added;
    for (const auto& [id, binding] : bound)
        added[(size_t) binding.cc].emplace_back (binding.order, id);
    // Orders are unique within one set of changes, so sorting the pairs sorts by bind order alone.
    for (auto& list : added)
        std::sort (list.begin(), list.end());

    std::array<bool, numControllers> listed{};
    juce::StringArray emptied;
    for (int i = 0; i < map.getNumAttributes(); ++i)
    {
        const auto name = map.getAttributeName (i);
        const int cc = controllerNamedBy (name);
        if (cc < 0)
            continue;
        // A name such as "cc074" also stands for the controller, but only ours gains entries.
        const bool ownName = name == attributeNameOf (cc);

        juce::StringArray kept;
        std::unordered_set<juce::String> keptIds;
        for (const auto& id : entriesOf (map.getAttributeValue (i)))
        {
            // An entry taken off this controller is dropped.
            if (const auto u = unbound.find (id); u != unbound.end() && u->second.test ((size_t) cc))
                continue;
            // An entry bound elsewhere, or bound here but listed under another name for this
            // controller, is dropped: with x bound to 7, "cc7" keeps x while "cc07" and "cc3" lose
            // it.
            if (const auto b = bound.find (id); b != bound.end() && !(ownName && b->second.cc == cc))
                continue;
            kept.add (id);
            keptIds.insert (id);
        }
        if (ownName)
        {
            // Already listed here, an entry keeps its place.
            for (const auto& entry : added[(size_t) cc])
                if (keptIds.insert (entry.second).second)
                    kept.add (entry.second);
            listed[(size_t) cc] = true;
        }

        // Empty attributes are removed after the loop so the attribute indices being walked stay
        // valid.
        if (kept.isEmpty())
            emptied.add (name);
        else
            map.setAttribute (name, kept.joinIntoString (";"));
    }

    for (const auto& name : emptied)
        map.removeAttribute (name);
    // A controller with new bindings but no attribute of its own gets a fresh one, even when
    // another name for it was present.
    for (int cc = 0; cc < numControllers; ++cc)
    {
        if (listed[(size_t) cc] || added[(size_t) cc].empty())
            continue;
        juce::StringArray ids;
        for (const auto& entry : added[(size_t) cc])
            ids.add (entry.second);
        map.setAttribute (attributeNameOf (cc), ids.joinIntoString (";"));
    }
}

int MidiMapChanges::controllerNamedBy (const juce::String& attributeName)
{
    // Digits only, stopped as soon as the number passes the last controller: a sign, a number
    // that would wrap or a name without digits is no controller of ours.
    if (!attributeName.startsWith ("cc"))
        return -1;
    auto p = attributeName.getCharPointer() + 2;
    // "cc" alone names no controller.
    if (p.isEmpty())
        return -1;
    int cc = 0;
    for (; !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < '0' || c > '9')
            return -1;
        cc = cc * 10 + (int) (c - '0');
        // Stopping here keeps long digit strings from wrapping: "cc999999" gives 9, 99, then 999
        // and returns -1.
        if (cc >= numControllers)
            return -1;
    }
    return cc;
}
