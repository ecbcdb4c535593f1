/*
 * Plays one voice's wavetable oscillator: detuned, panned unison copies of the main table plus an
 * optional sub an octave down, with per-sample morph, pulse width, hard sync, phase and FM. Tables
 * arrive through setWavetable/setSubWave or as deliveries taken in beginBlock. startNote records
 * the note and places the copies' phases, and the first render afterwards sets up the frequency.
 * Each render, under the engine's lock, turns the oscillator data into control arrays in work,
 * renders the sub, then the copies one by one or through UnisonLanes, and applies velocity gain.
 * Phases, frames and lastReadPosition carry between blocks.
 */
#include "synth/WavetableOscVoice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace
{
using Input = RyxOscData::Input;

// Copies are four per octave above 20 Hz: k = 4 log2 (f / 20) = ln (f / 20) / (ln 2 / 4).
constexpr float lowestCopyFrequency = 20.0f;
constexpr float copyStepLog = 0.17328677f;
constexpr int lastCopyFmOff = RyxWavetable::numCopies - 1; // copy 41 keeps only the constant part
constexpr int lastCopyFmOn = lastCopyFmOff - 1; // with FM the fundamental keeps sounding
constexpr int fadeStep = 39; // the step whose copy fades out with FM off
const float fadeStartFrequency = lowestCopyFrequency * std::exp2 (fadeStep / 4.0f); // ~17221.56 Hz
const float fadeEndFrequency = lowestCopyFrequency * std::exp2 ((fadeStep + 1) / 4.0f); // 20480 Hz

constexpr float maxDetuneCents = 60.0f;
constexpr float minDetuneCents = 5.0f;
constexpr float syncOctaves = 4.0f;
constexpr float subFmDepth = 3.0f;
constexpr float pulseFloor = 0.001f;

// A null block stays null, so absent modulation passes on as no pointer.
const float* offset (const float* block, int startSample) noexcept
{
    return block != nullptr ? block + startSample : nullptr;
}

/** Linear interpolation in a table that holds one value past the last position read. */
float interpolate (const float* values, float position) noexcept
{
    // The position must be non-negative and below the table length, because i + 1 is read as well.
    const auto i = (int) position;
    const auto t = position - (float) i;
    return values[i] + t * (values[i + 1] - values[i]);
}

/** value^exponent for the sync window (value 0 .. 1), by scaling the exponent field of the
    double's upper word around that of 1.0: cheap and smooth enough for a fade curve. */
float windowPower (float value, float exponent) noexcept
{
    constexpr double oneWord = 1072632447.0;
    double d = value;
    std::uint64_t bits;
    std::memcpy (&bits, &d, sizeof (d));
    const auto high = (double) (std::int32_t) (bits >> 32);
    const auto scaled = (std::int32_t) ((double) exponent * (high - oneWord) + oneWord);
    // Only the upper word is rebuilt and the lower 32 bits become zero, so the result is coarse.
    bits = (std::uint64_t) (std::uint32_t) scaled << 32;
    std::memcpy (&d, &bits, sizeof (d));
    return (float) d;
}

/** Brings a read position into 0 .. length. */
float wrapIntoCycle (float x, float length) noexcept
{
    // Most positions are already in range and return unchanged.
    if (x >= 0.0f && x < length)
        return x;
    x -= length * std::floor (x / length);
    // The floor step can round to exactly length, and infinity or NaN give NaN; both fall back to
    // 0.
    return (x >= 0.0f && x < length) ? x : 0.0f;
}
} // namespace

WavetableOscVoice::CopyChoice WavetableOscVoice::chooseCopy (float frequency, bool fmOff, float rate) noexcept
{
    const auto relative = frequency / lowestCopyFrequency;
    // k is 4·log2(f/20) truncated toward zero: 440 Hz gives 17.8, so k = 17 and copy 18. The clamp
    // to 64 keeps the cast defined for huge frequencies.
    int k = -1;
    if (relative > 0.0f) // also keeps silence and NaN at the first copy
        k = (int) juce::jlimit (-1.0f, 64.0f, std::log (relative) / copyStepLog);

    CopyChoice choice;
    choice.copy = juce::jlimit (0, fmOff ? lastCopyFmOff : lastCopyFmOn, k + 1);

    // Above step 39 with FM off the output is silent. At step 39 the gain falls along a square
    // root: at 48 kHz the span is 24000 − 17221.56 = 3258.44 Hz, so 18850 Hz gives sqrt(1 − 0.5) ≈
    // 0.71.
    if (fmOff && k > fadeStep)
        choice.gain = 0.0f;
    else if (fmOff && k == fadeStep)
    {
        const auto span = juce::jmin (fadeEndFrequency, rate * 0.5f) - fadeStartFrequency;
        // Below 34.4 kHz the whole fade lies above Nyquist.
        choice.gain = span > 0.0f
                          ? std::sqrt (1.0f - juce::jmin ((frequency - fadeStartFrequency) / span, 1.0f))
                          : 0.0f;
    }
    return choice;
}

