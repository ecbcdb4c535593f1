/*
 * Checks the page factory against a table of expected child names for each effect type. It also
 * checks which types get no page, and that every slider on every page writes its control through
 * the host listener path without recording undo. pageTable builds the expected lists from small
 * helpers, so shared layouts are spelled out once. Each page comes from the fixture's pageFor,
 * which sets the type on insert slot 0 before asking createFxPage, so the unit and the page always
 * match.
 */
#include "FxPageFixture.h"
#include "gui/widgets/ParamSlider.h"

#include <set>

using FxPageFactoryTest = FxPageFixture;

namespace
{
// Builds prefix1 up to prefix<count>. For example, numbered ("syncButton", 8) gives syncButton1 to
// syncButton8, and a count below 1 gives an empty array.
juce::StringArray numbered (const juce::String& prefix, int count)
{
    juce::StringArray names;
    for (int i = 1; i <= count; ++i)
        names.add (prefix + juce::String (i));
    return names;
}

// Concatenates the arrays in the order given and keeps duplicates, so the result can be compared
// against child order.
juce::StringArray join (std::initializer_list<juce::StringArray> parts)
{
    juce::StringArray all;
    for (const auto& p : parts)
        all.addArray (p);
    return all;
}

// Lists the background, then the five per-band names for bands 1 to 3 band by band (grMeter1 …
// outputMeter1, then grMeter2 …), then the two shared sliders: 1 + 15 + 2 = 18 names.
juce::StringArray multibandNames (const juce::String& background)
{
    juce::StringArray names{background};
    for (int n = 1; n <= 3; ++n)
        for (auto* prefix : {"grMeter", "thresholdSlider", "gainSlider", "inputMeter", "outputMeter"})
            names.add (prefix + juce::String (n));
    names.addArray ({"sliderRatio", "sliderRate"});
    return names;
}

// Always nine entries. The two empty strings stand for unnamed children, and the last entry is
// buttonCabOn only when cabinet is true, so the count does not change with the flag.
juce::StringArray distortionNames (const juce::String& background, bool cabinet)
{
    return {background,
            "sliderGain",
            "sliderFeedback",
            "sliderResonance",
            "sliderParameter1",
            "sliderParameter2",
            "sliderParameter3",
            "",
            cabinet ? "buttonCabOn" : ""};
}

/** Every type with a page and its children, by name, in the order they lie from the back. */
std::vector<std::pair<int, juce::StringArray>> pageTable()
{
    using namespace FxTypes;
    // Shared by delay and pingPong: 3 + 8 + 6 = 17 names in stacking order.
    const juce::StringArray delayNames = join ({{"background", "sliderDelayMs", "sliderSyncValue"},
                                                numbered ("syncButton", 8),
                                                {"sliderFeedback", "sliderOffset", "sliderLowPass",
                                                 "sliderHighPass", "sliderSpread", "buttonSyncOn"}});
    // clang-format off
    std::vector<std::pair<int, juce::StringArray>> table{
        {chorus,   {"background", "sliderRate", "sliderDepth", "sliderMinDelay", "sliderFeedback", "sliderHpVol", "sliderHiPass"}},
        {phaser,   {"background", "sliderPoles", "sliderFreq", "sliderFeedback", "sliderRate", "sliderAmount", "sliderSync", "buttonSync", "sliderPhase"}},
        {ensemble, {"background", "sliderRate", "sliderDepth", "sliderMinDelay", "sliderFeedback", "sliderVariations1", "sliderVariations2"}},
        {comp,     {"background", "thresholdSlider", "ratioSlider", "attackSlider", "relesaseSlider", "makeupSlider", "autoRelButton", "grMeter", "meterL", "meterR"}},
        {limiter,  {"background", "sliderThreshold", "sliderRelease", "sliderLookahead", "buttonSoftclip", "grMeter", "meterL", "meterR"}},
        {volumeShaper, join ({{"background"}, numbered ("SyncTypeButton", 3), {"sliderSyncValue", "sliderPhase"}, numbered ("EnvShapeButton", 3)})},
        {expander,  {"background", "sliderLfoRate", "sliderLfoDepth", "sliderDelayLength"}},
        {disperser, {"background", "sliderNumPoles", "sliderFrequency", "sliderResonance"}},
        {multiComp,    multibandNames ("compressorBackground")},
        {multiLimiter, multibandNames ("limiterBackground")},
        {hall,      {"background", "sizeSlider", "earlyLateSlider", "modAmountSlider", "highPassSlider", "lowPassSlider", "decaySlider", "decayLabel"}},
        {plate,     {"background", "sizeSlider", "earlyLevelSlider", "modAmountSlider", "highPassSlider", "lowPassSlider", "decaySlider", "decayLabel"}},
        {hallmaker, {"background", "sliderSize", "sliderDiffusion", "sliderDrive", "sliderHighPass", "sliderWidth"}},
        {convolution, {"background", "highPassSlider", "lowPassSlider", "convolutionFilesMenu"}},
        {delay,     delayNames},
        {pingPong,  delayNames},
        {dualDelay, {"background", "sliderDelayL", "sliderDelayL", "sliderDelayR", "sliderDelayR", "sliderFeedback", "sliderOffset", "sliderLowPass", "sliderHighPass", "sliderSpread", "buttonSyncOn"}},
        {7,  distortionNames ("backgroundWaveShaper", false)},  {8,  distortionNames ("backgroundComplex", false)},
        {9,  distortionNames ("backgroundRingMod", false)},     {10, distortionNames ("backgroundBitCrusher", false)},
        {11, distortionNames ("backgroundTubeDrive", false)},   {12, distortionNames ("backgroundHighGain", true)},
        {13, distortionNames ("backgroundDiodeClipper", false)}, {14, distortionNames ("backgroundTapeV1", false)},
        {15, distortionNames ("backgroundBrassification", false)},
    };
    // clang-format on
    return table;
}
} // namespace

