#include "synth/RyxSynth.h"

#include "synth/RyxOscFiles.h"
#include "synth/RyxSound.h"
#include "synth/RyxVoice.h"
#include "synth/WavetableFrameBuilder.h"

namespace
{
constexpr const char* noteOptimKey = "noteOptim";
} // namespace

RyxSynth::RyxSynth (juce::PropertiesFile& settingsFile)
    : settings (settingsFile), macroMatrixTree (new MatrixTree (MatrixTree::macroMatrixType)),
      modMatrixTree (new MatrixTree (MatrixTree::modMatrixType))
{
    setNoteStealingEnabled (true);
    setMinimumRenderingSubdivisionSize (minimumSubBlock, false);

    pitchBendRatio.rampLength = pitchBendRampLength;
    pitchBendRatio.reset (1.0f);
    pitchBendBuffer.clear();

    // Before any table builds on a loading thread.
    WavetableFrameBuilder::makePlannerThreadSafe();
    formatManager.registerBasicFormats();
    subWaveFiles = RyxOscFiles::findSubWaveFiles (formatManager);
    mainOscFolders = RyxOscFiles::buildMainOscFolders();
    samplerOscFolders = RyxOscFiles::buildSamplerOscFolders();

    sound = new RyxSound();
    {
        const juce::ScopedLock sl (lock);
        addSound (sound);
    }

    settings.addChangeListener (this);
    changeListenerCallback (&settings);
}

RyxSynth::~RyxSynth()
{
    releaseVoicesAndMatrices();
    settings.removeChangeListener (this);
}

void RyxSynth::bindParameters (const SynthParameters& view)
{
    parameters = view;
    for (int n = 0; n < numOscillators; ++n)
    {
        wavetableOscData[(size_t) n].bindParameters (parameters.oscillators[(size_t) n]);
        samplerOscData[(size_t) n].bindParameters (parameters.samplers[(size_t) n]);
    }
    for (int k = 0; k < numFilters; ++k)
        filterBlocks[(size_t) k].bindParameters (parameters.filters[(size_t) k], parameters.filterMasterFreq,
                                                 parameters.filterMasterRes);
}

void RyxSynth::releaseVoicesAndMatrices()
{
    // A table still loading must not deliver into voices or a synthesiser that are gone; removing
    // a listener waits for a delivery in progress.
    std::array<RyxWavetable::Ptr, 2 * numOscillators> wavetables;
    std::array<RyxSamplerTable::Ptr, numOscillators> samples;
    {
        const juce::ScopedLock sl (requestLock);
        for (int n = 0; n < numOscillators; ++n)
        {
            wavetables[(size_t) n] = mainTables[(size_t) n];
            wavetables[(size_t) (n + numOscillators)] = subTables[(size_t) n];
            samples[(size_t) n] = samplerTables[(size_t) n];
        }
    }
    for (auto& t : wavetables)
        if (t != nullptr)
            t->removeListener (this);
    for (auto& s : samples)
        if (s != nullptr)
            s->removeListener (this);

    {
        const juce::ScopedLock sl (lock);
        clearVoices();
    }
    modMatrix.reset();
    macroMatrix.reset();
}

void RyxSynth::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void RyxSynth::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

RyxVoice* RyxSynth::getRyxVoice (int index) const
{
    return static_cast<RyxVoice*> (getVoice (index));
}

void RyxSynth::renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // Voices that may render with others wait for a group: four where the filters run four
    // voices to a register, else two. A voice that renders alone lets the waiting ones go first,
    // so the voices still reach the output in order.
    const size_t groupSize = SynthFilterBank::hasWideRegisters() ? 4 : 2;
    std::array<RyxVoice*, 4> waiting{};
    size_t numWaiting = 0;
    auto renderWaiting = [&] {
        if (numWaiting == 4)
            RyxVoice::renderFour (waiting, output, startSample, numSamples);
        else
            for (size_t w = 0; w < numWaiting; w += 2)
                if (w + 1 < numWaiting)
                    RyxVoice::renderTwo (*waiting[w], *waiting[w + 1], output, startSample, numSamples);
                else
                    waiting[w]->renderNextBlock (output, startSample, numSamples);
        numWaiting = 0;
    };
    for (int v = 0; v < getNumVoices(); ++v)
    {
        auto* voice = getRyxVoice (v);
        if (voice->canRenderWithAnother())
        {
            waiting[numWaiting++] = voice;
            if (numWaiting == groupSize)
                renderWaiting();
        }
        else if (voice->isVoiceActive())
        {
            renderWaiting();
            voice->renderNextBlock (output, startSample, numSamples);
        }
    }
    renderWaiting();
}

void RyxSynth::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &settings)
        noteOptim = settings.getBoolValue (noteOptimKey, false);
}