float WavetableOscVoice::detuneCents (int k, float detuneAmount, float spreadAmount) noexcept
{
    // The spread moves the curve's exponent from 8 (pairs crowd at 5 cents) to 1/8 (all near 60).
    const auto exponent = std::exp2 ((1.0f - spreadAmount) * 6.0f - 3.0f);
    // With k = 8, detune 1 and spread 0.5 (exponent 1): (8/9)·60 + 5 ≈ 58.3 cents. Spread 0 gives
    // (8/9)^8·60 + 5 ≈ 28.4.
    return (std::pow ((float) k / 9.0f, exponent) * maxDetuneCents + minDetuneCents) * detuneAmount;
}

WavetableOscVoice::WavetableOscVoice (const juce::PropertySet& settings) : random (1)
{
    // Reseeded at once, so each engine draws its own phases.
    random.setSeedRandomly();
    for (int i = 0; i < maxUnison; ++i)
    {
        // A pan from the settings file is 0 .. 1; anything else there keeps the default.
        const auto pan = settings.getDoubleValue ("oscVoice" + juce::String (i + 1) + "pan",
                                                  defaultUnisonPans[(size_t) i]);
        unisonPans[(size_t) i] = pan >= 0.0 && pan <= 1.0 ? (float) pan : defaultUnisonPans[(size_t) i];
    }
}

void WavetableOscVoice::prepare (double hostRate, int blockSize)
{
    // Buffers grow even when the rate is unchanged; ratios, detune and phases are redone only when
    // the rate really changes.
    ensureBufferSize (blockSize);
    const auto newSampleRate = (float) hostRate;
    if (newSampleRate == sampleRate)
        return;

    const juce::ScopedLock sl (lock);
    sampleRate = newSampleRate;
    if (mainTable != nullptr)
        mainRatio = (float) mainTable->getFrameLength() / sampleRate;
    if (subTable != nullptr)
        subRatio = (float) subTable->getFrameLength() / sampleRate;
    updateUnisonDetune();
    prepareTable (false);
}

void WavetableOscVoice::ensureBufferSize (int numSamples)
{
    // Also entered from render while the lock is already held, which juce's CriticalSection
    // allows.
    const juce::ScopedLock sl (lock);
    if (work.getNumSamples() >= numSamples)
        return;
    work.setSize (numWorkChannels, numSamples, false, false, false);
    copyIndex.resize ((size_t) numSamples);
    subCopyIndex.resize ((size_t) numSamples);
}

void WavetableOscVoice::setWavetable (RyxWavetable::Ptr table)
{
    const juce::ScopedLock sl (lock);
    // A waiting delivery is dropped, so the next beginBlock cannot replace the table set here.
    pendingMain.discard();
    swapTable (mainTable, mainRatio, std::move (table));
}

void WavetableOscVoice::setSubWave (RyxWavetable::Ptr table)
{
    const juce::ScopedLock sl (lock);
    pendingSub.discard();
    swapTable (subTable, subRatio, std::move (table));
}

void WavetableOscVoice::swapTable (RyxWavetable::Ptr& held, float& ratio, RyxWavetable::Ptr table)
{
    // The same table again keeps the phases running; a different one restarts them.
    if (table == held)
        return;

    held = std::move (table);
    // A null or empty table is held without touching the ratio; for the main table this leaves the
    // oscillator unplayable.
    if (held == nullptr || held->getFrameLength() < 1)
        return;

    // Before the first prepare the rate is 0, and the ratio waits for prepare.
    if (sampleRate > 0.0f)
        ratio = (float) held->getFrameLength() / sampleRate;
    updateUnisonDetune();
    prepareTable (false); // the copies restart at phase 0
}

void WavetableOscVoice::takeDeliveries()
{
    RyxWavetable::Ptr delivered;
    // Deliveries go through the same swap as setWavetable, but on the audio thread inside
    // beginBlock.
    if (pendingMain.take (delivered))
        swapTable (mainTable, mainRatio, std::move (delivered));
    if (pendingSub.take (delivered))
        swapTable (subTable, subRatio, std::move (delivered));
}

bool WavetableOscVoice::isPlayable() const noexcept
{
    return mainTable != nullptr && mainTable->getFrameLength() >= 1 && unisonCount >= 1;
}

void WavetableOscVoice::updateUnisonDetune() noexcept
{
    subIncrement = baseFrequency * 0.5f * subRatio; // one octave down
    const auto centre = baseFrequency * mainRatio;

    // With one copy only index 0 is used, and it plays undetuned.
    if (unisonCount <= 1)
    {
        unisonIncrements[0] = centre;
        return;
    }

    // Pairs detuned up and down by c(2), c(4), c(6), c(8), then the undetuned centre copy.
    for (int pair = 0; pair < 4; ++pair)
    {
        const auto cents = detuneCents (2 * (pair + 1), detune, spread);
        unisonIncrements[(size_t) (2 * pair)] = centre * std::exp2 (cents / 1200.0f);
        unisonIncrements[(size_t) (2 * pair + 1)] = centre * std::exp2 (-cents / 1200.0f);
    }
    unisonIncrements[maxUnison - 1] = centre;
}

