/*
 * Tests how a slot builds its units from a type number. It checks the 28-entry name table and the
 * relabelling of the eight controls, which happens even when no unit results. It also checks that
 * each request gives a new unit, and that a new unit gets the slot's sample rate and play head.
 * Two threading tests require that no thread holds the slot lock while a unit is built or
 * destroyed, and that the slot's convolution queue can still build an impulse response while the
 * chain holding the unit is destroyed.
 */
#include "fx/ChainTestSupport.h"
#include "fx/DisperserFxModule.h"
#include "fx/FxTypes.h"

#include <atomic>
#include <thread>

namespace
{
using FxFactory = ChainFixture;

/** Whether another thread can take the slot lock right now. */
bool slotLockIsFree (FxModule& slot)
{
    bool free = false;
    // Tries from a separate thread, so that a lock held by the calling thread counts as taken; a
    // lock taken here is released at once.
    std::thread other ([&] {
        free = slot.lock.tryEnter();
        if (free)
            slot.lock.exit();
    });
    other.join();
    return free;
}

struct DefaultWatcher : PluginParameter::Listener
{
    void parameterChanged (PluginParameter*, double, double) override {}
    // Only default changes matter: a new unit setting its control defaults calls this during its
    // construction, which is when the lock is probed.
    void parameterDefaultChanged (PluginParameter*, double, double) override { call(); }
    std::function<void()> call;
};

/** A unit that convolves through its slot's loader, as the convolution reverb does, and on its
    way out still loads an impulse response there and waits for the loader to build it. */
class LoaderUnit : public TagUnit
{
public:
    // Convolves through the slot's queue, which builds impulse responses away from the processing
    // call.
    LoaderUnit (juce::dsp::ConvolutionMessageQueue& queue, std::atomic<bool>& loadedOnDestruction)
        : TagUnit (1.0f, 0.0f), convolution (juce::dsp::Convolution::NonUniform{64}, queue),
          loaded (loadedOnDestruction)
    {
    }

    ~LoaderUnit() override
    {
        convolution.prepare ({48000.0, 64, 2});
        juce::AudioBuffer<float> impulse (2, 32);
        impulse.clear();
        impulse.setSample (0, 0, 1.0f);
        impulse.setSample (1, 0, 1.0f);
        convolution.loadImpulseResponse (std::move (impulse), 48000.0, juce::dsp::Convolution::Stereo::yes,
                                         juce::dsp::Convolution::Trim::no,
                                         juce::dsp::Convolution::Normalise::no);

        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        juce::dsp::AudioBlock<float> audio (block);
        const auto end = juce::Time::getMillisecondCounter() + 5000;
        // A loaded response takes effect only once the queue has built it and process picks it up.
        // Silent blocks therefore run every 2 ms until the size is non-zero or 5 seconds pass, and
        // loaded stays false if the build never arrives.
        while (convolution.getCurrentIRSize() == 0 && juce::Time::getMillisecondCounter() < end)
        {
            convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
            juce::Thread::sleep (2);
        }
        loaded = convolution.getCurrentIRSize() > 0;
    }

    juce::dsp::Convolution convolution;
    std::atomic<bool>& loaded;
};
} // namespace

TEST (FxTypeNames, TableOf28)
{
    EXPECT_EQ (fxTypeNames.size(), 28u);
    // Type 17 has an empty name, and 28 and -1 fall outside the table, which also yields an empty
    // name.
    const std::pair<int, const char*> cases[] = {
        {0, "None"},        {7, "WShaper"},    {15, "Brassify"},   {17, ""}, {18, "ZedOru"},
        {21, "Multi Lim."}, {25, "Swirlwarp"}, {27, "Dual Delay"}, {28, ""}, {-1, ""}};
    for (auto [type, name] : cases)
        EXPECT_EQ (getFxTypeName (type), juce::String (name)) << type;
}

TEST_F (FxFactory, EveryTypeResetsTheControlLabels)
{
    auto& slot = *chain.inserts[0];
    auto& labels = slot.parameters.ctrl;
    // None of these types builds a unit, yet the labels still go back to "prefix - CTRL n".
    for (int type : {0, 17, 28, -1})
    {
        labels[2]->setDisplayName ("Insert Fx 1 - Feedback");
        EXPECT_EQ (FxModule::createFxProcessor (slot, slot.parameters, type), nullptr) << type;
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ (labels[(size_t) n - 1]->displayName, "Insert Fx 1 - CTRL " + juce::String (n)) << type;
    }

    // The prefix is found in any case; without "FX" it is the first three characters.
    labels[0]->setDisplayName ("Insert fx 2 Ctrl 1");
    labels[1]->setDisplayName ("Abcdef");
    FxModule::createFxProcessor (slot, slot.parameters, 0);
    EXPECT_EQ (labels[0]->displayName, "Insert fx 2 - CTRL 1");
    EXPECT_EQ (labels[1]->displayName, "Abc - CTRL 2");
}

