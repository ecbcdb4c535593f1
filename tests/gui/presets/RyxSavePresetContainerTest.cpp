/*
 * Checks that the container and the panel it wraps share visibility: the container starts hidden,
 * showing it shows the panel, and hiding either one hides the other.
 */
#include "gui/presets/RyxSavePresetContainer.h"

#include <gtest/gtest.h>

TEST (RyxSavePresetContainer, PanelAndContainerShowAndHideTogether)
{
    juce::Component panel;
    RyxSavePresetContainer container (panel);
    EXPECT_FALSE (container.isVisible());

    container.setVisible (true);
    EXPECT_TRUE (panel.isVisible());
    panel.setVisible (false); // the panel's cancel button
    EXPECT_FALSE (container.isVisible());
    container.setVisible (true);
    EXPECT_TRUE (panel.isVisible());
    container.setVisible (false);
    EXPECT_FALSE (panel.isVisible());
}