void WavetableOscVoice::drawSectors (std::array<int, maxUnison>& sectors) noexcept
{
    // Each copy gets a sector of the cycle that no other copy holds, nor its neighbours or its
    // opposite, while such a sector is left.
    std::array<int, numSectors> candidates{};
    std::array<bool, numSectors> chosen{};
    int numCandidates = 0;

    auto removeCandidate = [&] (int sector) {
        for (int i = 0; i < numCandidates; ++i)
            if (candidates[(size_t) i] == sector)
            {
                for (int j = i + 1; j < numCandidates; ++j)
                    candidates[(size_t) (j - 1)] = candidates[(size_t) j];
                --numCandidates;
                return;
            }
    };

    for (int s = 0; s < numSectors; ++s)
        candidates[(size_t) numCandidates++] = s;

    for (auto& sector : sectors)
    {
        // When every sector has been ruled out, all sectors not yet taken become candidates again,
        // neighbours included.
        if (numCandidates == 0)
            for (int s = 0; s < numSectors; ++s)
                if (!chosen[(size_t) s])
                    candidates[(size_t) numCandidates++] = s;

        sector = candidates[(size_t) random.nextInt (numCandidates)];
        chosen[(size_t) sector] = true;
        removeCandidate (sector);
        removeCandidate ((sector + numSectors / 2) % numSectors);
        removeCandidate ((sector + 1) % numSectors);
        removeCandidate ((sector + numSectors - 1) % numSectors);
    }
}

void WavetableOscVoice::prepareTable (bool randomPhases) noexcept
{
    subPhase = 0.0f;
    const auto frameLength = mainTable != nullptr ? mainTable->getFrameLength() : 0;

    // Retriggered starts, rate changes and table swaps put every copy at phase 0; only a
    // free-running note start draws random phases.
    if (frameLength < 1 || !randomPhases)
        unisonPhases.fill (0.0f);
    else
    {
        std::array<int, maxUnison> sectors{};
        drawSectors (sectors);

        const auto length = (float) frameLength;
        const auto sectorLength = length / (float) numSectors;
        // One random base is shared by all copies, so the sector pattern fixes their spacing; each
        // copy then takes a random place within its own sector.
        const auto base = random.nextFloat() * length;
        for (size_t i = 0; i < (size_t) maxUnison; ++i)
        {
            const auto withinSector = sectorLength * random.nextFloat();
            unisonPhases[i] = std::fmod (base + withinSector + sectorLength * (float) sectors[i], length);
        }

        if (subTable != nullptr)
            subPhase = unisonPhases[0] * (float) subTable->getFrameLength() / length;
    }

    const auto lastFrame = mainTable != nullptr ? juce::jmax (mainTable->getNumFrames(), 1) - 1 : 0;
    // Frames are clamped because the new table may have fewer frames than the old one.
    for (auto& frame : unisonFrames)
        frame = juce::jlimit (0, lastFrame, frame);
    // A negative value tells render to seed the measured read position again.
    lastReadPosition = -1.0f;
}

int WavetableOscVoice::frameForMorph (float morph) const noexcept
{
    const auto lastFrame = (float) (juce::jmax (mainTable->getNumFrames(), 1) - 1);
    // With 64 frames, morph 0.5 and offset 0, 31.5 rounds to 32. A sum above 1 stays on the last
    // frame.
    auto position = (morph + morphOffset) * lastFrame;
    if (!(position >= 0.0f)) // also NaN
        position = 0.0f;
    return (int) std::lrint (juce::jmin (position, lastFrame)); // ties to even
}

void WavetableOscVoice::startNote (int note, const RyxWavetableOscData& data, bool glideOn, int glideFromNote,
                                   int glideLengthSamples, float velocity, float driftAmount)
{
    const juce::ScopedLock sl (lock);
    // Stored even while the table is still loading: when it arrives during the note, the next
    // render sets the note up at its own pitch instead of the previous note's.
    notes.start (note, glideOn, glideFromNote, glideLengthSamples, velocity, driftAmount);
    // Without a table the note is kept, but phases and frames wait for the table's swap.
    if (mainTable == nullptr || mainTable->getFrameLength() < 1)
        return;

    // Retrig on restarts every copy at 0; retrig off spreads them through drawSectors.
    prepareTable (!data.retrigger);

    // The morph offset is still the previous note's; the first render stores the new one.
    const auto morph = data.morphBuffer.getNumSamples() > 0 ? data.morphBuffer.getSample (0, 0) : 0.0f;
    unisonFrames.fill (frameForMorph (morph));
}

