/*
 * Builds a convolution reverb unit. At construction it walks the impulse folder for audio files,
 * sorts them, adds its two cutoff parameters and copies their values into slot controls.
 * loadImpulseResponse reads a checked file on the caller's thread and hands it to the
 * juce::dsp::Convolution engine; the file, guarded by fileLock, is also the saved state.
 * prepareToPlay must run before processBlock: it sizes the work buffers, prepares the engine and
 * designs the filters from the controls. Each block copies the input to wetBuffer, convolves it in
 * prepared-size pieces, applies make-up gain and the two filter pairs, then blends dry and wet
 * between input and output gain.
 */
#include "fx/space/ConvolutionAudioProcessor.h"

#include "core/AudioFileReader.h"
#include "core/DataFolders.h"
#include "core/FolderWalk.h"
#include "fx/FxUnitHelpers.h"
#include "platform/FileNameMatching.h"
#include "platform/VectorOps.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
constexpr const char* stateAttribute = "IR";
// readImpulse applies both this cap and the seconds cap. At 44.1 kHz they agree; at 96 kHz the
// 88200-sample cap wins, about 0.92 s.
constexpr juce::int64 longestImpulse = 88200; // samples: two seconds at 44.1 kHz
// A file at a low rate becomes a far longer impulse once resampled: it keeps two seconds.
constexpr double longestImpulseSeconds = 2.0;
constexpr int headPartition = 4096; // zero latency; the tail in 4096-sample partitions is cheapest
constexpr float wetGain = 4.0f; // makes up for the normalised impulse
constexpr double filterRampSeconds = 0.1;
// Ctrl 3 moves on by this much for each new impulse, and wraps to 0 once it reaches 1.
constexpr float controlStep = 0.01f;
constexpr float startMix = 0.5f;

// Indexes into slot.ctrl: Ctrl 1 is the low-pass cutoff, Ctrl 2 the high-pass cutoff and Ctrl 3
// the change counter.
enum Control
{
    lowPassControl,
    highPassControl,
    changeCounterControl
};

juce::File impulseRoot()
{
    return FileNameMatching::childIgnoringCase (getPresetsFolder(), "IR Presets");
}

bool isImpulseFileName (const juce::File& f)
{
    // The extension is tested both through hasFileExtension and a case-insensitive compare, so
    // ".WAV" or ".Aiff" also match.
    for (const char* extension : {".wav", ".wave", ".aif", ".aiff"})
        if (f.hasFileExtension (extension) || f.getFileExtension().equalsIgnoreCase (extension))
            return true;
    return false;
}

/** The impulse a file holds, at most two seconds of it, in one or two channels; none (no
    channels) when the file does not pass the audio-file checks or cannot be read. */
std::pair<juce::AudioBuffer<float>, double> readImpulse (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto reader = AudioFileReader::open (formats, file.getFullPathName());
    if (reader == nullptr)
        return {};

    // The smallest of the file length, 88200 samples and two seconds at the file's own rate. For
    // example, a 5 s file at 22.05 kHz gives min (110250, 88200, 44100) = 44100.
    const auto length = juce::jmin (reader->lengthInSamples, longestImpulse,
                                    (juce::int64) (longestImpulseSeconds * reader->sampleRate));
    // At most two channels are read; a read that yields no channels is treated like an unreadable
    // file.
    auto impulse = AudioFileReader::read (*reader, length, 2, {});
    if (impulse.getNumChannels() == 0)
        return {};
    return {std::move (impulse), reader->sampleRate};
}
} // namespace

