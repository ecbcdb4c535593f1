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

    ASSERT_TRUE (clicker.click ("send1OffOnLcdButton", "lcd"));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return (active->getValue() > 0.5f) != before; }));

    ASSERT_TRUE (clicker.click ("send1OffOnLcdButton", "lcd"));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return (active->getValue() > 0.5f) == before; }));
}
