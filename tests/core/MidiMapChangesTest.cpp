/*
 * Tests MidiMapChanges, which records bind and unbind acts and then rewrites an XML map whose ccN
 * attributes hold semicolon-separated parameter lists. Each case parses its before map, applies
 * the acts, and compares the single-line text with the expected map. It then applies the same
 * changes again to show that a second pass changes nothing.
 */
#include "core/MidiMapChanges.h"
#include "core/XmlReader.h"

#include <gtest/gtest.h>

#include <functional>

TEST (MidiMapChanges, AMapGainsAndLosesOnlyTheEntriesTheActsChanged)
{
    // clang-format off
    struct Case { const char* what; const char* before; std::function<void (MidiMapChanges&)> acts; const char* after; };
    // By these cases, binding appends a parameter to its controller's list and removes it from
    // every other list, and of two binds of one parameter only the later is stored. Unbinding
    // removes the parameter from that list alone, a list left empty loses its attribute, and empty
    // entries are dropped. Attributes named name or cc128 stay untouched, and controllers 128 and
    // -1 cause no change.
    const Case cases[] = {
        {"bound beside what the list holds", R"(<M cc74="cutoff;unit"/>)",
         [] (auto& c) { c.bind (74, "drive"); }, R"(<M cc74="cutoff;unit;drive"/>)"},
        {"bound where it is already", R"(<M cc74="drive;cutoff"/>)",
         [] (auto& c) { c.bind (74, "drive"); }, R"(<M cc74="drive;cutoff"/>)"},
        {"a bound parameter leaves every other list", R"(<M cc20="drive;res" cc74="cutoff" cc074="drive"/>)",
         [] (auto& c) { c.bind (74, "drive"); }, R"(<M cc20="res" cc74="cutoff;drive"/>)"},
        {"moved on before it was stored", R"(<M cc20="res"/>)",
         [] (auto& c) { c.bind (74, "cutoff"); c.bind (22, "cutoff"); }, R"(<M cc20="res" cc22="cutoff"/>)"},
        {"unbound from its list only", R"(<M cc20="cutoff" cc74="drive;cutoff"/>)",
         [] (auto& c) { c.unbind (74, "cutoff"); }, R"(<M cc20="cutoff" cc74="drive"/>)"},
        {"an emptied list goes", R"(<M cc74="cutoff"/>)",
         [] (auto& c) { c.unbind (74, "cutoff"); }, R"(<M/>)"},
        {"bound and unbound again", R"(<M cc74="drive"/>)",
         [] (auto& c) { c.bind (74, "cutoff"); c.unbind (74, "cutoff"); }, R"(<M cc74="drive"/>)"},
        {"what is no controller, or no parameter here, stays", R"(<M name="cutoff" cc74="newer;;cutoff" cc128="cutoff"/>)",
         [] (auto& c) { c.bind (1, "cutoff"); }, R"(<M name="cutoff" cc74="newer" cc128="cutoff" cc1="cutoff"/>)"},
        {"nothing but out-of-range controllers", R"(<M cc74="drive"/>)",
         [] (auto& c) { c.bind (128, "cutoff"); c.unbind (-1, "drive"); }, R"(<M cc74="drive"/>)"},
    };
    // clang-format on
    const auto text = [] (const juce::XmlElement& e) {
        // Single-line text without an XML header, so the result compares directly with the case
        // strings.
        return e.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    };
    for (const auto& c : cases)
    {
        MidiMapChanges changes;
        c.acts (changes);
        auto map = XmlReader::parse (juce::String (c.before));
        // A case whose before text fails to parse stops that case, because applyTo needs a map.
        ASSERT_NE (map, nullptr) << c.what;
        changes.applyTo (*map);
        EXPECT_EQ (text (*map), c.after) << c.what;
        // The file may hold them already: made again, they change nothing more.
        changes.applyTo (*map);
        EXPECT_EQ (text (*map), c.after) << c.what << " (again)";
    }
}
