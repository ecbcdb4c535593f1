/*
 * Tests for one effect slot panel, built from an insert or send slot of the processor's effect
 * chain plus the gain parameters its send knobs show. They check the grouping of the type menu and
 * how choosing a type creates the slot's unit and enables the shared knobs. They also check that
 * the post-send switch enables or disables the send controls, including when set from another
 * thread, and that a type set from another thread still updates the panel. The rest cover label
 * placement, how an effect page finds its layout file in the skin, and that the page is deleted
 * while its unit still exists. Tests that cross threads pump the message loop until the panel
 * catches up.
 */
#include "gui/panels/RyxFxModuleComponent.h"
#include "../EditorFixture.h"
#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"

#include <thread>

using RyxFxModuleComponentTest = EditorFixture;

namespace
{
// Each of the two sendFxGain rows gives the insert slot one send gain, in the order of the panel's
// two send knobs.
juce::Array<PluginParameter*> insertSendGains (RyxFxProcessor& fx, int slot)
{
    return {fx.sendFxGain[0][(size_t) slot], fx.sendFxGain[1][(size_t) slot]};
}
} // namespace

TEST_F (RyxFxModuleComponentTest, TheEffectMenuGroupsEveryNamedTypeUnderItsHeading)
{
    juce::PopupMenu menu;
    // fillTypeMenu is static, so the menu can be checked without a slot or panel.
    RyxFxModuleComponent::fillTypeMenu (menu);

    // clang-format off
    const std::vector<std::pair<juce::String, std::vector<int>>> expected = {
        { "",                  { 1 } },
        { "REVERB AND DELAYS", { 4, 5, 6, 7, 20, 27, 28 } },
        { "DISTORTION",        { 8, 9, 11, 12, 13, 14, 15 } },
        { "MODULATION",        { 2, 3, 25 } },
        { "DYNAMIC",           { 17, 19, 21, 22, 23, 24 } },
        { "OTHER",             { 10, 16, 26 } },
    };
    // clang-format on
    std::vector<std::pair<juce::String, std::vector<int>>> found;
    // The walk treats a plain root item as the NONE entry. A sub-menu becomes a heading with the
    // ids it holds, and each item's text must equal the upper-cased name of type id - 1.
    juce::PopupMenu::MenuItemIterator root (menu);
    while (root.next())
    {
        const auto& item = root.getItem();
        EXPECT_TRUE (item.isEnabled);
        if (item.subMenu == nullptr)
        {
            found.push_back ({"", {item.itemID}});
            EXPECT_EQ (item.text, "NONE");
            continue;
        }
        // A heading records only its text here; its ids are collected from the sub-menu that
        // follows.
        found.push_back ({item.text, {}});
        juce::PopupMenu::MenuItemIterator sub (*item.subMenu);
        while (sub.next())
        {
            const int id = sub.getItem().itemID;
            found.back().second.push_back (id);
            EXPECT_EQ (sub.getItem().text, getFxTypeName (id - 1).toUpperCase());
            // A freshly filled menu ticks no item.
            EXPECT_FALSE (sub.getItem().isTicked);
        }
    }
    EXPECT_EQ (found, expected); // every type but 0 and 17 once, under its group
}

