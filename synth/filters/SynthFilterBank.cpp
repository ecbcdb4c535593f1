/*
 * Holds one instance of every filter model in the fixed type order, plus one drive stage that
 * follows the selected model. selectType() picks a model by its 1-based value; process() runs it
 * and then the drive, whose dB target moves along a 1 ms ramp. processPair(), processTwoVoices()
 * and processFourVoices() try to run two channels, two voices or four voices in one model loop,
 * each falling back to the smaller case when the models, their activity or the drives differ.
 * prepare() sets the sample rate and the ramp length at each note start.
 */
#include "synth/filters/SynthFilterBank.h"

#include "synth/filters/DiodeFontanaFilter.h"
#include "synth/filters/MS20Filter.h"
#include "synth/filters/MoogMystranFilter.h"
#include "synth/filters/OTACascadeFilter.h"
#include "synth/filters/RYX1APFilter.h"
#include "synth/filters/RYX1CombFilter.h"
#include "synth/filters/RYX1DistFilter.h"
#include "synth/filters/RYX1DriveFilter.h"
#include "synth/filters/RYX1FormantFilter.h"
#include "synth/filters/RYX1LP4Filter.h"
#include "synth/filters/RYX1PowerFilter.h"
#include "synth/filters/RYX1VASFilter.h"
#include "synth/filters/SallenKeyFilter.h"
#include "synth/filters/TPTLP1Filter.h"
#include "synth/filters/TPTLP2Filter.h"
#include "synth/filters/VocalPhilter.h"

#include <algorithm>

SynthFilterBank::SynthFilterBank()
{
    // The order is the type parameter's and so part of every stored sound: never reorder.
    filters.reserve ((size_t) numTypes);
    // Each model is appended once, so its position in filters is its type value minus one.
    auto add = [this] (std::unique_ptr<SynthFilter> filter) { filters.push_back (std::move (filter)); };

    add (std::make_unique<OTACascadeFilter>());
    for (int mode = 0; mode < 3; ++mode)
        add (std::make_unique<MoogMystranFilter> (mode));
    add (std::make_unique<MS20Filter>());
    add (std::make_unique<DiodeFontanaFilter>());
    for (int mode = 0; mode < 3; ++mode)
        add (std::make_unique<SallenKeyFilter> (mode));
    add (std::make_unique<TPTLP1Filter>());
    add (std::make_unique<TPTLP2Filter> (0, false));
    add (std::make_unique<TPTLP2Filter> (0, true));
    add (std::make_unique<TPTLP2Filter> (1, true));
    add (std::make_unique<TPTLP2Filter> (2, true));
    for (int variant : {0, 2, 3, 4, 5, 1, 6})
        add (std::make_unique<VocalPhilter> (variant));
    for (int mode = 0; mode < 4; ++mode)
    {
        add (std::make_unique<RYX1VASFilter> (mode, false));
        add (std::make_unique<RYX1VASFilter> (mode, true));
    }
    add (std::make_unique<RYX1LP4Filter>());
    for (int poles : {2, 4})
        for (int mode = 0; mode < 3; ++mode)
            add (std::make_unique<RYX1PowerFilter> (mode, poles));
    add (std::make_unique<RYX1DistFilter>());
    add (std::make_unique<RYX1DriveFilter>());
    add (std::make_unique<RYX1CombFilter>());
    add (std::make_unique<RYX1APFilter> (6));
    for (int variant = 0; variant < 4; ++variant)
        add (std::make_unique<RYX1FormantFilter> (variant));
    add (std::make_unique<RYX1APFilter> (20));
    add (std::make_unique<RYX1APFilter> (40));

    // The list adds 46 models, counting each loop's instances; that count must equal numTypes for
    // selectType()'s bounds check to reach them all.
    jassert (filters.size() == (size_t) numTypes);

    // Models start active; process() skips an inactive model's filter but still runs the drive.
    for (auto& filter : filters)
        filter->setActive (true);

    // Until prepare() runs, the ramp uses driveRampLength's initial value and sits at 0.
    driveRamp.reset (driveRampLength);
    driveRamp.setCurrentAndTargetValue (0.0f);
}

void SynthFilterBank::prepare (float sampleRate)
{
    for (auto& filter : filters)
        filter->prepare (sampleRate);

    driveStage.prepare (sampleRate);

    // 1 ms; below 1 kHz the length is 0 and drive changes apply at once.
    driveRampLength = (int) (sampleRate * 0.001f);
    // At 44.1 kHz the cast truncates 44.1 to 44 samples; at 48 kHz it gives 48.
    driveRamp.reset (driveRampLength);
    // Setting both current and target to the stage's drive means a note start never ramps; only a
    // later setDriveTarget() change does.
    driveRamp.setCurrentAndTargetValue (driveStage.getDrive());
}

