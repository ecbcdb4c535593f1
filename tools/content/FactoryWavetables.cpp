/*
 * Computes the factory wavetables and sub waves from additive spectra and writes them as audio
 * files. Each table is a run of frames; frame f is rendered from a spectrum function evaluated at
 * position f / (numFrames - 1), running from 0 to 1. writeTable renders and writes one file and
 * appends its FactoryFile entry; writeCycle is the one-frame case. The writer groups are chained
 * with && in write(), so the first failed file stops the rest, and entries already appended stay
 * in the array.
 */
#include "FactoryWavetables.h"

#include "AdditiveCycle.h"
#include "ContentAudioFile.h"
#include "synth/RyxOscFiles.h"

#include <cmath>

namespace
{
// Rate stored in every table file; the frame length, not this rate, sets the cycle size.
constexpr double tableSampleRate = 44100.0;
constexpr int cycleLength = 2048;
constexpr int hdCycleLength = 16384;
constexpr int organCycleLength = 16384;
// Frames in each morph table except the harmonic stack, which uses one frame per harmonic.
constexpr int morphFrames = 64;
constexpr int stackFrames = 128;
// Harmonics above this are dropped by every band-limited copy anyway.
constexpr int maxHarmonic = 1102;

using FrameSpectrum = std::function<AdditiveCycle::Spectrum (double position)>;

/** Writes numFrames cycles of frameLength samples, frame f made from spectrumAt (f / (numFrames - 1)). */
bool writeTable (const juce::File& file, FactoryFile::Kind kind, int frameLength, int numFrames,
                 const FrameSpectrum& spectrumAt, juce::Array<FactoryFile>& written)
{
    juce::AudioBuffer<float> audio (1, frameLength * numFrames);
    for (int f = 0; f < numFrames; ++f)
    {
        // Spreads frames over 0 to 1: with 64 frames, frame 32 gets 32 / 63 ≈ 0.508. A single
        // frame gets 0, which avoids dividing by zero.
        const auto position = numFrames > 1 ? f / (double) (numFrames - 1) : 0.0;
        // Frame f fills its own slice starting at f * frameLength in the single channel.
        AdditiveCycle::render (audio.getWritePointer (0, f * frameLength), frameLength, maxHarmonic,
                               spectrumAt (position));
    }

    // Nothing is appended when the write fails, so written lists only files that were written.
    if (!ContentAudioFile::write (file, audio, tableSampleRate))
        return false;

    FactoryFile entry;
    entry.file = file;
    entry.kind = kind;
    entry.numFrames = numFrames;
    entry.frameLength = frameLength;
    written.add (entry);
    return true;
}

bool writeCycle (const juce::File& file, FactoryFile::Kind kind, int length,
                 const AdditiveCycle::Spectrum& shape, juce::Array<FactoryFile>& written)
{
    // The constant lambda returns the same spectrum for the one frame at position 0.
    return writeTable (
        file, kind, length, 1, [shape] (double) { return shape; }, written);
}

struct NamedShape
{
    const char* fileName;
    AdditiveCycle::Spectrum spectrum;
};

bool writeAnalog (const juce::File& folder, juce::Array<FactoryFile>& written)
{
    const NamedShape shapes[] = {
        {RyxOscFiles::defaultWavetableName, AdditiveCycle::saw()},
        {"Square.wav", AdditiveCycle::square()},
        {"Triangle.wav", AdditiveCycle::triangle()},
        {"Sine.wav", AdditiveCycle::sine()},
        {"Pulse 25.wav", AdditiveCycle::pulse (0.25)},
        {"Pulse 12.wav", AdditiveCycle::pulse (0.125)},
    };

    // Each shape is written twice, as a 2048-sample cycle and as a 16384-sample one in the HD
    // subfolder, giving twelve files.
    for (const auto& shape : shapes)
        if (!writeCycle (folder.getChildFile (shape.fileName), FactoryFile::Kind::wavetable, cycleLength,
                         shape.spectrum, written) ||
            !writeCycle (folder.getChildFile (RyxOscFiles::hdFolderName).getChildFile (shape.fileName),
                         FactoryFile::Kind::wavetable, hdCycleLength, shape.spectrum, written))
            return false;
    return true;
}

bool writeMorphs (const juce::File& folder, juce::Array<FactoryFile>& written)
{
    using Partial = AdditiveCycle::Partial;
    const auto kind = FactoryFile::Kind::wavetable;

    // The even harmonics fade out: a saw turns into a square.
    const FrameSpectrum sawToSquare = [] (double t) {
        // Odd harmonics keep 1/h while the even ones scale by 1 - t: at t = 0.5, harmonic 2 is
        // 0.25 instead of 0.5.
        return [t] (int h) { return Partial{(h % 2 == 1 ? 1.0 : 1.0 - t) / h, 0.0}; };
    };

    // Pulse width narrows from a square to a thin pulse.
    const FrameSpectrum pulseWidth = [] (double t) { return AdditiveCycle::pulse (0.5 - 0.45 * t); };

    // One more harmonic per frame, each a little softer than the one below.
    const FrameSpectrum stack = [] (double t) {
        // With 128 frames t = f / 127, so the count is f + 1: frame 0 holds only the fundamental
        // and the last frame holds 128 harmonics.
        const auto count = 1 + juce::roundToInt (t * (stackFrames - 1));
        // Harmonic 2 gets 2^-0.7 ≈ 0.62 and harmonic 10 gets about 0.2.
        return [count] (int h) { return Partial{h <= count ? std::pow (h, -0.7) : 0.0, 0.0}; };
    };

    // A resonance moving up through the harmonics of a soft saw, on a logarithmic path.
    const FrameSpectrum formant = [] (double t) {
        // The centre moves from harmonic 2 at t = 0 to harmonic 48 at t = 1, multiplying by 24
        // over the sweep.
        const auto centre = 2.0 * std::pow (24.0, t);
        return [centre] (int h) {
            // The peak widens as it rises: about 2 harmonics wide at centre 2 and 13.5 at centre
            // 48.
            const auto distance = (h - centre) / (1.5 + 0.25 * centre);
            // The 0.1 floor keeps every harmonic present away from the peak, and dividing by
            // sqrt(h) softens the top.
            return Partial{(0.1 + std::exp (-0.5 * distance * distance)) / std::sqrt ((double) h), 0.0};
        };
    };

    // Written in this order; a failure stops the tables after it.
    return writeTable (folder.getChildFile ("Saw To Square.wav"), kind, cycleLength, morphFrames, sawToSquare,
                       written) &&
           writeTable (folder.getChildFile ("Pulse Width.wav"), kind, cycleLength, morphFrames, pulseWidth,
                       written) &&
           writeTable (folder.getChildFile ("Harmonic Stack.wav"), kind, cycleLength, stackFrames, stack,
                       written) &&
           writeTable (folder.getChildFile ("Formant Sweep.wav"), kind, cycleLength, morphFrames, formant,
                       written);
}

/** The folders the tables browser shows in its first columns, a few tables each; the digital
    cycles have high-resolution variants. */
bool writeBrowserFolders (const juce::File& mainOsc, juce::Array<FactoryFile>& written)
{
    using Partial = AdditiveCycle::Partial;
    const auto kind = FactoryFile::Kind::wavetable;
    constexpr int sweepFrames = 16;

    // The harmonics of a saw fade in over a sine: a table that brightens.
    const FrameSpectrum sineToSaw = [] (double t) {
        // t = 0 is a pure sine and t = 1 a full saw; harmonic 3 is 0.5 / 3 halfway through.
        return [t] (int h) { return Partial{h == 1 ? 1.0 : t / h, 0.0}; };
    };
    const NamedShape legacy[] = {
        {"Hollow.wav",
         [] (int h) {
             // Odd harmonics only: harmonic 1 is 1.3 and harmonic 3 is 1/9 + 0.1 ≈ 0.21.
             return Partial{h % 2 == 1 ? 1.0 / (h * h) + 0.3 / h : 0.0, 0.0};
         }},
        {"Reed.wav",
         [] (int h) {
             // Harmonics 1 to 11 at 1/sqrt(h); nothing above.
             return Partial{h < 12 ? 1.0 / std::sqrt ((double) h) : 0.0, 0.0};
         }},
    };
    const NamedShape digital[] = {
        {"Stairs.wav",
         [] (int h) {
             // Harmonics 1, 5, 9 and so on keep 1/h, and all the others get half of that.
             return Partial{h % 4 == 1 ? 1.0 / h : 0.5 / h, 0.0};
         }},
        {"Glass.wav",
         [] (int h) {
             // Only harmonics 1, 7 and 13 sound, at 1/cbrt(h): 1, about 0.52 and about 0.43.
             return Partial{h == 1 || h == 7 || h == 13 ? 1.0 / std::cbrt ((double) h) : 0.0, 0.0};
         }},
    };

    if (!writeTable (mainOsc.getChildFile ("3D Wavetables/Sine To Saw.wav"), kind, cycleLength, sweepFrames,
                     sineToSaw, written))
        return false;
    // The legacy shapes get only the 2048-sample version; the digital ones below also get an HD
    // copy.
    for (const auto& shape : legacy)
        if (!writeCycle (mainOsc.getChildFile ("RYX Legacy").getChildFile (shape.fileName), kind, cycleLength,
                         shape.spectrum, written))
            return false;
    const auto digitalFolder = mainOsc.getChildFile ("Digital");
    for (const auto& shape : digital)
        if (!writeCycle (digitalFolder.getChildFile (shape.fileName), kind, cycleLength, shape.spectrum,
                         written) ||
            !writeCycle (digitalFolder.getChildFile (RyxOscFiles::hdFolderName).getChildFile (shape.fileName),
                         kind, hdCycleLength, shape.spectrum, written))
            return false;
    return true;
}

bool writeOrgan (const juce::File& folder, juce::Array<FactoryFile>& written)
{
    // Drawbar registrations; the frame's fundamental is the 16' bar, so the nine bars sound
    // harmonics 1, 2, 3, 4, 6, 8, 10, 12 and 16.
    static constexpr int barHarmonics[] = {1, 2, 3, 4, 6, 8, 10, 12, 16};
    // One digit per bar, 0 to 8, in the order of barHarmonics; each registration becomes one
    // frame.
    static const char* registrations[] = {"888000000", "808808008", "868000446", "888888888"};
    constexpr int numRegistrations = (int) std::size (registrations);

    const FrameSpectrum drawbars = [] (double t) {
        // With four frames t = f / 3, so rounding t * 3 picks registration f exactly.
        const juce::String bars (registrations[juce::roundToInt (t * (numRegistrations - 1))]);
        return [bars] (int h) {
            for (int bar = 0; bar < (int) std::size (barHarmonics); ++bar)
                if (barHarmonics[bar] == h)
                    return AdditiveCycle::Partial{(bars[bar] - '0') / 8.0, 0.0};
            // Any harmonic that is not a drawbar gets a default-constructed Partial.
            return AdditiveCycle::Partial{};
        };
    };

    return writeTable (folder.getChildFile ("Drawbars.wav"), FactoryFile::Kind::wavetable, organCycleLength,
                       numRegistrations, drawbars, written);
}

bool writeSubs (const juce::File& folder, juce::Array<FactoryFile>& written)
{
    // Paired with the sub wave names by index, so this order must match getSubWaveNames.
    const AdditiveCycle::Spectrum shapes[] = {AdditiveCycle::square(), AdditiveCycle::triangle(),
                                              AdditiveCycle::sine()};
    const auto& names = RyxOscFiles::getSubWaveNames();
    jassert (names.size() == (int) std::size (shapes));

    for (int i = 0; i < names.size(); ++i)
        if (!writeCycle (folder.getChildFile (names[i]), FactoryFile::Kind::subWave, cycleLength, shapes[i],
                         written))
            return false;
    return true;
}
} // namespace

bool FactoryWavetables::write (juce::Array<FactoryFile>& written)
{
    // The factory folder sits under the waves folder; the other groups go under its "Main Osc"
    // subfolder.
    const auto factory = RyxOscFiles::getFactoryWavesFolder().getChildFile (RyxOscFiles::factoryFolderName);
    const auto mainOsc = factory.getChildFile (RyxOscFiles::mainOscFolderName);

    // The analog folder holds the default table.
    return writeAnalog (RyxOscFiles::getDefaultWavetable().getParentDirectory(), written) &&
           writeMorphs (mainOsc.getChildFile ("3D Morph"), written) &&
           writeOrgan (mainOsc.getChildFile ("Organ"), written) && writeBrowserFolders (mainOsc, written) &&
           writeSubs (factory.getChildFile (RyxOscFiles::subsFolderName), written);
}
