#include "EditorHostFixture.h"
#include "SkinClicker.h"

#include <cmath>

namespace
{
/** The effect display in the built bundle's editor, driven with the mouse through the X server. */
class FxDisplayHostTest : public EditorHostFixture
{
};
} // namespace

TEST_F (FxDisplayHostTest, ClickingASendsLampSwitchesTheSendForTheHost)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());

    auto* active = parameterNamed ("Send Fx 1 Active");
    ASSERT_NE (active, nullptr);
    const bool before = active->getValue() > 0.5f;

    // A click the X server hands to a window of a test running alongside is lost, not delivered
    // late: click again then, a few times at most.
    const auto clickUntil = [&] (bool on) {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (!clicker.click ("send1OffOnLcdButton", "lcd"))
                return false;
            if (runMessageLoopUntil ([&] { return (active->getValue() > 0.5f) == on; }, 4000))
                return true;
        }
        return false;
    };
    EXPECT_TRUE (clickUntil (!before));
    EXPECT_TRUE (clickUntil (before));
}

namespace
{
/** The first element's value of that attribute anywhere in the state. */
juce::String stateAttribute (const juce::XmlElement& state, const juce::String& name)
{
    if (state.hasAttribute (name))
        return state.getStringAttribute (name);
    for (auto* child : state.getChildIterator())
        if (auto value = stateAttribute (*child, name); value.isNotEmpty())
            return value;
    return {};
}

} // namespace

TEST_F (FxDisplayHostTest, DraggingTheFirstInsertTabBehindTheThirdReordersTheChain)
{
    ASSERT_TRUE (HostedPlugin::waitUntilReady (*plugin));
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());

    const auto orderBefore = stateAttribute (*stateOf (*plugin), "insertsOrder");

    // Five tabs share the bar; their texts take the upper half, the switches the lower.
    const auto bar = clicker.skinBoundsOf ("fxsTabButtonBar", "insertsFxsTabbedComponent").toFloat();
    ASSERT_FALSE (bar.isEmpty());
    const float tabWidth = bar.getWidth() / 5.0f, textY = bar.getY() + bar.getHeight() / 4.0f;
    const auto from = clicker.toScreen ({bar.getX() + tabWidth * 0.5f, textY});
    const auto to = clicker.toScreen ({bar.getX() + tabWidth * 2.7f, textY});
    clicker.drag (from, to, 16);

    EXPECT_TRUE (runMessageLoopUntil (
        [&] { return stateAttribute (*stateOf (*plugin), "insertsOrder") != orderBefore; }, 3000))
        << orderBefore;
}

TEST_F (FxDisplayHostTest, DraggingTheLowBandsHandleUpRaisesItsGainForTheHost)
{
    ASSERT_TRUE (HostedPlugin::waitUntilReady (*plugin));
    auto* eqActive = parameterNamed ("Eq Active");
    auto* gain = parameterNamed ("EQ Filter 1 Gain");
    ASSERT_NE (eqActive, nullptr);
    ASSERT_NE (gain, nullptr);
    eqActive->setValueNotifyingHost (1.0f);

    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());

    // The "EQ" page tab: the third of six, its text in the lower half.
    const auto tabs = clicker.skinBoundsOf ("topTabbedButtonBar", "lcd").toFloat();
    clicker.click (clicker.toScreen ({tabs.getX() + tabs.getWidth() * 2.5f / 6.0f, tabs.getBottom() - 4.0f}));
    runMessageLoopFor (200);

    // Band 1 sits at 50 Hz and 0 dB on the graph, which takes the page's upper 0.71.
    const auto page = clicker.skinBoundsOf ("eqEditor").toFloat();
    ASSERT_FALSE (page.isEmpty());
    const float graphWidth = page.getWidth(), graphHeight = std::round (page.getHeight() * 0.71f);
    const float left = 18.0f, top = 21.0f, plotHeight = graphHeight - top - 10.0f;
    const juce::Point<float> handle (page.getX() + left +
                                         std::log (50.0f / 20.0f) / 7.005336f * (graphWidth - left),
                                     page.getY() + top + plotHeight / 2.0f);
    clicker.drag (clicker.toScreen (handle), clicker.toScreen (handle.translated (0.0f, -plotHeight)), 12);

    EXPECT_TRUE (runMessageLoopUntil ([&] { return gain->getValue() > 0.9f; }, 3000)) << gain->getValue();
}