ConvolutionAudioProcessor::ConvolutionAudioProcessor (FxModuleParameters& slotParameters,
                                                      juce::dsp::ConvolutionMessageQueue& loader)
    : FxUnit (slotParameters), impulseFolder (impulseRoot()),
      dlcFolder (FileNameMatching::childIgnoringCase (impulseFolder, "DLC")),
      factoryFolder (FileNameMatching::childIgnoringCase (impulseFolder, "Factory")),
      userFolder (FileNameMatching::childIgnoringCase (impulseFolder, "User")),
      convolution (juce::dsp::Convolution::NonUniform{headPartition}, loader)
{
    // Users link libraries in here: each real folder is walked once, within the walk's bounds.
    FolderWalk::walk (impulseFolder, true, FolderWalk::Find::files, [this] (const FolderWalk::Entry& entry) {
        // Files of other types are skipped. Returning true keeps the walk going either way.
        if (isImpulseFileName (entry.file))
            impulseFiles.add (entry.file);
        return true;
    });
    // Natural comparison of full paths puts "IR 2" before "IR 10", which gives the order that
    // getImpulseFiles returns.
    std::sort (impulseFiles.begin(), impulseFiles.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compareNatural (b.getFullPathName()) < 0;
    });

    addParameter (highPassParameter = new FloatParameter (
                      "convolutionHiPassFreqParam", "Conv High Pass Cutoff", "Hz", 10.0f, 8000.0f, 10.0f));
    // Skews the range so that 400 Hz sits at the middle of the normalised range; the low-pass
    // below centres on 5 kHz.
    highPassParameter->setSkewForCentre (400.0f);
    addParameter (lowPassParameter =
                      new FloatParameter ("convolutionLowPassFreqParam", "Conv Low Pass Cutoff", "Hz",
                                          1250.0f, 20000.0f, 20000.0f));
    lowPassParameter->setSkewForCentre (5000.0f);

    // The slot's controls keep the factory's neutral names.
    slot.ctrl[lowPassControl]->setDefaultValue (lowPassParameter->getValue());
    // The slot controls start at the parameters' normalised defaults. The ramps and filters read
    // their cutoffs from these controls and convert them through the parameters' ranges.
    slot.ctrl[lowPassControl]->setValueNotifyingHost (lowPassParameter->getValue());
    slot.ctrl[highPassControl]->setDefaultValue (highPassParameter->getValue());
    slot.ctrl[highPassControl]->setValueNotifyingHost (highPassParameter->getValue());
    FxUnitHelpers::setDryWet (slot, startMix);
}

ConvolutionAudioProcessor::~ConvolutionAudioProcessor() = default;

juce::File ConvolutionAudioProcessor::getCurrentImpulseFile() const
{
    // Returns a copy under fileLock, because loadImpulseResponse may set the path from another
    // thread.
    const juce::ScopedLock sl (fileLock);
    return currentImpulseFile;
}

void ConvolutionAudioProcessor::loadImpulseResponse (const juce::File& file)
{
    // Only files the plug-in's own folders hold: a stored path cannot reach elsewhere.
    if (file == juce::File() || !file.existsAsFile() || !file.isAChildOf (getPresetsFolder()))
        return;
    {
        // The lock is held only for the compare and for the later set, never during the file read,
        // so getCurrentImpulseFile does not wait on disk I/O.
        const juce::ScopedLock sl (fileLock);
        if (file == currentImpulseFile)
            return;
    }
    // The read runs on the calling thread. A failed read leaves both the current file and the
    // engine as they were.
    auto [impulse, impulseRate] = readImpulse (file);
    if (impulse.getNumChannels() == 0)
        return;
    {
        const juce::ScopedLock sl (fileLock);
        currentImpulseFile = file;
    }

    // The engine takes the buffer and finishes it through the loader queue. Trim and Normalise are
    // on, which is why processBlock applies wetGain. The audio thread picks the result up inside
    // convolution.process.
    convolution.loadImpulseResponse (std::move (impulse), impulseRate, juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::yes,
                                     juce::dsp::Convolution::Normalise::yes);

    // Steps Ctrl 3 so the host sees a parameter change with each new impulse; for example 0.99 +
    // 0.01 reaches 1 and wraps to 0.
    auto* counter = slot.ctrl[changeCounterControl];
    float v = counter->getValue() + controlStep;
    if (v >= 1.0f)
        v = 0.0f;
    counter->setValueNotifyingHost (v);
    // Tells the ChangeBroadcaster listeners asynchronously, on the message thread.
    sendChangeMessage();
}

