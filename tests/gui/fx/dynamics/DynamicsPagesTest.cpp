/*
 * Exercises the compressor, limiter and volume shaper pages and the horizontal VU meter. It checks
 * how widgets follow their controls through polling, what a click writes, and which frame a level
 * picks. Time is driven either by calling timerCallback directly or by running the message loop
 * until a condition holds, so outcomes rest on polls rather than on listener calls. A fake meter
 * DSP counts polls and carries the clip flag that a click must clear.
 */
#include "../FxPageFixture.h"
#include "fx/dynamics/LfoToolProcessor.h"
#include "gui/fx/dynamics/CompFxModuleEditor.h"
#include "gui/fx/dynamics/HorizontalVuMeterComponent.h"
#include "gui/fx/dynamics/LfoToolEditor.h"
#include "gui/widgets/ParamButton.h"

#include <limits>
#include <set>

using DynamicsPagesTest = FxPageFixture;

// Sets ctrl[1] to 1 before the page exists: the release slider starts enabled and locks on the
// first tick. The cases then fix the cut: 0.5 and below keep release enabled, 0.51 and above lock
// it.
TEST_F (DynamicsPagesTest, AutoReleaseLocksTheReleaseKnobFromTheFirstTick)
{
    slot().setFxType (FxTypes::comp);
    // Plain setValue, so the page can learn of the change only by polling.
    controls().ctrl[1]->setValue (1.0f);
    auto page = createFxPage (*slot().unit, FxTypes::comp);
    auto& editor = dynamic_cast<CompFxModuleEditor&> (*page);
    auto* release = child<juce::Slider> (*page, "relesaseSlider");
    EXPECT_TRUE (release->isEnabled()); // until the first tick
    EXPECT_TRUE (runMessageLoopUntil ([&] { return !release->isEnabled(); }));

    // clang-format off
    const std::pair<float, bool> cases[] = { { 0.5f, true }, { 0.51f, false }, { 0.0f, true }, { 1.0f, false } };
    // clang-format on
    for (auto [autoRelease, enabled] : cases)
    {
        controls().ctrl[1]->setValue (autoRelease);
        // A hand-run tick, so each case is read straight away without waiting on the message loop.
        editor.timerCallback();
        EXPECT_EQ (release->isEnabled(), enabled) << autoRelease;
    }
}

// Three clicks must toggle ctrl[3] to exactly 1, 0 and 1 in turn.
TEST_F (DynamicsPagesTest, LimiterSoftClipClickWritesOneOrZero)
{
    auto page = pageFor (FxTypes::limiter);
    auto* softClip = child<ParamButton> (*page, "buttonSoftclip");
    ASSERT_NE (softClip, nullptr);
    for (float expected : {1.0f, 0.0f, 1.0f})
    {
        softClip->getButton()->triggerClick();
        // The wait's result is not asserted; the EXPECT that follows reports a timeout as a wrong
        // value.
        runMessageLoopUntil ([&] { return controls().ctrl[3]->getValue() == expected; });
        EXPECT_EQ (controls().ctrl[3]->getValue(), expected);
    }
}

// Each sync type click must write ctrl[0] once with (button − 1) / 2 (button 2 gives 0.5, 3 gives
// 1.0, 1 gives 0.0) and light that button. An outside change of ctrl[2] to 1 must later light the
// third shape button with no write at all.
TEST_F (DynamicsPagesTest, VolumeShaperButtonsWriteOnceAndFollowTheControls)
{
    auto page = pageFor (FxTypes::volumeShaper);
    auto& editor = dynamic_cast<LfoToolEditor&> (*page);
    struct Writes : PluginParameter::Listener
    {
        void parameterChanged (PluginParameter*, double plain, double) override { values.push_back (plain); }
        std::vector<double> values;
    } writes;
    controls().ctrl[0]->addListener (&writes);

    // Retrigger, One shot, Host Sync: one write each, of the clicked choice.
    // clang-format off
    const std::pair<int, float> clicks[] = { { 2, 0.5f }, { 3, 1.0f }, { 1, 0.0f } };
    // clang-format on
    for (auto [button, value] : clicks)
    {
        writes.values.clear();
        child<juce::Button> (*page, "SyncTypeButton" + juce::String (button))->triggerClick();
        runMessageLoopUntil ([&] { return !writes.values.empty(); });
        // Keeps the loop running 20 ms past the first write, so a late second write is caught by
        // the size check.
        runMessageLoopFor (20);
        EXPECT_EQ (writes.values.size(), 1u) << button;
        EXPECT_EQ (controls().ctrl[0]->getValue(), value) << button;
        EXPECT_TRUE (editor.syncTypeButtons[button - 1]->getToggleState());
    }
    controls().ctrl[0]->removeListener (&writes);

    // Automation of the shape to its end lights "Half Sharp" within a poll, writing nothing.
    struct Any : PluginParameter::Listener
    {
        void parameterChanged (PluginParameter*, double, double) override { ++count; }
        int count = 0;
    } any;
    // Changed before the counting listeners attach, so any count after this comes only from the
    // page reacting.
    controls().ctrl[2]->setValueNotifyingHost (1.0f);
    for (auto* c : controls().ctrl)
        c->addListener (&any);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return editor.envShapeButtons[2]->getToggleState(); }));
    EXPECT_FALSE (editor.envShapeButtons[0]->getToggleState());
    // Following the control must leave every control untouched.
    EXPECT_EQ (any.count, 0);
    for (auto* c : controls().ctrl)
        c->removeListener (&any);
}

