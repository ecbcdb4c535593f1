/*
 * Checks the per-oscillator data records that carry block buffers, table references and parameter
 * bindings to the oscillator engines. The tests grow and shrink buffers with ensureBufferSize,
 * deliver wavetables and samples while a listener records every call, race a delivering thread
 * against an unlocked reader, and bind FloatParameterMod objects to see which inputs read
 * modulation. Each test builds its own data objects, and any tables it needs are rendered into a
 * TempFolder that the test owns.
 */
#include "core/FloatParameterMod.h"
#include "core/SectionParameters.h"
#include "tests/synth/OscTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace OscTest;

namespace
{
// Fills channel 0 only, the channel the oscillator data buffers are filled and read on throughout
// these tests.
void fillWith (juce::AudioBuffer<float>& buffer, float value)
{
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), value, buffer.getNumSamples());
}

// Min and max of channel 0 both equal to zero means every sample there is zero; other channels are
// not checked.
bool allZero (const juce::AudioBuffer<float>& buffer)
{
    return buffer.findMinMax (0, 0, buffer.getNumSamples()) == juce::Range<float>();
}

// Appends one line per notification to a shared log, prefixed with its own name and the slot kind,
// so a test can check both which listener was told and the order across all listeners.
struct RecordingListener : RyxWavetableOscData::Listener, RyxSamplerOscData::Listener
{
    RecordingListener (juce::StringArray& logToUse, juce::String nameToUse)
        : log (logToUse), name (std::move (nameToUse))
    {
    }

    void wavetableChanged (RyxWavetableOscData*, RyxWavetable* table) override
    {
        // A null table logs as none, which is how a cleared slot shows up in the expected strings.
        log.add (name + " main " + (table != nullptr ? table->getFile().getFileName() : "none"));
    }
    void subWaveChanged (RyxWavetableOscData*, RyxWavetable* table) override
    {
        log.add (name + " sub " + (table != nullptr ? table->getFile().getFileName() : "none"));
    }
    void sampleChanged (RyxSamplerOscData*, RyxSamplerTable* sample) override
    {
        // The sampler table exposes a path string rather than a File, so the file name is taken
        // from a File built from that path.
        log.add (name + " sample " +
                 (sample != nullptr ? juce::File (sample->getPath()).getFileName() : "none"));
    }

    // Held by reference: several listeners write into the caller's one array, which must outlive
    // them.
    juce::StringArray& log;
    juce::String name;
};
} // namespace

