/*
 * Reads the golden host parameter list, a tab-separated file, into one ExpectedParameter per row
 * for tests to compare with what the processor reports to a host. Each kept line holds ten fixed
 * fields in order (index, id, name, minimum, maximum, plain and normalised defaults, steps,
 * automatable, meta), then any number of value-to-text points. readGoldenParameterTable finds the
 * file under RYX_TEST_DATA_DIR.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

/** One line of the golden host parameter list (tests/data/host-parameters.tsv). */
struct ExpectedParameter
{
    int index = -1;
    juce::String id, name;
    float minimum = 0.0f, maximum = 0.0f, defaultPlain = 0.0f, defaultNormalised = 0.0f;
    int steps = -1; // -1: continuous
    bool automatable = true, meta = false;
    std::vector<std::pair<float, juce::String>> texts; // normalised value, displayed text
};

/** Reads the golden list; lines starting with "#" are comments. */
inline std::vector<ExpectedParameter> readParameterTable (const juce::File& file)
{
    std::vector<ExpectedParameter> rows;
    juce::StringArray lines;
    file.readLines (lines);

    for (const auto& line : lines)
    {
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        // No quote characters are given, so a tab inside a quoted text still splits it; a short
        // line yields empty strings for its missing fields, which read as 0 or false.
        const auto fields = juce::StringArray::fromTokens (line, "\t", "");
        ExpectedParameter p;
        p.index = fields[0].getIntValue();
        p.id = fields[1];
        p.name = fields[2];
        p.minimum = fields[3].getFloatValue();
        p.maximum = fields[4].getFloatValue();
        p.defaultPlain = fields[5].getFloatValue();
        p.defaultNormalised = fields[6].getFloatValue();
        // "-" marks a continuous parameter; any other text is read as an integer, so "4" gives 4.
        p.steps = fields[7] == "-" ? -1 : fields[7].getIntValue();
        p.automatable = fields[8] == "1";
        p.meta = fields[9] == "1";

        for (int i = 10; i < fields.size(); ++i)
        {
            // x="text": the text keeps every blank between its quotes.
            const auto& point = fields[i];
            // For the point 0.5="Mid value", the number is 0.5 and the text loses its first and
            // last character, giving Mid value with its inner blank kept.
            const auto text = point.fromFirstOccurrenceOf ("=", false, false);
            p.texts.emplace_back (point.upToFirstOccurrenceOf ("=", false, false).getFloatValue(),
                                  text.substring (1, text.length() - 1));
        }
        rows.push_back (std::move (p));
    }
    return rows;
}

inline std::vector<ExpectedParameter> readGoldenParameterTable()
{
    return readParameterTable (juce::File (RYX_TEST_DATA_DIR).getChildFile ("host-parameters.tsv"));
}
