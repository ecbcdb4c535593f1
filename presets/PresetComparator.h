#pragma once

#include "presets/OnePreset.h"

/** Orders two preset records for the visible list: by name (sort key 1 and any key but 2 and
    3), by rating (2) or by first category (3), ties by name; names and categories compare
    naturally (digit runs by value), case ignored. direction +1 or -1 reverses the whole order,
    ties included. */
struct PresetComparator
{
    enum SortKey
    {
        byName = 1,
        byRating = 2,
        byCategory = 3
    };

    int compareElements (const OnePreset* a, const OnePreset* b) const;

    int sortKey = byName;
    int direction = 1;
};