TEST_F (RyxFxModuleComponentTest, ChoosingATypeBuildsTheUnitAndTheControlsFollowIt)
{
    auto& fx = *processor->fx;
    auto* slot = fx.inserts[4];
    // Passing true gives the insert panel its post-send toggle; the send panel built with false
    // lacks it, as the next test shows.
    RyxFxModuleComponent panel (slot, insertSendGains (fx, 4), true);
    // The size is fixed so that the bounds checked below are exact.
    panel.setSize (352, 198);

    for (const auto* name :
         {"FxBlankBackground", "FxIndexLabel", "FxTypeComboBox", "FxTypeComboBoxArrows", "FxInputGainKnob",
          "FxOutputGainKnob", "FxDryWetKnob", "FxSendKnob1", "FxSendKnob2", "FxSendKnobLabel1",
          "FxSendKnobLabel2", "FxPostSendToggle", "FxOutputMeterL", "FxOutputMeterR"})
        EXPECT_NE (find (panel, name), nullptr) << name;
    EXPECT_EQ (panel.getName(), "FxModuleComponent");
    // The blank background is child 0, so it paints beneath every other control.
    EXPECT_EQ (panel.getIndexOfChildComponent (&panel.blankBackground), 0);
    EXPECT_EQ (panel.typeCombo.getBounds(), juce::Rectangle<int> (10, 10, 100, 20));
    EXPECT_EQ (panel.dryWetKnob->getBounds(), juce::Rectangle<int> (110, 40, 40, 40));
    EXPECT_EQ (panel.sendKnobs[1]->getBounds(), juce::Rectangle<int> (110, 140, 40, 40));
    // The label stores its colour id as a component property, and the test compares that integer
    // as it stands.
    EXPECT_EQ ((int) panel.sendKnobLabels[0]->getProperties()["textColourId"], 143139376);

    // The fifth insert starts empty: no unit, the blank page, the gain knobs off.
    EXPECT_EQ (panel.typeCombo.getSelectedId(), 1);
    EXPECT_TRUE (panel.blankBackground.isVisible());
    EXPECT_FALSE (panel.inputGainKnob->isEnabled());

    // The item id is the type + 1. A synchronous selection sets the slot's type, creates its unit
    // and enables the gain and mix knobs.
    panel.typeCombo.setSelectedId (FxTypes::hall + 1, juce::sendNotificationSync);
    EXPECT_EQ (slot->getFxType(), FxTypes::hall);
    EXPECT_NE (slot->unit, nullptr);
    for (auto* knob : {panel.inputGainKnob.get(), panel.outputGainKnob.get(), panel.dryWetKnob.get()})
        EXPECT_TRUE (knob->isEnabled());

    // Id 1 returns to no effect: the page is dropped, the blank background shows again and the
    // gain knobs are disabled.
    panel.typeCombo.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (slot->getFxType(), FxTypes::none);
    EXPECT_EQ (panel.effectPage, nullptr);
    EXPECT_TRUE (panel.blankBackground.isVisible());
    EXPECT_FALSE (panel.outputGainKnob->isEnabled());

    // A type without an item (17) shows the prompt.
    slot->setFxType (FxTypes::unnamed);
    // A type with no menu item leaves id 0 selected, so the box shows its nothing-selected prompt.
    EXPECT_EQ (panel.typeCombo.getSelectedId(), 0);
    EXPECT_EQ (panel.typeCombo.getTextWhenNothingSelected(), "Select an Fx Type");
    EXPECT_TRUE (panel.blankBackground.isVisible());
}

TEST_F (RyxFxModuleComponentTest, ThePostSendSwitchTurnsTheSendsOffAlsoFromAnotherThread)
{
    auto& fx = *processor->fx;
    RyxFxModuleComponent insert (fx.inserts[0], insertSendGains (fx, 0), true);
    // A send slot gets only its dry gain parameter and no post-send toggle.
    RyxFxModuleComponent send (fx.sends[0], {fx.sendDryGain[0]}, false);
    EXPECT_EQ (find (send, "FxPostSendToggle"), nullptr);
    ASSERT_NE (insert.postSendParameter, nullptr);

    // The lambda is true only when both send knobs and both send labels have the expected enabled
    // state.
    auto sendsEnabled = [&] (bool expected) {
        for (auto* c :
             {(juce::Component*) insert.sendKnobs[0], (juce::Component*) insert.sendKnobs[1],
              (juce::Component*) insert.sendKnobLabels[0], (juce::Component*) insert.sendKnobLabels[1]})
            if (c->isEnabled() != expected)
                return false;
        return true;
    };

    // On the message thread the switch takes effect at once.
    insert.postSendParameter->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (sendsEnabled (false));
    insert.postSendParameter->setValueNotifyingHost (0.0f);
    EXPECT_TRUE (sendsEnabled (true));

    // Host automation: the widgets change later, on the message thread.
    std::thread automation ([&] { insert.postSendParameter->setValueNotifyingHost (1.0f); });
    automation.join();
    // Right after the join the widgets are still enabled, because the change is handed to the
    // message thread. Pumping the loop then applies it.
    EXPECT_TRUE (sendsEnabled (true));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return sendsEnabled (false); }));
}

TEST_F (RyxFxModuleComponentTest, ATypeChangeOnAnotherThreadRebuildsThePanelUnderTheMessageLock)
{
    auto& fx = *processor->fx;
    auto* slot = fx.inserts[4];
    RyxFxModuleComponent panel (slot, insertSendGains (fx, 4), true);
    // The loop runs until setFxType has returned, for up to 5000 ms, and the thread is joined only
    // after that. This lets a rebuild that needs the message thread finish instead of waiting on a
    // blocked join.
    std::atomic<bool> done{false};
    std::thread restore ([&] {
        slot->setFxType (FxTypes::plate);
        done = true;
    });
    EXPECT_TRUE (runMessageLoopUntil ([&] { return done.load(); }, 5000));
    restore.join();
    // The panel shows the new type as id plate + 1 and has enabled its knobs.
    EXPECT_EQ (panel.typeCombo.getSelectedId(), FxTypes::plate + 1);
    EXPECT_TRUE (panel.dryWetKnob->isEnabled());
}