// Buffers keep their largest size. A smaller request leaves both size and content alone, and a
// larger one resizes. Whether growth clears a buffer is checked group by group, using
// hasBeenCleared to tell a cleared buffer from one that was only resized.
TEST (RyxOscDataTest, BuffersGrowOnlyAndAreClearedWhenTheyGrow)
{
    RyxWavetableOscData wavetable;
    RyxSamplerOscData sampler;
    // Defaults before any sizing: empty buffers, one unison voice, audible, and the sampler set to
    // loop.
    EXPECT_EQ (wavetable.gainBuffer.getNumSamples(), 0);
    EXPECT_EQ (wavetable.numUnisonVoices, 1);
    EXPECT_TRUE (wavetable.audible);
    EXPECT_TRUE (sampler.loop);

    wavetable.ensureBufferSize (512, true);
    sampler.ensureBufferSize (512, true);
    // Marks a mix of base and engine-specific buffers with 0.5, so a later clear or keep can be
    // told apart from the fresh state.
    for (auto* buffer : {&wavetable.gainBuffer, &wavetable.morphBuffer, &wavetable.fmInputBuffer,
                         &sampler.tuneBuffer, &sampler.hiPassBuffer, &sampler.startBuffer})
        fillWith (*buffer, 0.5f);

    // A smaller block changes nothing: same size, content kept.
    wavetable.ensureBufferSize (256, true);
    sampler.ensureBufferSize (256, true);
    EXPECT_EQ (wavetable.morphBuffer.getNumSamples(), 512);
    // Sample 511 only exists if the 512 size survived the smaller request, so this also shows that
    // buffers do not shrink.
    EXPECT_EQ (wavetable.gainBuffer.getSample (0, 511), 0.5f);
    EXPECT_EQ (sampler.startBuffer.getSample (0, 100), 0.5f);

    // A larger one grows everything; the base and wavetable buffers are cleared, and of the
    // sampler's own buffers only the hi-pass one (the block controls rewrite the others every block).
    wavetable.ensureBufferSize (1024, true);
    sampler.ensureBufferSize (1024, true);
    // Every listed buffer must now be 1024 long and all zero; the earlier 0.5 fill makes a skipped
    // clear visible.
    for (auto* buffer :
         {&wavetable.gainBuffer, &wavetable.panBuffer, &wavetable.tuneBuffer, &wavetable.filterRoutingBuffer,
          &wavetable.morphBuffer, &wavetable.phaseBuffer, &wavetable.pulseWidthBuffer, &wavetable.syncBuffer,
          &wavetable.detuneBuffer, &wavetable.spreadBuffer, &wavetable.subLevelBuffer, &wavetable.widthBuffer,
          &wavetable.fmAmountBuffer, &wavetable.fmInputBuffer, &sampler.gainBuffer, &sampler.tuneBuffer,
          &sampler.hiPassBuffer})
    {
        EXPECT_EQ (buffer->getNumSamples(), 1024);
        EXPECT_TRUE (allZero (*buffer));
    }
    // startBuffer grew without being cleared, while hiPassBuffer was cleared; both are 1024 long,
    // so only hasBeenCleared separates them.
    EXPECT_EQ (sampler.startBuffer.getNumSamples(), 1024);
    EXPECT_FALSE (sampler.startBuffer.hasBeenCleared());
    EXPECT_TRUE (sampler.hiPassBuffer.hasBeenCleared());

    // Without clear, the base buffers are still cleared when they grow; the own ones are not.
    wavetable.ensureBufferSize (2048, false);
    EXPECT_TRUE (wavetable.gainBuffer.hasBeenCleared());
    // The engine-specific morphBuffer still grows to the new size even though clear was false.
    EXPECT_EQ (wavetable.morphBuffer.getNumSamples(), 2048);
}

// Each delivery stores the table and calls every registered listener once, the most recently added
// first. Adding the same listener twice does not double its calls.
TEST (RyxOscDataTest, DeliveryStoresTheTableAndTellsEveryListenerOnceLastFirst)
{
    TempFolder folder;
    const auto saw = makeCycleTable (folder.file ("Saw.wav"), AdditiveCycle::saw());
    TableTest::writeSine (folder.file ("Hit_C3.wav"), 1000, 50);
    const auto sample = TableTest::loadSample (folder.file ("Hit_C3.wav"));

    juce::StringArray log;
    RecordingListener first (log, "first"), second (log, "second");
    RyxWavetableOscData wavetable;
    RyxSamplerOscData sampler;
    wavetable.addListener (&first);
    wavetable.addListener (&second);
    wavetable.addListener (&first); // already there: still told once
    sampler.addListener (&first);

    wavetable.setMainTable (saw.get());
    wavetable.setSubTable (saw.get());
    sampler.setSample (sample.get());
    // For each slot, second is told before first because it was added later; the sampler has only
    // first registered.
    EXPECT_EQ (log.joinIntoString (", "), "second main Saw.wav, first main Saw.wav, second sub Saw.wav, "
                                          "first sub Saw.wav, first sample Hit_C3.wav");
    EXPECT_EQ (wavetable.getMainTable(), saw);
    EXPECT_EQ (wavetable.getSubTable(), saw);
    EXPECT_EQ (sampler.getSample(), sample);

    // A missing file delivers no table: the reference is cleared.
    log.clear();
    wavetable.removeListener (&second);
    wavetable.setMainTable (nullptr);
    EXPECT_EQ (log.joinIntoString (", "), "first main none");
    EXPECT_EQ (wavetable.getMainTable(), nullptr);
    // The main slot gave up its reference when cleared, so only the test's pointer and the sub
    // slot hold saw.
    EXPECT_EQ (saw->getReferenceCount(), 2); // the test and the sub slot
}