void SynthFilterBank::selectType (int typeValue)
{
    // Type values are 1-based: 0, a negative value or one past numTypes gives nullptr, after which
    // process() does nothing, neither filter nor drive.
    const int index = typeValue - 1;
    SynthFilter* candidate = index >= 0 && index < numTypes ? filters[(size_t) index].get() : nullptr;

    // Reselecting the current model keeps its state running; only a change resets the newly chosen
    // model, clearing what it held from its last use.
    if (candidate == selected)
        return;

    selected = candidate;

    if (selected != nullptr)
        selected->reset();
}

void SynthFilterBank::setDriveTarget (float driveDb)
{
    driveRamp.setTargetValue (driveDb);
}

void SynthFilterBank::process (float* io, const float* cutoff, const float* resonance, int numSamples)
{
    if (selected == nullptr)
        return;

    if (selected->isActive())
        selected->processBlock (io, cutoff, resonance, numSamples);

    drive (io, numSamples);
}

int SynthFilterBank::selectedIndex() const noexcept
{
    // This is a linear search that returns -1 when nothing is selected, so two empty banks compare
    // equal here; processPair()'s check of selected rules that case out.
    for (size_t i = 0; i < filters.size(); ++i)
        if (filters[i].get() == selected)
            return (int) i;
    return -1;
}

bool SynthFilterBank::driveIsSteady() const noexcept
{
    // Not smoothing is not enough: a target set while the ramp length is 0 reaches the stage only
    // at the next drive() call, so the stage must already equal it.
    return !driveRamp.isSmoothing() && driveRamp.getTargetValue() == driveStage.getDrive();
}

void SynthFilterBank::processPair (SynthFilterBank& rightBank, float* left, float* right, const float* cutoff,
                                   const float* resonance, int numSamples)
{
    const auto index = selectedIndex();
    // With selected non-null, index is at least 0, so an equal index also means rightBank.selected
    // is non-null.
    const auto sameModel = selected != nullptr && rightBank.selectedIndex() == index &&
                           selected->isActive() && rightBank.selected->isActive();

    // Steady matching drives run inside the filters' loop.
    const auto bothSteady = driveIsSteady() && rightBank.driveIsSteady();
    // If the model has no two-channel step, processPairBlock() returns false and control falls to
    // the separate calls below, not to the else branch.
    if (sameModel && bothSteady && driveStage.getDrive() > 0.0f && driveStage.matches (rightBank.driveStage))
    {
        FilterDriveStage::Pair drivePair (driveStage, rightBank.driveStage);
        if (selected->processPairBlock (*rightBank.selected, left, right, cutoff, resonance, numSamples,
                                        &drivePair))
        {
            drivePair.finish();
            return;
        }
    }
    else if (sameModel &&
             selected->processPairBlock (*rightBank.selected, left, right, cutoff, resonance, numSamples))
    {
        // The pair ran only the filters; each bank then applies its own drive, ramping or not.
        drive (left, numSamples);
        rightBank.drive (right, numSamples);
        return;
    }

    // Fallback: each channel runs on its own model and drive, sharing the controls.
    process (left, cutoff, resonance, numSamples);
    rightBank.process (right, cutoff, resonance, numSamples);
}

void SynthFilterBank::processTwoVoices (const SlotChannels& mine, SynthFilterBank& second,
                                        const SlotChannels& theirs, int numSamples)
{
    const auto index = selectedIndex();
    const auto banks = {this, &mine.rightBank, &second, &theirs.rightBank};
    auto allFour = [&banks] (auto&& test) { return std::all_of (banks.begin(), banks.end(), test); };

    const auto sameModel = selected != nullptr && allFour ([index] (SynthFilterBank* bank) {
                               return bank->selectedIndex() == index && bank->selected->isActive();
                           });
    const auto steady = allFour ([] (SynthFilterBank* bank) { return bank->driveIsSteady(); });
    const auto driveDb = driveStage.getDrive();
    // Every bank's drive must equal this one's in value and match its stage, so one Pair covers
    // all four channels.
    const auto sameDrive = allFour ([this] (SynthFilterBank* bank) {
        return bank->driveStage.getDrive() == driveStage.getDrive() && driveStage.matches (bank->driveStage);
    });

    if (sameModel && steady && sameDrive)
    {
        const SynthFilter::SecondPair pair{*second.selected, *theirs.rightBank.selected,
                                           theirs.left,      theirs.right,
                                           theirs.cutoff,    theirs.resonance};
        if (driveDb > 0.0f)
        {
            // The four stages go into one Pair, so the drive runs inside the filters' loop for
            // both voices.
            FilterDriveStage::Pair drivePair (driveStage, mine.rightBank.driveStage, &second.driveStage,
                                              &theirs.rightBank.driveStage);
            if (selected->processPairBlock (*mine.rightBank.selected, mine.left, mine.right, mine.cutoff,
                                            mine.resonance, numSamples, &drivePair, &pair))
            {
                drivePair.finish();
                return;
            }
        }
        // A steady drive of 0 leaves the samples as they are.
        else if (selected->processPairBlock (*mine.rightBank.selected, mine.left, mine.right, mine.cutoff,
                                             mine.resonance, numSamples, nullptr, &pair))
            return;
    }

    // Fallback: each voice tries its own two-channel run, and each of those may fall further back
    // to single channels.
    processPair (mine.rightBank, mine.left, mine.right, mine.cutoff, mine.resonance, numSamples);
    second.processPair (theirs.rightBank, theirs.left, theirs.right, theirs.cutoff, theirs.resonance,
                        numSamples);
}

