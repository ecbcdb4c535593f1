/*
 * Checks the update popup on its own and inside an editor. The layout test puts a blank picture at
 * two scales and expects every button and the change-log text at picture-relative offsets that
 * scale with it. The click tests call buttonClicked directly and record listener calls through a
 * small listener. They replace the page opener with a lambda or a fake external opener, so no
 * browser starts. In the editor, clicking update hides both the popup and the still-available
 * indicator, and a failed opener gives exactly one warning.
 */
#include "gui/update/UpdateComponent.h"

#include "../EditorFixture.h"
#include "support/FakeOpener.h"

#include <gtest/gtest.h>

namespace
{
// Records each close as a triple of the now, later and skip flags, in call order.
struct Closed : UpdateComponent::Listener
{
    void updateComponentClosed (UpdateComponent*, bool now, bool later, bool skip) override
    {
        calls.push_back ({now, later, skip});
    }
    std::vector<std::array<bool, 3>> calls;
};
} // namespace

TEST (UpdateComponent, ButtonsAndTextSitOnTheCentredPicture)
{
    // clang-format off
    const struct { float scale; juce::Rectangle<int> skip, remind, update, text; int font; } cases[] = {
        { 1.0f, { 34, 271, 72, 18 },   { 124, 271, 102, 18 }, { 248, 271, 72, 18 },  { 37, 148, 280, 96 },  12 },
        { 2.0f, { 58, 522, 144, 36 },  { 238, 522, 204, 36 }, { 486, 522, 144, 36 }, { 64, 276, 560, 192 }, 24 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        UpdateComponent popup;
        popup.background.setImage (juce::Image (juce::Image::ARGB, 334, 290, true), false, c.scale);
        const auto bg = popup.background.getBounds();
        // Offsets from the picture's corner double with the scale. The skip button sits (24, 251)
        // from (10, 20) at scale 1, giving (34, 271), and (48, 502) from it at scale 2, giving
        // (58, 522). The text font goes from 12 to 24 in the same way.
        popup.setSize (bg.getWidth() + 20, bg.getHeight() + 40); // the picture lands at (10, 20)
        ASSERT_EQ (popup.background.getPosition(), juce::Point<int> (10, 20));
        EXPECT_EQ (popup.skipButton.getBounds(), c.skip);
        EXPECT_EQ (popup.remindButton.getBounds(), c.remind);
        EXPECT_EQ (popup.updateButton.getBounds(), c.update);
        EXPECT_EQ (popup.changeLogText.getBounds(), c.text);
        EXPECT_FLOAT_EQ (popup.changeLogText.getFont().getHeight(), (float) c.font);
    }
}

TEST (UpdateComponent, EachButtonHidesThePopupAndSaysWhichItWas)
{
    UpdateComponent popup;
    juce::StringArray opened;
    popup.openPage = [&] (const juce::URL& url, UrlLauncher::Answer) { opened.add (url.toString (true)); };
    popup.setUpdateUrl ("https://example.com/products/ryx-2/update?version=2.0.99");
    Closed closed;
    popup.addListener (&closed);

    // The popup is made visible again before each click, so each button is checked from a visible
    // state; only the update button should reach the page opener.
    for (auto* button : {&popup.updateButton, &popup.remindButton, &popup.skipButton})
    {
        popup.setVisible (true);
        popup.buttonClicked (button);
        EXPECT_FALSE (popup.isVisible());
    }
    ASSERT_EQ (closed.calls.size(), 3u);
    EXPECT_EQ (closed.calls[0], (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ (closed.calls[1], (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ (closed.calls[2], (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ (opened, juce::StringArray ("https://example.com/products/ryx-2/update?version=2.0.99"));
    EXPECT_TRUE (popup.changeLogText.isReadOnly());
    EXPECT_FALSE (popup.changeLogText.getWantsKeyboardFocus());
}

namespace
{
class UpdateNowInTheEditor : public EditorFixture
{
};
} // namespace

TEST_F (UpdateNowInTheEditor, SaysWhenNoBrowserCouldOpenThePageAndStillHidesTheReminder)
{
    auto editor = makeEditor();
    juce::StringArray warnings;
    editor->showWarning = [&] (const juce::String& title, const juce::String& message) {
        warnings.add (title + ": " + message);
    };
    auto& notice = editor->updatesNotificationComponent;
    const juce::String page = "https://updates.example.org/products/ryx-2/update?version=2.0.99";
    notice.updateComponent.setUpdateUrl (page);

    // xdg-open ends with 0 when a browser took the page, 3 when it found none.
    for (int status : {0, 3})
    {
        const FakeOpener opener (status);
        notice.updateStillAvailableButton->setVisible (true);
        notice.updateComponent.setVisible (true);
        notice.updateComponent.buttonClicked (&notice.updateComponent.updateButton);
        EXPECT_FALSE (notice.updateComponent.isVisible());
        EXPECT_FALSE (notice.updateStillAvailableButton->isVisible());
        ASSERT_TRUE (runMessageLoopUntil ([&] { return !opener.arguments().isEmpty(); }, 5000));
        EXPECT_EQ (opener.arguments(), juce::StringArray ("1", page));
        // With status 0 the short wait only gives a stray warning time to appear; with status 3 it
        // waits for the expected warning.
        runMessageLoopUntil ([&] { return !warnings.isEmpty(); }, status == 0 ? 300 : 5000);
        EXPECT_EQ (warnings.size(), status == 0 ? 0 : 1) << status;
    }
    // Across both runs there is one warning in all, from the failed opener, and clicking update
    // stores no skipped version.
    EXPECT_EQ (warnings, juce::StringArray ("Update now: No browser could open the page\n" + page));
    EXPECT_FALSE (settings().containsKey ("skip"));
}