// A writer thread cycles the main slot through a, b and null 30000 times while this thread reads
// it. Afterwards, reference counts of 1 show that no reference was kept or dropped during the
// race.
TEST (RyxOscDataTest, AStartingVoiceAlwaysReadsAWholeTable)
{
    // The delivering thread replaces the table while the audio thread copies it, without a lock
    // on the reading side: every read is one of the tables, and no reference is lost or leaked.
    TempFolder folder;
    const auto a = makeCycleTable (folder.file ("A.wav"), AdditiveCycle::sine());
    // b has three frames and a has one, so reading a frame count of 3 identifies a fully formed b.
    const auto b = makeWavetable (folder.file ("B.wav"), 3, [] (int, float* dest) {
        AdditiveCycle::render (dest, frameLength, 4, AdditiveCycle::square());
    });
    RyxWavetableOscData data;
    // reading holds the writer back until the reader loop is about to start; done ends the reader
    // loop.
    std::atomic<bool> reading{false}, done{false};

    std::thread writer ([&] {
        // On a busy machine the writer could otherwise finish before the reader starts.
        while (!reading)
            std::this_thread::yield();
        // Null is included so the reader also meets the cleared state between tables.
        RyxWavetable* tables[] = {a.get(), b.get(), nullptr};
        for (int i = 0; i < 30000; ++i)
            data.setMainTable (tables[i % 3]);
        done = true;
    });

    int reads = 0;
    bool whole = true;
    reading = true;
    // do-while makes at least one read even if the writer finishes at once, which the later
    // EXPECT_GT relies on.
    do
    {
        const auto table = data.getMainTable();
        whole = whole && (table == nullptr || table == a || (table == b && table->getNumFrames() == 3));
        ++reads;
    } while (!done);
    writer.join();
    EXPECT_TRUE (whole);
    EXPECT_GT (reads, 0);

    // Clearing the slot must leave only the test's own reference to each table.
    data.setMainTable (nullptr);
    EXPECT_EQ (a->getReferenceCount(), 1);
    EXPECT_EQ (b->getReferenceCount(), 1);
}

// values hands back the block buffer itself unless the input's bound parameter has connections.
// Once it does, the result is the scratch array holding the block value plus that parameter's
// modulation, sample by sample.
TEST (RyxOscDataTest, ModulationIsReadOnlyWhereBoundAndModulated)
{
    RyxWavetableOscData data;
    data.ensureBufferSize (64, true);
    fillWith (data.morphBuffer, 0.25f);
    float scratch[64];

    // Unbound: the block values themselves.
    EXPECT_EQ (data.values (data.morphBuffer, RyxOscData::Input::morph, scratch, 8, 16),
               data.morphBuffer.getReadPointer (0, 8));
    EXPECT_EQ (data.getModulation (RyxOscData::Input::morph), nullptr);

    FloatParameterMod morph ("morphOsc0", "Osc 1 Morph", "Osc 1 Morph", "Osc 1 Morph", "", true, 0.0f, 1.0f,
                             0.0f);
    morph.ensureModulationBufferSize (64);
    // Modulation at sample i is 0.01 × i, so host sample 8 carries 0.08 and sample 23 carries
    // 0.23.
    for (int i = 0; i < 64; ++i)
        morph.modulationBuffer.setSample (0, i, 0.01f * (float) i);
    data.bindParameter (RyxOscData::Input::morph, &morph);
    EXPECT_EQ (data.getModulation (RyxOscData::Input::morph), nullptr); // bound but connected to nothing

    // One connection marks the bound parameter as modulated.
    morph.numConnections = 1;
    // A window of 16 samples starting at host sample 8: values[0] adds 0.08 to 0.25, and
    // values[15] adds 0.23 from sample 23.
    const auto* values = data.values (data.morphBuffer, RyxOscData::Input::morph, scratch, 8, 16);
    EXPECT_EQ (values, scratch);
    EXPECT_FLOAT_EQ (values[0], 0.25f + 0.08f); // modulation read from the same host sample
    EXPECT_FLOAT_EQ (values[15], 0.25f + 0.23f);
    // valueAt reads a single host sample: 0.25 + 0.10 at sample 10 gives 0.35.
    EXPECT_FLOAT_EQ (data.valueAt (data.morphBuffer, RyxOscData::Input::morph, 10), 0.35f);
    EXPECT_EQ (data.getParameter (RyxOscData::Input::morph), &morph);
}