void ConvolutionAudioProcessor::saveCustomStateToXml (juce::XmlElement& element)
{
    const auto file = getCurrentImpulseFile();
    // Stored relative to the presets root with forward slashes, so the path reads the same on
    // every platform. When no file is chosen, an empty string is stored.
    element.setAttribute (stateAttribute,
                          file == juce::File()
                              ? juce::String()
                              : file.getRelativePathFrom (getPresetsFolder()).replaceCharacter ('\\', '/'));
}

void ConvolutionAudioProcessor::loadCustomStateFromXml (const juce::XmlElement& element)
{
    const auto stored = element.getStringAttribute (stateAttribute);
    // An empty or absent attribute keeps what plays. loadImpulseResponse checks again that the
    // resolved file lies inside the presets root.
    if (stored.isNotEmpty())
        loadImpulseResponse (FileNameMatching::pathIgnoringCase (getPresetsFolder(), stored));
}

void ConvolutionAudioProcessor::sizeWorkBuffers (int numSamples)
{
    // With avoidReallocating set, a smaller size keeps the memory already held. Growing still
    // allocates, which happens on the audio thread when processBlock meets a longer block.
    wetBuffer.setSize (2, numSamples, false, false, true);
    gainBuffer.setSize (1, numSamples, false, false, true);
}

void ConvolutionAudioProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    // Kept at 1 or more so the piece loop in processBlock always advances; its starting value of 0
    // is how processBlock sees an unprepared unit.
    preparedBlockSize = juce::jmax (1, maximumBlockSize);
    sizeWorkBuffers (preparedBlockSize);
    wetBuffer.clear();
    gainBuffer.clear();

    // The engine is prepared for two channels and the prepared block size, so processBlock never
    // feeds it a longer piece.
    convolution.prepare ({newSampleRate, (juce::uint32) preparedBlockSize, 2});
    convolution.reset();
    for (auto* filters : {&lowPassFilters, &highPassFilters})
        for (auto& f : *filters)
            f.reset();

    // For example, 0.1 s at 48 kHz gives a cutoff ramp of 4800 samples.
    const int rampLength = juce::roundToInt (filterRampSeconds * newSampleRate);
    lowPassRamp.setTarget (FxUnitHelpers::controlValue (*slot.ctrl[lowPassControl]), rampLength);
    highPassRamp.setTarget (FxUnitHelpers::controlValue (*slot.ctrl[highPassControl]), rampLength);
    // Forced, so the coefficients are designed for the new sample rate even when the control value
    // equals the last one.
    updateLowPass (true, FxUnitHelpers::controlValue (*slot.ctrl[lowPassControl]));
    updateHighPass (true, FxUnitHelpers::controlValue (*slot.ctrl[highPassControl]));
}

void ConvolutionAudioProcessor::reset()
{
    convolution.reset();
    for (auto* filters : {&lowPassFilters, &highPassFilters})
        for (auto& f : *filters)
            f.reset();
}

void ConvolutionAudioProcessor::updateLowPass (bool force, float normalisedValue) noexcept
{
    // Skips the design when the value has not changed, so a steady control costs one compare per
    // sample or block. lastLowPassValue starts at 0, which is why prepareToPlay forces the first
    // design.
    if (!force && normalisedValue == lastLowPassValue)
        return;
    lastLowPassValue = normalisedValue;
    // Both channels get the same coefficients, while each Biquad keeps its own state.
    const auto c = Biquad::lowPass (lowPassParameter->convertFrom0to1 (normalisedValue), sampleRate);
    for (auto& f : lowPassFilters)
        f.setCoefficients (c);
}

void ConvolutionAudioProcessor::updateHighPass (bool force, float normalisedValue) noexcept
{
    if (!force && normalisedValue == lastHighPassValue)
        return;
    lastHighPassValue = normalisedValue;
    const auto c = Biquad::highPass (highPassParameter->convertFrom0to1 (normalisedValue), sampleRate);
    for (auto& f : highPassFilters)
        f.setCoefficients (c);
}