void WavetableOscVoice::setNoteFrequency (const RyxWavetableOscData& data, int note, int glideLengthSamples,
                                          bool retrigger)
{
    const juce::ScopedLock sl (lock);
    // Needs a table and a note already set up, because retarget moves from baseFrequency.
    if (mainTable == nullptr || mainTable->getFrameLength() < 1 || !(baseFrequency > 0.0f))
        return;

    notes.retarget (data.keyTrack, note, glideLengthSamples, baseFrequency);

    if (retrigger)
        prepareTable (false);
}

void WavetableOscVoice::retriggerVelocity (float velocity)
{
    const juce::ScopedLock sl (lock);
    notes.retriggerVelocity (velocity);
    const auto m = morphVelocityAmount;
    // A positive amount rises with velocity and a negative one with its complement: m = −0.5 at
    // velocity 0.8 gives 0.1.
    morphOffset = m > 0.0f ? m * velocity : -m * (1.0f - velocity);
}

bool WavetableOscVoice::beginBlock (const RyxWavetableOscData& data)
{
    const juce::ScopedLock sl (lock);
    takeDeliveries();

    // A count of 0 makes isPlayable false, so the block is skipped. Detune is redone only when the
    // count changes.
    const auto count = juce::jlimit (0, maxUnison, data.numUnisonVoices);
    if (count != unisonCount)
    {
        unisonCount = count;
        updateUnisonDetune();
    }
    return isPlayable();
}

void WavetableOscVoice::setUpNote (const RyxWavetableOscData& data, int startSample) noexcept
{
    // Runs at the first render after startNote, so a table that arrived during the note still
    // starts at its own pitch.
    const auto frequency = notes.setUpNote (data, startSample);
    if (frequency != baseFrequency)
    {
        baseFrequency = frequency;
        updateUnisonDetune();
    }

    const auto velocity = notes.getVelocity();
    // Uses the same mapping as retriggerVelocity, with the modulated amount taken at the block's
    // first sample.
    morphVelocityAmount = juce::jlimit (
        -1.0f, 1.0f, data.morphVelocity + data.modulationAt (Input::morphVelocity, startSample));
    morphOffset = morphVelocityAmount > 0.0f ? velocity * morphVelocityAmount
                                             : (1.0f - velocity) * -morphVelocityAmount;
}