TEST_F (RyxFxModuleComponentTest, SendLabelsCentreUnderTheirKnobs)
{
    // clang-format off
    const struct { int x, width, expectedX; } cases[] = {
        { 100, 41, 101 },
        { 100, 40, 100 },
        { 100, 28,  94 },
        {   0, 70,  15 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // The expected x values fit x + (width - 40) / 2 rounded, so 100 + (28 - 40) / 2 = 94 and
        // 100 + 0.5 gives 101. The label's top is the knob's bottom (20 + 30 = 50), and its size
        // stays 50 x 14.
        const auto label = RyxFxModuleComponent::sendLabelBounds ({c.x, 20, c.width, 30});
        EXPECT_EQ (label, juce::Rectangle<int> (c.expectedX, 50, 50, 14)) << c.width;
    }
}

TEST_F (RyxFxModuleComponentTest, AnEffectPageTakesItsFolderFromTheSkinOnlyWhenItIsAPlainName)
{
    const auto skin = SkinPaths::skinsFolder().getChildFile ("Folders");
    const auto layoutFile = skin.getChildFile ("layout.xml");
    // Only a plain folder name is taken. A value with "..", a separator or nothing in it falls
    // back to the effect folder itself, and a second FxLayoutFolders element is never read.
    // Attribute names are the effect names run through layoutKey, so "Ping-Pong" becomes
    // "PingPong".
    auto root = juce::parseXML (R"(<skin><FxLayoutFolders PingPong="PingPong" MultiLim="Limiters"
        DualDelay="../../Default" Hall="a/b" Plate=".." Chorus=""/>
        <FxLayoutFolders Phaser="Ignored"/></skin>)");
    ASSERT_NE (root, nullptr);
    const auto fx = skin.getChildFile ("FX");

    // clang-format off
    const std::pair<const char*, juce::File> cases[] = {
        { "Ping-Pong",   fx.getChildFile ("PingPong/layout.xml") },
        { "Multi Lim.",  fx.getChildFile ("Limiters/layout.xml") },
        { "Dual Delay",  fx.getChildFile ("layout.xml") }, // a path out of the effect folder
        { "Hall",        fx.getChildFile ("layout.xml") },
        { "Plate",       fx.getChildFile ("layout.xml") },
        { "Chorus",      fx.getChildFile ("layout.xml") },
        { "Phaser",      fx.getChildFile ("layout.xml") }, // only the first element counts
        { "Delay",       fx.getChildFile ("layout.xml") }, // no entry
    };
    // clang-format on
    for (const auto& [name, expected] : cases)
        EXPECT_EQ (RyxFxModuleComponent::pageLayoutFile (*root, layoutFile, "FX", name), expected) << name;

    // With "../.." as the effect folder there is no layout file at all, and the call returns a
    // default File.
    EXPECT_EQ (RyxFxModuleComponent::pageLayoutFile (*root, layoutFile, "../..", "Delay"), juce::File());
    // layoutKey drops spaces, dots, underscores and hyphens and keeps the letters in order.
    EXPECT_EQ (RyxFxModuleComponent::layoutKey ("Multi Comp."), "MultiComp");
    EXPECT_EQ (RyxFxModuleComponent::layoutKey ("a_b-c.d e"), "abcde");
}

TEST_F (RyxFxModuleComponentTest, TheEffectPageGoesBeforeItsUnit)
{
    auto& fx = *processor->fx;
    auto* slot = fx.inserts[4];
    RyxFxModuleComponent panel (slot, insertSendGains (fx, 4), true);

    /** Whether the slot still held the page's unit when the page went. */
    struct PageWatch : juce::ComponentListener
    {
        // The listener counts each deletion and notes whether the slot still held the same unit
        // pointer when the page went.
        void componentBeingDeleted (juce::Component&) override
        {
            ++deletions;
            unitAlive = slot->unit.get() == unit;
        }
        FxModule* slot = nullptr;
        juce::AudioProcessor* unit = nullptr;
        int deletions = 0;
        bool unitAlive = false;
    };

    // A type chosen here, and one a host restoring its state sets on another thread.
    for (const bool otherThread : {false, true})
    {
        // Each pass builds a chorus page and watches it, then removes the effect, once on this
        // thread and once on another.
        slot->setFxType (FxTypes::chorus);
        ASSERT_NE (panel.effectPage, nullptr);
        PageWatch watch;
        watch.slot = slot;
        watch.unit = slot->unit.get();
        panel.effectPage->addComponentListener (&watch);
        if (otherThread)
        {
            std::atomic<bool> done{false};
            // This uses the same pump-then-join pattern as the rebuild test, so a deletion that
            // needs the message thread can run.
            std::thread restore ([&] {
                slot->setFxType (FxTypes::none);
                done = true;
            });
            EXPECT_TRUE (runMessageLoopUntil ([&] { return done.load(); }, 5000));
            restore.join();
        }
        else
        {
            slot->setFxType (FxTypes::none);
        }
        // The page must be deleted exactly once, while its unit is still in the slot, and the
        // panel must clear its pointer to it.
        EXPECT_EQ (watch.deletions, 1) << otherThread;
        EXPECT_TRUE (watch.unitAlive) << otherThread;
        EXPECT_EQ (panel.effectPage, nullptr);
    }
}