// Joining the child names with commas compares names and order at once, so a swapped or extra
// child fails the check.
TEST_F (FxPageFactoryTest, EveryTypeGetsItsPageWithItsChildrenInOrder)
{
    const auto table = pageTable();
    // The table holds 17 entries named from FxTypes plus the nine numbered types 7 to 15.
    EXPECT_EQ (table.size(), 26u); // every menu entry but "None"
    for (const auto& [type, names] : table)
    {
        auto page = pageFor (type);
        // ASSERT stops the test at the first type without a page, because the lines after it
        // dereference the page.
        ASSERT_NE (page, nullptr) << getFxTypeName (type);
        EXPECT_EQ (childNames (*page).joinIntoString (","), names.joinIntoString (","))
            << getFxTypeName (type);
        // The page places only its background, over all of itself.
        page->setSize (352, 198);
        // Child 0 is the first name in every row, the background, and it alone is expected to
        // follow the page's size, here 352 x 198.
        EXPECT_EQ (page->getChildComponent (0)->getBounds(), page->getLocalBounds()) << getFxTypeName (type);
    }
}

// Besides none and unnamed, createFxPage must refuse a unit whose class does not match the type
// asked for, and a type number outside the table.
TEST_F (FxPageFactoryTest, NoPageForNoUnitOrForAUnitOfAnotherClass)
{
    for (int type : {FxTypes::none, FxTypes::unnamed})
        EXPECT_EQ (pageFor (type), nullptr);
    // Puts a chorus unit in the slot, so the next two calls hand createFxPage a real unit with a
    // mismatched type.
    slot().setFxType (FxTypes::chorus);
    EXPECT_EQ (createFxPage (*slot().unit, FxTypes::phaser), nullptr);
    EXPECT_EQ (createFxPage (*slot().unit, 99), nullptr);
}

// For each page, every ParamSlider child is pushed to the far end of its range. Each must change
// its parameter, be reported to the host listener under that parameter's index, and leave no undo
// action behind.
TEST_F (FxPageFactoryTest, EveryKnobMovesItsControlForTheHostWithoutUndo)
{
    // Stands in for the host: it records the index of every parameter whose value changes.
    struct HostSide : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int index, float) override { changed.insert (index); }
        void parameterGestureChanged (int, bool) override {}
        std::set<int> changed;
    };

    for (const auto& [type, names] : pageTable())
    {
        auto page = pageFor (type);
        HostSide host;
        // Listens on every control of the slot because the knob's parameter is not known in
        // advance, and detaches again at the end of each pass because host is local to the loop.
        for (juce::AudioProcessorParameter* c : controls().ctrl)
            c->addListener (&host);

        int knobs = 0;
        for (auto* c : page->getChildren())
        {
            auto* knob = dynamic_cast<ParamSlider*> (c);
            if (knob == nullptr)
                continue;
            ++knobs;
            // One poll run by hand, so the slider takes up its parameter's current value before
            // the test reads and moves it.
            knob->timerCallback(); // the knob as a shown page has it
            // Cleared for each knob, so an index reported for an earlier knob cannot satisfy this
            // one.
            host.changed.clear();
            const float before = knob->parameter->getValue();
            // Goes to the opposite end so the value always moves by at least half the range; for
            // example, 0.3 goes to 1.0 and 0.8 goes to 0.0.
            const double target = before > 0.5f ? 0.0 : 1.0;
            knob->setValue (target, juce::sendNotificationSync);
            EXPECT_NE (knob->parameter->getValue(), before) << getFxTypeName (type) << " " << c->getName();
            // changed is a set, so the count is 0 or 1: this checks that the index was reported,
            // not how often.
            EXPECT_EQ (host.changed.count (knob->parameter->getParameterIndex()), 1u)
                << getFxTypeName (type) << " " << c->getName();
        }
        // A page whose knobs are not ParamSlider instances would count fewer than two and fail
        // here.
        EXPECT_GE (knobs, 2) << getFxTypeName (type);
        // Moving a knob must neither leave an open transaction nor add an undoable action.
        EXPECT_EQ (processor->undoManager.getNumActionsInCurrentTransaction(), 0) << getFxTypeName (type);
        EXPECT_FALSE (processor->undoManager.canUndo()) << getFxTypeName (type);
        for (juce::AudioProcessorParameter* c : controls().ctrl)
            c->removeListener (&host);
    }
}
