#include "gui/panels/RyxLcdTabBarButton.h"

#include "gui/widgets/ParamButton.h"
#include "gui/widgets/StripImageToggle.h"

namespace
{
constexpr int switchSize = 10;
} // namespace

RyxLcdTabBarButton::RyxLcdTabBarButton (const juce::String& name, juce::TabbedButtonBar& owner,
                                        PluginParameter* p, bool canDrag)
    : juce::TabBarButton (name, owner), parameter (p), draggable (canDrag)
{
    if (parameter == nullptr)
        return;
    offOnSwitch = new ParamButton ({}, new StripImageToggle(), parameter, nullptr, false);
    offOnSwitch->setSize (switchSize, switchSize);
    setExtraComponent (offOnSwitch, juce::TabBarButton::beforeText);
}

RyxLcdTabBarButton::~RyxLcdTabBarButton() = default;

int RyxLcdTabBarButton::getBestTabLength (int)
{
    const auto& bar = getTabbedButtonBar();
    const int length = bar.isVertical() ? bar.getHeight() : bar.getWidth();
    return juce::jmax (1, length / juce::jmax (1, bar.getNumTabs()));
}
