#include "gui/panels/RyxLcdTabBarButton.h"

#include "gui/widgets/ParamButton.h"
#include "gui/widgets/RyxLookAndFeel.h"
#include "gui/widgets/StripImageToggle.h"

#include <cstring>

namespace
{
constexpr int switchSize = 10;
// The skin keys "lcdTabsTextOnColour" and "lcdTabsTextOffColour"'s colour ids.
constexpr int textOnColourId = 0x08882231, textOffColourId = 0x08882232;
constexpr const char* insertPrefix = "INSERT ";
constexpr float fallbackFontHeight = 10.0f, narrowestTextScale = 0.6f;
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

void RyxLcdTabBarButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    juce::TabBarButton::paintButton (g, isMouseOver, isMouseDown);
    auto& look = getLookAndFeel();
    const auto* ryxLook = dynamic_cast<RyxLookAndFeel*> (&look);
    g.setFont (ryxLook != nullptr ? ryxLook->sendsFxsTextFont : juce::Font (fallbackFontHeight));
    g.setColour (look.findColour (isFrontTab() || isMouseOver ? textOnColourId : textOffColourId));
    // The insert row names its effects without the prefix that the tab's name carries.
    const auto area = getTextArea().reduced (2, 0);
    auto text = getButtonText();
    if (text.startsWith (insertPrefix))
        text = text.substring ((int) std::strlen (insertPrefix));
    g.drawFittedText (text, area, juce::Justification::centred, 1, narrowestTextScale);
}