// Takes one of two paths. With no modulation and a settled ramp, there is one coefficient check
// and a block pass per channel. Otherwise the ramped, modulated value is followed sample by
// sample, redesigning whenever it changes.
void ConvolutionAudioProcessor::filterWet (int control, ParameterSmoother& ramp, bool lowPass, int n) noexcept
{
    auto& filters = lowPass ? lowPassFilters : highPassFilters;
    auto update = [this, lowPass] (float v) {
        lowPass ? updateLowPass (false, v) : updateHighPass (false, v);
    };

    // The control is read once per block as the ramp's target.
    ramp.setTarget (FxUnitHelpers::controlValue (*slot.ctrl[(size_t) control]));
    const float* modulation = FxUnitHelpers::modulationBlock (*slot.ctrl[(size_t) control], n);
    float* left = wetBuffer.getWritePointer (0);
    float* right = wetBuffer.getWritePointer (1);
    if (modulation == nullptr && !ramp.isRamping())
    {
        update (ramp.target);
        filters[0].processBlock (left, n);
        filters[1].processBlock (right, n);
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        float v = ramp.next();
        if (modulation != nullptr)
            v = FxUnitHelpers::clampSafe (v + modulation[i], 0.0f, 1.0f);
        update (v);
        left[i] = filters[0].processSample (left[i]);
        right[i] = filters[1].processSample (right[i]);
    }
    // processSample does not snap its state, so the per-sample path snaps once at the end, as
    // processBlock does.
    filters[0].snapToZero();
    filters[1].snapToZero();
}

void ConvolutionAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();
    // Empty blocks, buffers with fewer than two channels and an unprepared unit are left
    // untouched: no gain, no wet and no blend.
    if (n < 1 || buffer.getNumChannels() < 2 || preparedBlockSize < 1)
        return;
    if (n > wetBuffer.getNumSamples())
        sizeWorkBuffers (n); // a block longer than prepared

    float* gains = gainBuffer.getWritePointer (0);
    // gains is scratch space for the gain helpers; blendDryWet and the output gain reuse it.
    FxUnitHelpers::applyGain (*slot.inputGain, inputGainRamp, buffer, gains, n);
    // The make-up gain belongs to a convolved signal. Until an impulse plays (none chosen yet, or
    // the chosen file held nothing) the convolution is a single unit sample: the wet path is
    // silent then, rather than the input made up. It still runs, to pick up an impulse arriving.
    if (convolution.getCurrentIRSize() > 1)
        for (int c = 0; c < 2; ++c)
            wetBuffer.copyFrom (c, 0, buffer, c, 0, n);
    else
        wetBuffer.clear (0, n);

    // The convolution takes at most the prepared block: a longer block goes through in pieces.
    for (int start = 0; start < n; start += preparedBlockSize)
    {
        // Each piece views wetBuffer from start, for up to preparedBlockSize samples; for example,
        // n = 1000 with 256 prepared gives pieces of 256, 256, 256 and 232.
        juce::dsp::AudioBlock<float> piece (wetBuffer.getArrayOfWritePointers(), 2, (size_t) start,
                                            (size_t) juce::jmin (preparedBlockSize, n - start));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (piece));
    }
    // The make-up gain applies to every wet sample; when the wet path was cleared, it stays zero.
    for (int c = 0; c < 2; ++c)
        VectorOps::scale (wetBuffer.getWritePointer (c), wetGain, n);

    // The low-pass and then the high-pass run in series, on the wet signal only.
    filterWet (lowPassControl, lowPassRamp, true, n);
    filterWet (highPassControl, highPassRamp, false, n);

    // Mixes the filtered wet into buffer according to the slot's dry/wet control.
    FxUnitHelpers::blendDryWet (*slot.dryWet, dryWetRamp, buffer, wetBuffer, gains, n);

    FxUnitHelpers::applyGain (*slot.outputGain, outputGainRamp, buffer, gains, n);
}