void WavetableOscVoice::render (const RyxWavetableOscData& data, const OscBlockContext& block)
{
    const juce::ScopedLock sl (lock);
    const auto n = block.numSamples;
    const auto s0 = block.startSample;
    if (n < 1 || !isPlayable())
        return;

    // The sub and the copies add into the output, so it must start at zero.
    block.output.clear (s0, n); // skipped when marked clear

    if (notes.takePendingStart())
        setUpNote (data, s0);
    ensureBufferSize (n);

    // Detune and spread are read once a block, at the first sample.
    if (unisonCount >= 2)
    {
        const auto newDetune = juce::jlimit (0.0f, 1.0f, data.valueAt (data.detuneBuffer, Input::detune, s0));
        const auto newSpread = juce::jlimit (0.0f, 1.0f, data.valueAt (data.spreadBuffer, Input::shape, s0));
        if (newDetune != detune || newSpread != spread)
        {
            detune = newDetune;
            spread = newSpread;
            updateUnisonDetune();
        }
    }

    auto* ratio = work.getWritePointer (ratioWork);
    // Writes the per-sample frequency ratio and reports whether it stays constant over the block.
    const auto ratioConstant = notes.fillPitchRatio (
        ratio, offset (block.voicePitch, s0), offset (data.getModulation (Input::pitchCoarse), s0),
        offset (data.getModulation (Input::pitchFine), s0), offset (block.pitchBend, s0),
        data.tuneBuffer.getReadPointer (0, s0), n);

    // Per-sample controls.
    const auto frameLength = (float) mainTable->getFrameLength();
    const auto* subLevel =
        data.values (data.subLevelBuffer, Input::sub, work.getWritePointer (subLevelWork), s0, n);
    const auto* morph = data.values (data.morphBuffer, Input::morph, work.getWritePointer (morphWork), s0, n);
    const auto* width = data.values (data.widthBuffer, Input::width, work.getWritePointer (widthWork), s0, n);
    const auto* pan = data.values (data.panBuffer, Input::pan, work.getWritePointer (panWork), s0, n);
    const auto* fmAmount =
        data.values (data.fmAmountBuffer, Input::fmAmount, work.getWritePointer (fmAmountWork), s0, n);
    // FM counts as off only when it is zero at every sample. Off allows the highest copy and the
    // top fade.
    const auto fmOff = fmAmount[0] == 0.0f && OscBlock::isConstant (fmAmount, n);

    auto effectiveWidthOf = [] (float w, float p) { return w * (1.0f - 2.0f * std::abs (p - 0.5f)); };
    auto* effectiveWidth = work.getWritePointer (effectiveWidthWork);
    const auto panConstant = OscBlock::isConstant (pan, n);
    const auto copyPansConstant = panConstant && OscBlock::isConstant (width, n);
    if (copyPansConstant)
        VectorOps::fill (effectiveWidth, effectiveWidthOf (width[0], pan[0]), n);
    else
        for (int i = 0; i < n; ++i)
            effectiveWidth[i] = effectiveWidthOf (width[i], pan[i]);

    auto* phaseOffset = work.getWritePointer (phaseWork);
    const auto* phase = data.values (data.phaseBuffer, Input::phase, phaseOffset, s0, n);
    const auto firstPhase = phase[0];
    if (phase != phaseOffset)
        VectorOps::copy (phaseOffset, phase, n);
    // The FM input is added in cycles before scaling, so an FM value of 1 shifts the read by the
    // frame length less one.
    if (!data.fmInputBuffer.hasBeenCleared())
        VectorOps::add (phaseOffset, data.fmInputBuffer.getReadPointer (0, s0), n);
    // A phase of 0.25 on a 2048-sample frame becomes 511.75 positions.
    VectorOps::scale (phaseOffset, frameLength - 1.0f, n);

    auto* pulse = work.getWritePointer (pulseWork);
    VectorOps::clip (pulse, data.values (data.pulseWidthBuffer, Input::pulseWidth, pulse, s0, n), 0.0f, 1.0f,
                     n);
    // Shown as 1 − amount, taken before the map turns the amounts into factors.
    const auto firstPulse = 1.0f - pulse[0];
    // Amount a becomes 1 / (1 − a): 0.5 gives 2, so the cycle is read twice as fast and its second
    // half is silent. Above 0.999 the factor is 0, which silences the sample.
    const auto pulseConstant = OscBlock::map (pulse, pulse, n,
                                              [] (float amount) // now the pulse factor
                                              {
                                                  const auto remaining = 1.0f - amount;
                                                  return remaining > pulseFloor ? 1.0f / remaining : 0.0f;
                                              });

    auto* sync = work.getWritePointer (syncWork);
    VectorOps::clip (sync, data.values (data.syncBuffer, Input::sync, sync, s0, n), 0.0f, 1.0f, n);
    auto* syncRatio = work.getWritePointer (syncRatioWork);
    // Sync s reads the cycle 2^(4s) times as fast: 0.5 gives 4 and 1 gives 16.
    const auto syncConstant =
        OscBlock::map (syncRatio, sync, n, [] (float value) { return std::exp2 (syncOctaves * value); });

    // Seeded after a phase reset, so the first measurement has a previous read to compare with.
    if (lastReadPosition < 0.0f)
        lastReadPosition = unisonPhases[0] + phaseOffset[0];

    displaySync.store (sync[0], std::memory_order_relaxed);
    displayPulse.store (firstPulse, std::memory_order_relaxed);
    displayMorph.store (morph[0], std::memory_order_relaxed);
    displayPhase.store (mainTable->is3D() ? 0.0f : firstPhase, std::memory_order_relaxed);

    const Controls controls{ratio, morph,     pan,           effectiveWidth, phaseOffset,      pulse,
                            sync,  syncRatio, ratioConstant, panConstant,    copyPansConstant, fmOff};
    auto* left = block.output.getWritePointer (0, s0);
    auto* right = block.output.getWritePointer (1, s0);

    const auto subPlays = subTable != nullptr && subTable->getFrameLength() >= 1 &&
                          (subLevel[0] != 0.0f || !OscBlock::isConstant (subLevel, n));
    // Sync counts as active when any sample is non-zero.
    const auto syncActive = sync[0] != 0.0f || !syncConstant;
    // The sub runs beside the copies in the lanes unless it feeds the copies' phase.
    const auto subFeedsFm = data.fmSource == RyxWavetableOscData::subOscillatorFmSource && !fmOff;
    const auto subInLanes = subPlays && !subFeedsFm && rendersInLanes (syncActive, copyPansConstant);
    if (subPlays && !subInLanes)
    {
        // The sub is written straight into the output first, and the copies then add to it.
        renderSub (controls, left, right, n);

        // FM from the sub uses its output before the sub level is applied, so the level sets only
        // how loud the sub sounds.
        if (subFeedsFm)
            for (int i = 0; i < n; ++i)
                phaseOffset[i] += subFmDepth * fmAmount[i] * (left[i] + right[i]) * (frameLength - 1.0f);

        VectorOps::multiply (left, subLevel, n);
        VectorOps::multiply (right, subLevel, n);
    }

    // Tested after the sub's FM has gone into phaseOffset.
    const auto shapeSteady = pulseConstant && OscBlock::isConstant (phaseOffset, n);
    const auto frequencyVaries = !ratioConstant || !syncConstant || !shapeSteady;
    // subLevel is passed only when the lanes render the sub as one more lane.
    renderUnison (controls, frequencyVaries, shapeSteady, syncActive, subInLanes ? subLevel : nullptr, left,
                  right, n);

    notes.applyVelocityGain (left, right, n);
}

