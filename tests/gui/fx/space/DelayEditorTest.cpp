/*
 * Drives the delay pages of the effects editor through FxPageFixture and checks how the eight
 * division buttons, the division knob and the ms knob follow the unit's controls. ValueLog records
 * what a parameter reports. ThreadCheck records whether a watched widget changed its visibility on
 * another thread. litButton reads which division button is lit. Each test builds a page with
 * pageFor and shows it. It then changes a control by a click or by setValueNotifyingHost, runs the
 * message loop where the page takes the change in, and checks the widgets.
 */
#include "../FxPageFixture.h"
#include "gui/fx/space/Ryxv2delayAudioProcessorEditor.h"

#include <atomic>
#include <thread>

using DelayEditorTest = FxPageFixture;

namespace
{
/** Records every value a control reports to its listeners. */
struct ValueLog : PluginParameter::Listener
{
    // Registers in the constructor and unregisters in the destructor, so the log hears only
    // changes made while it exists.
    explicit ValueLog (PluginParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ValueLog() override { parameter.removeListener (this); }
    void parameterChanged (PluginParameter*, double, double) override
    {
        // Stores the parameter's current value rather than the callback's arguments, so each entry
        // is what a reader sees right after that change.
        values.push_back (parameter.getValue());
    }
    PluginParameter& parameter;
    std::vector<float> values;
};

/** Fails the test when a watched widget changes its visibility off the message thread. */
struct ThreadCheck : juce::ComponentListener
{
    // The flag is atomic because this can run on whichever thread changed the widget's visibility.
    void componentVisibilityChanged (juce::Component&) override
    {
        if (!juce::MessageManager::existsAndIsCurrentThread())
            offThread = true;
    }
    std::atomic<bool> offThread{false};
};

// Returns the number, 1 to 8, of the one lit syncButton. It returns -1 when none is lit or none
// exists, as on the dual page, and 99 when more than one is lit, so a test expecting a single
// button fails in both cases.
int litButton (juce::Component& page)
{
    int lit = -1;
    for (int n = 1; n <= 8; ++n)
        if (auto* b = dynamic_cast<juce::Button*> (
                FxPageFixture::child<juce::Component> (page, "syncButton" + juce::String (n))))
            if (b->getToggleState())
                lit = lit == -1 ? n : 99;
    return lit;
}
} // namespace

TEST_F (DelayEditorTest, DivisionButtonsChooseTheDivisionAndSwitchSyncOn)
{
    // The plain and the ping-pong delay share these division buttons, so each runs the same
    // sequence.
    for (int type : {FxTypes::delay, FxTypes::pingPong})
    {
        const auto name = getFxTypeName (type);
        auto page = pageFor (type);
        show (*page);
        auto* ms = child<juce::Slider> (*page, "sliderDelayMs");
        auto* division = child<juce::Slider> (*page, "sliderSyncValue");
        // A new unit: 1/8 lit, sync on.
        EXPECT_EQ (litButton (*page), 2) << name;
        EXPECT_TRUE (division->isVisible());
        EXPECT_FALSE (ms->isVisible());

        // Sync off by its switch: the ms knob shows, the lit button stays.
        child<ParamButton> (*page, "buttonSyncOn")->getButton()->triggerClick();
        // The switch reaches the knobs through the message loop, so the test waits instead of
        // checking at once.
        runMessageLoopUntil ([&] { return ms->isVisible(); });
        EXPECT_TRUE (ms->isVisible()) << name;
        EXPECT_FALSE (division->isVisible());
        EXPECT_EQ (litButton (*page), 2);
        EXPECT_TRUE (child<juce::Component> (*page, "syncButton2")->isVisible());

        // A click on "5/16": Ctrl 2 then Ctrl 3 get exactly one value each.
        ValueLog ctrl2 (*controls().ctrl[1]), ctrl3 (*controls().ctrl[2]);
        // The logs exist before the click, so they catch every value it sends. One entry each
        // means the button sets each control once, with no passing value.
        child<juce::Button> (*page, "syncButton5")->triggerClick();
        runMessageLoopUntil ([&] { return !ctrl3.values.empty(); });
        // Ctrl 2 holds the division as an index over eight steps: button 5 is index 4, stored as
        // 4/7. Ctrl 3 at 1.0 turns sync back on.
        EXPECT_EQ (ctrl2.values, std::vector<float> ({4.0f / 7.0f})) << name;
        EXPECT_EQ (ctrl3.values, std::vector<float> ({1.0f})) << name;
        EXPECT_EQ (litButton (*page), 5);
        EXPECT_TRUE (division->isVisible());
        EXPECT_FALSE (ms->isVisible());
        // The division knob formats its own value as the clicked button's division.
        EXPECT_EQ (division->getTextFromValue (division->getValue()), "5/16");
    }
}

TEST_F (DelayEditorTest, OutsideChangesLightTheNearestDivisionAndOneHalfIsNotSync)
{
    auto page = pageFor (FxTypes::delay);
    show (*page);
    auto* ms = child<juce::Slider> (*page, "sliderDelayMs");
    // clang-format off
    const struct { float ctrl2, ctrl3; int lit; bool msShown; } cases[] = {
        { 0.3f,  1.0f,  3, false },  // 2.1 rounds to "3/16"
        { 1.0f,  0.5f,  8, true },   // exactly one half: the ms knob
        { 0.0f,  0.51f, 1, false },
        { 0.93f, 0.0f,  8, true },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // The lit button is round(ctrl2 × 7) + 1: 0.3 gives 2.1, index 2, button 3, and 0.93 gives
        // 6.51, index 7, button 8. In these cases Ctrl 3 above 0.5 shows the division knob and 0.5
        // or below shows the ms knob, while the nearest button stays lit either way.
        controls().ctrl[1]->setValueNotifyingHost (c.ctrl2);
        controls().ctrl[2]->setValueNotifyingHost (c.ctrl3);
        runMessageLoopFor (5);
        EXPECT_EQ (litButton (*page), c.lit) << c.ctrl2;
        EXPECT_EQ (ms->isVisible(), c.msShown) << c.ctrl3;
    }
}

TEST_F (DelayEditorTest, DualDelayShowsBothTimesOfOneKind)
{
    auto page = pageFor (FxTypes::dualDelay);
    show (*page);
    // The dual page is its own editor specialisation, with a left and right knob of each kind and
    // no division buttons.
    auto& editor = dynamic_cast<Ryxv2delayAudioProcessorEditor<DelayProcessorType::dual>&> (*page);
    EXPECT_TRUE (editor.syncButtons.isEmpty());
    EXPECT_EQ (child<juce::Component> (*page, "syncButton1"), nullptr);

    // clang-format off
    const struct { float ctrl3; bool sync; const char* left; const char* right; } cases[] = {
        { 1.0f, true,  "1/16",      "1/8" },
        { 0.5f, false, "250.00 ms", "500.86 ms" },
        { 0.0f, false, "250.00 ms", "500.86 ms" },
    };
    // clang-format on
    controls().ctrl[0]->setValueNotifyingHost (controls().ctrl[0]->getDefaultValue());
    for (const auto& c : cases)
    {
        // No message loop runs before the checks, so on this page a change made on the message
        // thread must switch the knobs at once.
        controls().ctrl[2]->setValueNotifyingHost (c.ctrl3);
        // Ctrl 3 at 1.0 selects the sync pair. Both 0.5 and 0.0 select the ms pair.
        auto* left = c.sync ? editor.sliderSyncValueL.get() : editor.sliderDelayMsL.get();
        auto* right = c.sync ? editor.sliderSyncValueR.get() : editor.sliderDelayMsR.get();
        EXPECT_TRUE (left->isVisible() && right->isVisible()) << c.ctrl3;
        EXPECT_FALSE ((c.sync ? editor.sliderDelayMsL : editor.sliderSyncValueL)->isVisible()) << c.ctrl3;
        // The left knob reads Ctrl 1, reset to its default above, and the right knob reads Ctrl 2.
        // Each is formatted by whichever knob is shown, so the same stored values read as
        // divisions or as milliseconds.
        EXPECT_EQ (left->getTextFromValue (controls().ctrl[0]->getValue()), c.left) << c.ctrl3;
        EXPECT_EQ (right->getTextFromValue (controls().ctrl[1]->getValue()), c.right) << c.ctrl3;
    }
    // Ctrl 2 alone changes no visibility.
    controls().ctrl[1]->setValueNotifyingHost (0.9f);
    // Still the ms pair from the last case, untouched by the Ctrl 2 change.
    EXPECT_TRUE (editor.sliderDelayMsR->isVisible());
}

TEST_F (DelayEditorTest, AutomationFromAnotherThreadReachesTheWidgetsOnTheMessageThread)
{
    auto page = pageFor (FxTypes::delay);
    show (*page);
    ThreadCheck check;
    for (auto* c : page->getChildren())
        c->addComponentListener (&check);
    auto* ms = child<juce::Slider> (*page, "sliderDelayMs");

    // Alternates Ctrl 3 between sync and ms 200 times while cycling Ctrl 2 through its eight
    // steps, (i % 8) / 7. It then leaves sync off, so the settled page shows the ms knob.
    std::thread automation ([this] {
        for (int i = 0; i < 200; ++i)
        {
            controls().ctrl[2]->setValueNotifyingHost ((i % 2) == 0 ? 0.0f : 1.0f);
            controls().ctrl[1]->setValueNotifyingHost ((float) (i % 8) / 7.0f);
        }
        controls().ctrl[2]->setValueNotifyingHost (0.0f);
    });
    // Joined before the loop runs, so every update from the thread is already made and only the
    // message loop can apply it to the widgets.
    automation.join();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ms->isVisible(); }));
    // Any visibility change made on the automation thread would have set this flag.
    EXPECT_FALSE (check.offThread.load());
    // Removed before check, a local, goes out of scope while the children still hold it.
    for (auto* c : page->getChildren())
        c->removeComponentListener (&check);
}

TEST_F (DelayEditorTest, APageDeletedWhileAutomationRunsHearsNothingMore)
{
    std::atomic<bool> running{true};
    slot().setFxType (FxTypes::delay);
    // Ctrl 2's listener count with no page open, compared at the end.
    const int listeners = controls().ctrl[1]->getNumListeners();
    std::thread automation ([this, &running] {
        for (int i = 0; running.load(); ++i)
        {
            controls().ctrl[2]->setValueNotifyingHost ((i % 2) == 0 ? 0.0f : 1.0f);
            controls().ctrl[1]->setValueNotifyingHost ((float) (i % 8) / 7.0f);
        }
    });
    for (int round = 0; round < 50; ++round)
    {
        // Each page lives for one round: it is built, gets two loop passes of updates from the
        // running thread, and is destroyed at the end of the block while automation goes on.
        auto page = createFxPage (*slot().unit, FxTypes::delay);
        runMessageLoopFor (2);
    }
    running = false;
    automation.join();
    runMessageLoopFor (20); // a stale update would land in freed memory here
    // Equal counts mean each of the 50 pages removed its listener when destroyed.
    EXPECT_EQ (controls().ctrl[1]->getNumListeners(), listeners);
}
