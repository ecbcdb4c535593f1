#include "EditorHostFixture.h"
#include "SkinClicker.h"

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
