#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The six tag columns of the preset database, by the names every view uses, in column order.
    A preset file keeps a column's list in the attribute named like the column with a lower-case
    first letter; the bank has no attribute, it comes from the preset's folder. */
namespace PresetColumns
{
inline constexpr const char* bank = "Bank";
inline constexpr const char* categories = "Categories";
inline constexpr const char* subCategories = "SubCategories";
inline constexpr const char* genres = "Genres";
inline constexpr const char* userTags = "UserTags";
inline constexpr const char* author = "Author";

inline constexpr std::array<const char*, 6> all{bank, categories, subCategories, genres, userTags, author};

/** "Categories" -> "categories". */
inline juce::String attributeName (const juce::String& columnName)
{
    return columnName.substring (0, 1).toLowerCase() + columnName.substring (1);
}

/** Categories and authors count by their first value alone. */
inline bool takesFirstValueOnly (const juce::String& columnName)
{
    return columnName == categories || columnName == author;
}
} // namespace PresetColumns
