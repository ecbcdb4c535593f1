#pragma once

#include "gui/widgets/RyxLookAndFeel.h"

#include <cmath>

/** The UI scale the browser's views lay out at, and their scaled lengths. */
namespace BrowserMetrics
{
/** The scale of the component's look when it is the synthesiser's own, else 1. */
inline float scaleOf (juce::Component& c)
{
    if (auto* look = dynamic_cast<RyxLookAndFeel*> (&c.getLookAndFeel()))
        return look->uiScale;
    return 1.0f;
}

/** length · scale, rounded to the nearest integer, halves to the even neighbour. */
inline int scaled (float length, float scale)
{
    return (int) std::nearbyint (length * scale);
}

inline constexpr float margin = 10.0f, bottomStrip = 54.0f, gap = 16.0f, rowHeight = 22.0f;
inline constexpr int numColumns = 6;
} // namespace BrowserMetrics