// bindParameters takes every modulated input from the engine's parameter record; inputs that
// belong to the other engine stay unbound.
TEST (RyxOscDataTest, AnOscillatorsRecordBindsEveryModulatedInput)
{
    using Input = RyxOscData::Input;
    // owned keeps every parameter alive for the whole test, because the records and the data
    // objects hold raw pointers to them.
    std::vector<std::unique_ptr<FloatParameterMod>> owned;
    auto make = [&owned] {
        owned.push_back (
            std::make_unique<FloatParameterMod> ("id", "name", "mod", "mod", "", true, 0.0f, 1.0f, 0.0f));
        return owned.back().get();
    };
    // Pan is a PanParameterMod, so it is made separately and then stored through its
    // FloatParameterMod base.
    auto makePan = [&owned] {
        auto pan = std::make_unique<PanParameterMod> ("pan", "pan", "pan", "pan", "", true, 0.0f, 1.0f, 0.5f);
        auto* raw = pan.get();
        owned.push_back (std::move (pan));
        return raw;
    };

    OscParameters osc;
    osc.pan = makePan();
    // Each field gets its own object, so binding the wrong field to an input shows up as a wrong
    // pointer.
    for (auto** field : {&osc.oscGain, &osc.oscGainEnv, &osc.velocity, &osc.keyTrack, &osc.pitchCoarse,
                         &osc.pitchFine, &osc.morph, &osc.phase, &osc.sync, &osc.pulseWidth, &osc.FMamount,
                         &osc.detune, &osc.shape, &osc.sub, &osc.width, &osc.morphVelocity})
        *field = make();
    RyxWavetableOscData wavetable;
    wavetable.bindParameters (osc);

    const std::pair<Input, const FloatParameterMod*> oscInputs[] = {
        {Input::pan, osc.pan},
        {Input::velocity, osc.velocity},
        {Input::keyTrack, osc.keyTrack},
        {Input::pitchCoarse, osc.pitchCoarse},
        {Input::pitchFine, osc.pitchFine},
        {Input::oscGain, osc.oscGain},
        {Input::oscGainEnv, osc.oscGainEnv},
        {Input::morph, osc.morph},
        {Input::phase, osc.phase},
        {Input::sync, osc.sync},
        {Input::pulseWidth, osc.pulseWidth},
        {Input::fmAmount, osc.FMamount},
        {Input::detune, osc.detune},
        {Input::shape, osc.shape},
        {Input::sub, osc.sub},
        {Input::width, osc.width},
        {Input::morphVelocity, osc.morphVelocity}};
    for (const auto& [input, parameter] : oscInputs)
        EXPECT_EQ (wavetable.getParameter (input), parameter) << (int) input;
    // hiPass is a sampler input, so the wavetable data leaves it unbound.
    EXPECT_EQ (wavetable.getParameter (Input::hiPass), nullptr);

    SamplerParameters sampler;
    sampler.pan = makePan();
    for (auto** field : {&sampler.oscGain, &sampler.hiPass, &sampler.start, &sampler.end, &sampler.loopStart,
                         &sampler.xFade})
        *field = make();
    RyxSamplerOscData samplerData;
    samplerData.bindParameters (sampler);
    // velocity paired with null: the sampler record binds no velocity input.
    const std::pair<Input, const FloatParameterMod*> samplerInputs[] = {
        {Input::pan, sampler.pan},       {Input::oscGain, sampler.oscGain},
        {Input::hiPass, sampler.hiPass}, {Input::start, sampler.start},
        {Input::end, sampler.end},       {Input::loopStart, sampler.loopStart},
        {Input::xFade, sampler.xFade},   {Input::velocity, nullptr}};
    for (const auto& [input, parameter] : samplerInputs)
        EXPECT_EQ (samplerData.getParameter (input), parameter) << (int) input;
}
