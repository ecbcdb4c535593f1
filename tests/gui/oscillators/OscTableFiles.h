#pragma once

#include "plugin/RyxAudioProcessor.h"
#include "support/MessageLoop.h"
#include "synth/RyxOscFiles.h"
#include "synth/RyxWavetableOscData.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

/** Small wave files made for a test in its temporary data root, and loading them into the
    synthesiser's oscillators as the editor does. */
namespace OscTableFiles
{
/** A bound for waits on the loading thread: generous, as the machine may be busy; a wait that
    ends sooner costs nothing. */
constexpr int loadBoundMs = 60000;

/** Records the synthesiser's word, on its loading thread, that an oscillator holds a file's table. */
class TableArrival : private RyxWavetableOscData::Listener
{
public:
    TableArrival (RyxWavetableOscData& d, const juce::File& f) : data (d), path (f.getFullPathName())
    {
        data.addListener (this);
    }
    ~TableArrival() override { data.removeListener (this); }

    /** Runs the message loop until the table has arrived; false when it did not within the bound. */
    bool wait() const
    {
        return runMessageLoopUntil ([this] { return arrived.load(); }, loadBoundMs);
    }

private:
    void wavetableChanged (RyxWavetableOscData*, RyxWavetable* table) override
    {
        if (table != nullptr && table->getLoadedPath() == path)
            arrived = true;
    }
    void subWaveChanged (RyxWavetableOscData*, RyxWavetable*) override {}

    RyxWavetableOscData& data;
    const juce::String path;
    std::atomic<bool> arrived{false};
};

/** Writes numSamples mono samples of value (i) as a 16-bit WAV file, creating its folder. */
inline bool write (const juce::File& file, int numSamples, const std::function<float (int)>& value)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::AudioBuffer<float> samples (1, numSamples);
    for (int i = 0; i < numSamples; ++i)
        samples.setSample (0, i, value (i));
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), 48000.0, 1, 16, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (samples, 0, numSamples);
}

/** A single-cycle saw of 2048 samples from -1 up to nearly +1. */
inline juce::File saw (const juce::String& relativePath)
{
    const auto file = RyxOscFiles::getFactoryWavesFolder().getChildFile (relativePath);
    write (file, 2048, [] (int i) { return -1.0f + 2.0f * (float) i / 2048.0f; });
    return file;
}

/** Loads file into main oscillator slot and waits until the oscillator holds it. */
inline bool loadWavetable (RyxAudioProcessor& processor, int slot, const juce::File& file)
{
    processor.synth.loadWavetable (slot, file.getFullPathName());
    auto& data = processor.synth.wavetableOscData[(size_t) slot];
    return runMessageLoopUntil (
        [&] {
            const auto table = data.getMainTable();
            return table != nullptr && table->getLoadedPath() == file.getFullPathName();
        },
        loadBoundMs);
}
/** Loads file into sampler oscillator index 0-2 and waits until the oscillator holds it. */
inline bool loadSample (RyxAudioProcessor& processor, int index, const juce::File& file)
{
    processor.synth.loadSamplerSample (index, file.getFullPathName());
    auto& data = processor.synth.samplerOscData[(size_t) index];
    return runMessageLoopUntil (
        [&] {
            const auto sample = data.getSample();
            return sample != nullptr && sample->getPath() == file.getFullPathName() && !sample->isLoading();
        },
        loadBoundMs);
}

/** A mouse event at x, y on target. */
inline juce::MouseEvent mouseAt (juce::Component& target, float x, float y)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {x, y}, {}, 1.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &target, &target, now, {x, y}, now, 1, false);
}
} // namespace OscTableFiles