void WavetableOscVoice::renderSub (const Controls& c, float* left, float* right, int n) noexcept
{
    const auto length = (float) subTable->getFrameLength();
    const auto maxIncrement = length * 0.5f;

    // The sub's copy is chosen at the main pitch, and the sub always reads frame 0 of its table.
    auto choice = chooseCopy (baseFrequency * c.ratio[0], c.fmOff, sampleRate);
    const auto* copy = subTable->getCopy (0, choice.copy);
    OscBlock::PanGains gains (c.pan[0]);

    // Locals: the output writes could alias the members, which would keep the phase in memory.
    auto phase = subPhase;
    const auto increment = subIncrement;
    const auto ratioConstant = c.ratioConstant, panConstant = c.panConstant;

    for (int i = 0; i < n; ++i)
    {
        // With a changing ratio the copy is chosen again every copyRefreshInterval samples.
        if (!ratioConstant && i > 0 && i % copyRefreshInterval == 0)
        {
            choice = chooseCopy (baseFrequency * c.ratio[i], c.fmOff, sampleRate);
            copy = subTable->getCopy (0, choice.copy);
        }

        // The step is capped at half the frame length a sample, the fastest read the cycle allows.
        phase += juce::jmin (increment * c.ratio[i], maxIncrement);
        if (!(phase >= 0.0f && phase < length)) // also NaN from a broken ratio: it would index anywhere
            phase = wrapIntoCycle (phase, length);

        if (!panConstant)
            gains = OscBlock::PanGains (c.pan[i]);

        const auto v = choice.gain * interpolate (copy, phase);
        left[i] = v * gains.left;
        right[i] = v * gains.right;
    }
    subPhase = phase;
}

void WavetableOscVoice::renderUnison (const Controls& c, bool frequencyVaries, bool shapeSteady,
                                      bool syncActive, const float* subLevel, float* left, float* right,
                                      int n) noexcept
{
    const auto& table = *mainTable;
    const auto length = (float) table.getFrameLength();
    const auto maxIncrement = length * 0.5f;
    const auto* window = table.getWindow();
    // Four copies get 0.5 each, so their sum keeps about the level of one copy.
    const auto copyScale = 1.0f / std::sqrt ((float) unisonCount);
    auto* copyGain = work.getWritePointer (copyGainWork);

    // Copy 1 measures its own read speed to choose the band-limited copy; the others follow it.
    auto current =
        chooseCopy (baseFrequency * c.ratio[0] * c.pulseFactor[0] * c.syncRatio[0], c.fmOff, sampleRate);
    CopyChoice measuredAtStart;

    auto copyPanOf = [this] (int u) {
        // An odd count below nine has no undetuned copy: its last copy sits in the middle instead.
        const auto centred = unisonCount % 2 == 1 && unisonCount != maxUnison && u == unisonCount - 1;
        return centred ? 0.5f : unisonPans[(size_t) u];
    };

    // The speed measured at a read position x, from the one read before.
    auto measure = [&] (float last, float x, int i) {
        // Unwraps a read that crossed the cycle end: with length 2048, last 2040 and x 10, last
        // becomes −8 and the step 18, about 422 Hz at 48 kHz, before pulse and sync raise it.
        if (last > x)
            last -= length * std::ceil ((last - x) / length);
        return chooseCopy ((x - last) * sampleRate / length * c.pulseFactor[i] * c.syncRatio[i], c.fmOff,
                           sampleRate);
    };

    if (rendersInLanes (syncActive, c.copyPansConstant))
    {
        renderLanes (c, frequencyVaries, shapeSteady, current, measure, copyPanOf, subLevel, left, right, n);
        return;
    }

    // Copies after the first use one gain for the whole block: the fade gain that copy 0 ends on.
    auto laterCopiesGain = current.gain;

    // One copy; first and synced are compile-time flags so the common loops carry no tests for them.
    auto renderCopy = [&] (int u, auto first, auto synced) {
        constexpr bool isFirst = decltype (first)::value, isSynced = decltype (synced)::value;
        auto phase = unisonPhases[(size_t) u];
        auto frame = unisonFrames[(size_t) u];
        const auto increment = unisonIncrements[(size_t) u];

        const auto copyPan = copyPanOf (u);
        auto gainsAt = [&] (int i) {
            return OscBlock::PanGains (c.pan[i] + (copyPan - c.pan[i]) * c.effectiveWidth[i]);
        };
        auto gains = gainsAt (0);
        auto lastRead = lastReadPosition; // a local: the output writes could alias the member

        for (int i = 0; i < n; ++i)
        {
            phase += juce::jmin (increment * c.ratio[i], maxIncrement);
            if (!(phase < length)) // also NaN, which would otherwise stay in the phase for good
            {
                frame = frameForMorph (c.morph[i]); // frames change only at the end of a cycle
                phase = wrapIntoCycle (phase - length, length);
            }

            const auto x = wrapIntoCycle (phase + c.phaseOffset[i], length);

            // Sample 0 still plays the choice made from the pitch. The measurement taken there
            // takes over from sample 1, then a new one every copyRefreshInterval samples while the
            // frequency varies.
            if constexpr (isFirst)
            {
                if (i == 1)
                    current = measuredAtStart;
                if (i == 0 || (frequencyVaries && i % copyRefreshInterval == 0))
                {
                    const auto measured = measure (lastRead, x, i);
                    if (i == 0)
                        measuredAtStart = measured;
                    else
                        current = measured;
                }
                lastRead = x;
                // copyIndex and copyGain are written only by copy 0, which renders first; later
                // copies read copyIndex at the same samples.
                copyIndex[(size_t) i] = current.copy;
                copyGain[i] = current.gain;
            }

            if (!c.copyPansConstant)
                gains = gainsAt (i);

            // Pulse width squeezes the cycle into its first part and leaves the rest silent.
            const auto y = c.pulseFactor[i] * x;
            // A pulse factor of 0, or a squeezed read past the cycle end, leaves the sample
            // silent.
            if (c.pulseFactor[i] == 0.0f || y >= length)
                continue;

            auto gain = copyScale * (isFirst ? copyGain[i] : laterCopiesGain);
            auto z = y;
            if constexpr (isSynced)
            {
                // Raising the window to about the power sync means sync 0 leaves no fade and sync
                // 1 applies the window as it is.
                gain *= windowPower (interpolate (window, y), c.sync[i]);
                z = c.syncRatio[i] * y;
                // y is below length and the ratio is at most 16, so only a few subtractions are
                // needed.
                while (z >= length)
                    z -= length;
            }

            const auto v = interpolate (table.getCopy (frame, copyIndex[(size_t) i]), z) * gain;
            left[i] += v * gains.left;
            right[i] += v * gains.right;
        }

        unisonPhases[(size_t) u] = phase;
        unisonFrames[(size_t) u] = frame;
        if constexpr (isFirst)
        {
            lastReadPosition = lastRead;
            laterCopiesGain = current.gain;
        }
    };

    using Yes = std::true_type;
    using No = std::false_type;
    // Copy 0 must render first, because it fills copyIndex and copyGain for the others.
    syncActive ? renderCopy (0, Yes(), Yes()) : renderCopy (0, Yes(), No());
    for (int u = 1; u < unisonCount; ++u)
        syncActive ? renderCopy (u, No(), Yes()) : renderCopy (u, No(), No());
}