// Sweeps the knob over 101 positions from 0 to 1 and collects the distinct values. There must be
// exactly four, at k / 3 for k = 0..3, labelled 1/8, 1/4, 1/2 and 1/1, and the knob must display
// the unit's syncValueParam.
TEST_F (DynamicsPagesTest, VolumeShaperNoteLengthKnobPassesFourValues)
{
    auto page = pageFor (FxTypes::volumeShaper);
    auto& shaper = dynamic_cast<LfoToolProcessor&> (*slot().unit);
    auto* knob = child<FxSlider> (*page, "sliderSyncValue");
    std::set<double> seen;
    for (int i = 0; i <= 100; ++i)
    {
        knob->setValue (i / 100.0, juce::sendNotificationSync);
        seen.insert (knob->getValue());
    }
    const std::vector<double> values (seen.begin(), seen.end());
    ASSERT_EQ (values.size(), 4u);
    const char* texts[] = {"1/8", "1/4", "1/2", "1/1"};
    for (size_t k = 0; k < 4; ++k)
    {
        // The expected value is built in float and then widened, such as 1/3 as a float, so it
        // matches a float-stepped value within 1e-7.
        EXPECT_NEAR (values[k], (double) ((float) k * (1.0f / 3.0f)), 1e-7);
        EXPECT_EQ (knob->getTextFromValue (values[k]), texts[k]);
    }
    EXPECT_EQ (knob->displayParameter, shaper.syncValueParam);
}

// Fixes the cut points of the meter frames: levels down to −1 dB, including positive ones, give
// frame 0, while anything below −35 dB and NaN give the last frame, 12.
TEST (HorizontalVuMeterComponent, FramesByLevel)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // clang-format off
    const std::pair<float, int> cases[] = {
        { -0.5f, 0 }, { -1.0f, 0 }, { -1.5f, 1 }, { -2.0f, 1 }, { -12.0f, 6 }, { -35.0f, 11 },
        { -35.01f, 12 }, { -200.0f, 12 }, { nan, 12 }, { 6.0f, 0 },
    };
    // clang-format on
    for (auto [db, frame] : cases)
        EXPECT_EQ (HorizontalVuMeterComponent::frameFor (db), frame) << db;
}

namespace
{
// A meter DSP that only counts updateLevels calls, so the test can tell whether the view polled.
struct FakeMeter : AbstractVuMeterDSP
{
    void reset() override {}
    void updateLevels() override { ++updates; }
    void processBlock (const float*, int) override {}
    void processSample (float) override {}
    int updates = 0;
};
} // namespace

TEST (HorizontalVuMeterComponent, PollsOnlyWhileVisibleAndAClickClearsTheClip)
{
    FakeMeter meter;
    HorizontalVuMeterComponent view (meter);
    // While hidden, the view must not poll for 250 ms; once shown, it must poll within the wait.
    view.setVisible (false);
    runMessageLoopFor (250);
    EXPECT_EQ (meter.updates, 0);
    view.setVisible (true);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return meter.updates > 0; }));

    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
        int messages = 0;
    } counter;
    view.addChangeListener (&counter);
    meter.clip = true;
    // A synthetic mouse press on a clipped meter must reset meter.clip right away and send one
    // change message. That message arrives later, hence the wait on the message loop.
    view.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f,
                                      0.0f, 0.0f, 0.0f, &view, &view, juce::Time(), {}, juce::Time(), 1,
                                      false));
    EXPECT_FALSE (meter.clip.load());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return counter.messages == 1; }));
    view.removeChangeListener (&counter);
}