bool SynthFilterBank::hasWideRegisters() noexcept
{
    return ::hasWideRegisters();
}

bool SynthFilterBank::processFourVoices (const std::array<VoiceSlot, 4>& voices, int numSamples)
{
    auto& first = voices[0].leftBank;
    std::array<SynthFilterBank*, 8> banks{};
    for (size_t v = 0; v < 4; ++v)
    {
        // Even entries are left banks and odd entries are right banks, the order
        // processFourBlock() expects for drives.
        banks[2 * v] = &voices[v].leftBank;
        banks[2 * v + 1] = &voices[v].channels.rightBank;
    }
    auto allEight = [&banks] (auto&& test) { return std::all_of (banks.begin(), banks.end(), test); };

    const auto index = first.selectedIndex();
    // Each lane keeps its own drive, so the voices' drives may differ; a drive of 0 is no stage.
    const auto together =
        first.useWide && first.selected != nullptr && allEight ([index] (SynthFilterBank* bank) {
            // All eight must share the model, be active and have no ramp running; their drives
            // must also be all positive or all zero.
            return bank->selectedIndex() == index && bank->selected->isActive() && bank->driveIsSteady();
        }) &&
        (allEight ([] (SynthFilterBank* bank) { return bank->driveStage.getDrive() > 0.0f; }) ||
         allEight ([] (SynthFilterBank* bank) { return bank->driveStage.getDrive() == 0.0f; }));
    if (together)
    {
        auto slot = [&voices] (size_t v) {
            const auto& c = voices[v].channels;
            return SynthFilter::SecondPair{
                *voices[v].leftBank.selected, *c.rightBank.selected, c.left, c.right, c.cutoff, c.resonance};
        };
        const SynthFilter::SecondPair slots[4] = {slot (0), slot (1), slot (2), slot (3)};
        std::array<FilterDriveStage*, 8> drives{};
        for (size_t b = 0; b < 8; ++b)
            drives[b] = &banks[b]->driveStage;
        // Because all eight drives share a sign, the first one decides whether the stages are
        // passed.
        const auto driven = first.driveStage.getDrive() > 0.0f;
        if (first.selected->processFourBlock (slots, numSamples, driven ? drives.data() : nullptr))
            return true;
    }

    // Fallback pairs voice 0 with 1 and voice 2 with 3. The blocks are still processed; false only
    // reports that the four-voice loop did not run.
    voices[0].leftBank.processTwoVoices (voices[0].channels, voices[1].leftBank, voices[1].channels,
                                         numSamples);
    voices[2].leftBank.processTwoVoices (voices[2].channels, voices[3].leftBank, voices[3].channels,
                                         numSamples);
    return false;
}

void SynthFilterBank::drive (float* io, int numSamples) noexcept
{
    if (driveRamp.isSmoothing())
    {
        // Per sample while the ramp runs; a ramp that ends inside the block leaves the rest at the target.
        for (int i = 0; i < numSamples; ++i)
        {
            // getNextValue() advances the ramp by one sample, so the stage can see a new drive on
            // every sample.
            const float drive = driveRamp.getNextValue();

            // setDrive() is called only when the value differs, so flat stretches skip it.
            if (drive != driveStage.getDrive())
                driveStage.setDrive (drive);

            // One sample per call, so each sample is driven at its own ramp value.
            driveStage.process (io + i, 1);
        }
    }
    else
    {
        // Without a ramp (a length of 0 below 1 kHz) a new target applies at once.
        if (driveRamp.getTargetValue() != driveStage.getDrive())
            driveStage.setDrive (driveRamp.getTargetValue());

        // A drive of 0 skips the stage and leaves the samples untouched.
        if (driveStage.getDrive() > 0.0f)
            driveStage.process (io, numSamples);
    }
}

juce::StringArray SynthFilterBank::getFilterNames() const
{
    juce::StringArray names;

    // The names come in type order: entry i belongs to type value i + 1.
    for (auto& filter : filters)
        names.add (filter->getName());

    return names;
}