template <typename Measure, typename CopyPanOf>
void WavetableOscVoice::renderLanes (const Controls& c, bool frequencyVaries, bool shapeSteady,
                                     CopyChoice current, Measure& measure, CopyPanOf& copyPanOf,
                                     const float* subLevel, float* left, float* right, int n) noexcept
{
    const auto& table = *mainTable;
    const auto length = (float) table.getFrameLength();
    const auto maxIncrement = length * 0.5f;
    const auto copyScale = 1.0f / std::sqrt ((float) unisonCount);
    auto* copyGain = work.getWritePointer (copyGainWork);

    // The band-limited copy of each sample first: the first copy's phase runs ahead as the lanes
    // will step it, measuring where the one-copy loop measures, without reading the table. With a
    // steady speed only the first sample's measurement counts.
    auto phase = unisonPhases[0];
    const auto increment = unisonIncrements[0];
    auto advance = [&] (int i) {
        const auto step = increment * c.ratio[i];
        phase += step < maxIncrement ? step : maxIncrement; // the lanes' min, also for NaN
        if (!(phase < length))
            phase = wrapIntoCycle (phase - length, length);
    };
    auto lastRead = lastReadPosition;
    CopyChoice measuredAtStart;
    auto lowestGain = current.gain, highestGain = current.gain;
    // Fills the copy index and gain for one stretch and tracks the gain range, which decides
    // whether a per-sample gain array is needed.
    auto follow = [&] (CopyChoice choice, int from, int to) {
        current = choice;
        std::fill (copyIndex.begin() + from, copyIndex.begin() + to, choice.copy);
        VectorOps::fill (copyGain + from, copyScale * choice.gain, to - from);
        lowestGain = juce::jmin (lowestGain, choice.gain);
        highestGain = juce::jmax (highestGain, choice.gain);
    };

    // A measurement at the first sample of each stretch of copyRefreshInterval, from the read
    // before it; the first sample itself still plays the choice from the pitch.
    const auto measured = frequencyVaries ? n : 1;
    for (int from = 0; from < measured; from += copyRefreshInterval)
    {
        const auto to = juce::jmin (measured, from + copyRefreshInterval);
        advance (from);
        auto x = wrapIntoCycle (phase + c.phaseOffset[from], length);
        const auto choice = measure (lastRead, x, from);
        if (from == 0)
        {
            measuredAtStart = choice;
            follow (current, 0, 1);
            if (to > 1)
                follow (choice, 1, to);
        }
        else
            follow (choice, from, to);

        for (int i = from + 1; i < to; ++i)
            advance (i);
        // lastRead becomes the read at the stretch's last sample, which the next stretch measures
        // from.
        if (to - 1 > from)
            x = wrapIntoCycle (phase + c.phaseOffset[to - 1], length);
        lastRead = x;
    }
    if (measured < n)
        follow (measuredAtStart, measured, n);

    lanes.numLanes = unisonCount;
    // Lanes beyond the count are zeroed so they add nothing.
    for (int l = 0; l < UnisonLanes::maxLanes; ++l)
    {
        const auto u = (size_t) l;
        const auto used = l < unisonCount;
        // Pans come from sample 0 and hold for the whole block.
        const auto gains =
            OscBlock::PanGains (c.pan[0] + ((used ? copyPanOf (l) : 0.0f) - c.pan[0]) * c.effectiveWidth[0]);
        lanes.phases[u] = used ? unisonPhases[u] : 0.0f;
        lanes.increments[u] = used ? unisonIncrements[u] : 0.0f;
        lanes.frames[u] = used ? unisonFrames[u] : 0;
        lanes.panLeft[u] = used ? gains.left : 0.0f;
        lanes.panRight[u] = used ? gains.right : 0.0f;
    }

    // The other copies keep the fade the first chose last.
    UnisonLanes::Block block{table.getFrames().getArrayOfReadPointers(),
                             table.getFrameLength() + 1,
                             length,
                             copyScale * current.gain,
                             c.ratio,
                             c.morph,
                             c.phaseOffset,
                             c.pulseFactor,
                             copyIndex.data(),
                             n,
                             lowestGain != highestGain ? copyGain : nullptr};
    // Shape 0 means no phase offset and a full-width pulse, 1 means otherwise; it is set only when
    // both stay steady.
    if (shapeSteady)
        block.shape = c.phaseOffset[0] == 0.0f && c.pulseFactor[0] == 1.0f ? 0 : 1;

    // The sub: its copy choice follows the pitch, refreshed as the one-sub loop refreshes it.
    if (subLevel != nullptr)
    {
        const auto& sub = *subTable;
        // The sub takes the lane after the last copy.
        const auto subLane = (size_t) unisonCount;
        const OscBlock::PanGains gains (c.pan[0]);
        lanes.phases[subLane] = subPhase;
        lanes.increments[subLane] = subIncrement;
        lanes.panLeft[subLane] = gains.left;
        lanes.panRight[subLane] = gains.right;

        auto* subGain = work.getWritePointer (subGainWork);
        // One gain value is enough only when both the pitch and the sub level stay constant.
        const auto gainConstant = c.ratioConstant && OscBlock::isConstant (subLevel, n);
        for (int i = 0; i < n;)
        {
            const auto choice = chooseCopy (baseFrequency * c.ratio[i], c.fmOff, sampleRate);
            const auto end = c.ratioConstant ? n : juce::jmin (n, i + copyRefreshInterval);
            std::fill (subCopyIndex.begin() + i, subCopyIndex.begin() + end, choice.copy);
            // The sub gain at each sample is its level times the fade gain of the chosen copy.
            VectorOps::scale (subGain + i, subLevel + i, choice.gain, end - i);
            i = end;
        }

        block.subData = sub.getCopy (0, 0);
        block.subCopyStride = sub.getFrameLength() + 1;
        block.subLength = (float) sub.getFrameLength();
        block.subCopyIndex = subCopyIndex.data();
        block.subGain = gainConstant ? nullptr : subGain;
        block.subGainConstant = subGain[0];
    }

    // frameForMorph is passed in, so the lanes map morph to frames the same way as the one-copy
    // loop.
    lanes.render (block, left, right, [this] (float morph) { return frameForMorph (morph); });
    if (subLevel != nullptr)
        subPhase = lanes.phases[(size_t) unisonCount];

    // Phases and frames go back to the members for the next block.
    for (int l = 0; l < unisonCount; ++l)
    {
        unisonPhases[(size_t) l] = lanes.phases[(size_t) l];
        unisonFrames[(size_t) l] = lanes.frames[(size_t) l];
    }
    // The lanes stepped the first copy exactly as the pass above: its last read position follows.
    lastReadPosition = wrapIntoCycle (unisonPhases[0] + c.phaseOffset[n - 1], length);
}

WavetableOscVoice::DisplayValues WavetableOscVoice::getDisplayValues() const noexcept
{
    // Each load is relaxed and separate, so the four values may come from different blocks.
    return {displaySync.load (std::memory_order_relaxed), displayPulse.load (std::memory_order_relaxed),
            displayMorph.load (std::memory_order_relaxed), displayPhase.load (std::memory_order_relaxed)};
}