TEST_F (FxFactory, EveryNamedTypeOfTheMenuIsAUnit)
{
    auto& slot = *chain.inserts[0];
    // Type 0 and the unnamed type build nothing, so the loop skips them.
    for (FxType type = 1; type < FxTypes::numTypes; ++type)
        if (type != FxTypes::unnamed)
        {
            EXPECT_NE (FxModule::createFxProcessor (slot, slot.parameters, type), nullptr)
                << getFxTypeName (type);
        }
}

TEST_F (FxFactory, BuildsADistinctUnitEachTime)
{
    auto& slot = *chain.inserts[1];
    auto first = FxModule::createFxProcessor (slot, slot.parameters, FxTypes::disperser);
    auto second = FxModule::createFxProcessor (slot, slot.parameters, FxTypes::disperser);
    ASSERT_NE (dynamic_cast<DisperserFxModule*> (first.get()), nullptr);
    ASSERT_NE (dynamic_cast<DisperserFxModule*> (second.get()), nullptr);
    EXPECT_NE (first, second);
}

TEST_F (FxFactory, ANewUnitIsPreparedWithTheSlotsSettingsAndPlayHead)
{
    struct : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override { return {}; }
    } playHead;

    // The rate goes to the chain and the play head to the slot before the unit exists; setFxType
    // must pass both to the unit it builds.
    chain.prepareToPlay (96000.0, 128);
    auto& slot = *chain.sends[0];
    slot.updatePlayHead (&playHead);
    slot.setFxType (FxTypes::disperser);

    auto* unit = dynamic_cast<DisperserFxModule*> (slot.unit.get());
    ASSERT_NE (unit, nullptr);
    EXPECT_EQ (unit->getFilter (1).getSampleRate(), 96000.0f);
    EXPECT_EQ (unit->getPlayHead(), &playHead);

    // A send runs only when it is on and holds a unit.
    EXPECT_FALSE (slot.isActive());
    slot.parameters.active->setValue (1.0f);
    EXPECT_TRUE (slot.isActive());
    slot.setFxType (FxTypes::none);
    EXPECT_FALSE (slot.isActive());
}

TEST_F (FxFactory, UnitsAreBuiltAndDestroyedOutsideTheSlotLock)
{
    auto& slot = *chain.inserts[2];
    // -1 marks a callback that never ran, so both checks fail if construction or destruction went
    // unobserved.
    std::atomic<int> freeDuringDestruction{-1}, freeDuringConstruction{-1};
    install (slot, 1.0f, 0.0f).onDestroy = [&] { freeDuringDestruction = slotLockIsFree (slot) ? 1 : 0; };

    DefaultWatcher watcher;
    watcher.call = [&] { freeDuringConstruction = slotLockIsFree (slot) ? 1 : 0; };
    slot.parameters.ctrl[0]->addListener (&watcher);
    slot.setFxType (FxTypes::disperser);
    slot.parameters.ctrl[0]->removeListener (&watcher);

    EXPECT_EQ (freeDuringConstruction.load(), 1);
    EXPECT_EQ (freeDuringDestruction.load(), 1);
    EXPECT_NE (dynamic_cast<DisperserFxModule*> (slot.unit.get()), nullptr);
}

TEST (FxSlotLifetime, TheImpulseLoaderOutlivesTheUnit)
{
    TempDataRoots roots;
    TestProcessor owner;
    std::atomic<bool> loadedOnDestruction{false};
    {
        RyxFxProcessor chain (owner);
        auto& slot = *chain.inserts[3];
        // The unit is destroyed when the chain leaves scope, and its destructor still needs the
        // slot's queue to build the response, so the queue has to outlast the unit.
        slot.exchangeUnit (std::make_unique<LoaderUnit> (slot.convolutionQueue, loadedOnDestruction), 0.0, 0);
    }
    EXPECT_TRUE (loadedOnDestruction.load());
}