//==================================================================================================
void RyxSynth::prepare (double newSampleRate, int maximumBlockSize)
{
    if (pitchBendBuffer.getNumSamples() < maximumBlockSize)
        pitchBendBuffer.setSize (1, 2 * maximumBlockSize, false, false, true);
    setCurrentPlaybackSampleRate (newSampleRate);
    for (int v = 0;; ++v)
    {
        RyxVoice* voice = nullptr;
        {
            const juce::ScopedLock sl (lock);
            if (v >= voices.size())
                break;
            voice = getRyxVoice (v);
        }
        voice->prepare (newSampleRate, maximumBlockSize);
    }

    for (auto* matrix : {modMatrix.get(), macroMatrix.get()})
    {
        if (matrix == nullptr)
            continue;
        matrix->prepare (newSampleRate, maximumBlockSize);
        matrix->clearDestinations (0, maximumBlockSize);
    }
}

void RyxSynth::process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int numSamples)
{
    if (getSampleRate() <= 0.0)
        return; // nothing renders before a sample rate is known

    takePendingWheels();
    renderPitchBend (numSamples);
    requestLfoPhaseCapture();

    for (auto* matrix : {modMatrix.get(), macroMatrix.get()})
        if (matrix != nullptr)
            matrix->clearDestinations (0, numSamples);
    for (auto* matrix : {modMatrix.get(), macroMatrix.get()})
        if (matrix != nullptr)
            matrix->applyConnections (0, numSamples, true);

    // The framework's render holds the synthesiser lock while it dispatches the block's events
    // and renders the voices between them.
    renderNextBlock (buffer, midi, 0, numSamples);
}

void RyxSynth::renderPitchBend (int numSamples)
{
    // Only a host that breaks its block-size promise gets here with a longer block.
    if (pitchBendBuffer.getNumSamples() < numSamples)
        pitchBendBuffer.setSize (1, 2 * numSamples, false, false, true);

    pitchBendConstant = !pitchBendRatio.isRamping();
    pitchBendRatio.render (pitchBendBuffer.getWritePointer (0), numSamples);
}

void RyxSynth::requestLfoPhaseCapture() noexcept
{
    lfoPhaseCaptureRequested.fill (true);
}

void RyxSynth::setVoiceLimit (int newLimit)
{
    newLimit = juce::jlimit (1, maxVoices, newLimit);
    if (newLimit == voiceLimit)
        return;
    if (newLimit < voiceLimit)
        allNotesOff (0, true);
    voiceLimit = newLimit;
}

void RyxSynth::setMonoMode (bool shouldBeMono)
{
    if (shouldBeMono == monoMode)
        return;
    if (shouldBeMono)
        allNotesOff (0, true);
    monoMode = shouldBeMono;
}

//==================================================================================================
template <typename Fn>
void RyxSynth::forEachActiveVoice (Fn&& fn)
{
    // Taken once for the whole delivery: a voice cannot be deleted under it, and a loading
    // thread does not queue for the lock once per voice against the audio thread.
    const juce::ScopedLock sl (lock);
    for (auto* v : voices)
        if (v->isVoiceActive())
            fn (*static_cast<RyxVoice*> (v));
}

void RyxSynth::deliverMainTable (int n, RyxWavetable* table)
{
    wavetableOscData[(size_t) n].setMainTable (table);
    forEachActiveVoice ([&] (RyxVoice& v) { v.getWavetableEngine (n).deliverWavetable (table); });
}

void RyxSynth::deliverSubTable (int n, RyxWavetable* table)
{
    wavetableOscData[(size_t) n].setSubTable (table);
    forEachActiveVoice ([&] (RyxVoice& v) { v.getWavetableEngine (n).deliverSubWave (table); });
}

void RyxSynth::deliverSample (int n, RyxSamplerTable* sample)
{
    samplerOscData[(size_t) n].setSample (sample);
    forEachActiveVoice ([&] (RyxVoice& v) { v.getSamplerEngine (n).deliverSample (sample); });
}

void RyxSynth::wavetableLoaded (RyxWavetable* table)
{
    if (table == nullptr)
        return;

    for (int n = 0; n < numOscillators; ++n)
    {
        // Held through the delivery: a table requested meanwhile waits for it, so a slot never
        // ends up with an older table than the one it asked for last.
        const juce::ScopedLock sl (requestLock);
        // One file may be both the main and the sub table of an oscillator.
        if (mainTables[(size_t) n].get() == table)
            deliverMainTable (n, table);
        if (subTables[(size_t) n].get() == table)
            deliverSubTable (n, table);
    }

    // Delivered once (this runs inside the table's own delivery, which allows it).
    table->removeListener (this);
}

void RyxSynth::sampleLoaded (RyxSamplerTable* sample)
{
    if (sample == nullptr)
        return;

    for (int n = 0; n < numOscillators; ++n)
    {
        const juce::ScopedLock sl (requestLock); // held through the delivery, as for wavetables
        if (samplerTables[(size_t) n].get() == sample)
            deliverSample (n, sample);
    }
    sample->removeListener (this);
}
