// Loads the bundle as a DAW does and shakes it: blocks render from the moment it is loaded, while
// its first sound loads; then the audio thread renders chords in blocks of random sizes (1 to the
// prepared maximum) while every parameter is automated at random (exactly 0 and 1 among the
// values), and the message thread restores and saves states, switches programs and changes
// parameters at the same time. Fails on an output that is not finite, during the run or in the
// tail after every note ended, and on a block the plug-in's output guard silenced because it was
// not (the bundle reports their count); on a saved state that does not read back, on a first
// sound that does not sound (before the run, and again after it: nothing may leave the plug-in
// silent), on a note that still sounds in the tail's last second (a voice that never ends), and
// on a heap allocation on the audio thread that our code makes or calls for (each kind printed
// once with its backtrace; those of the framework's plug-in wrapper alone, and the loader's
// thread-local blocks, are printed, not failed).
//
//   ryx_stress --plugin "RYX 2.vst3" [--seconds 60] [--seed 1] [--block 2048]

#include "../host/HostedPlugin.h"
#include "AllocationCounter.h"
#include "AudioThreadAllocations.h"

#include <atomic>
#include <cmath>
#include <iostream>
#include <thread>

namespace
{
juce::String argValue (const juce::StringArray& args, const juce::String& name, const juce::String& fallback)
{
    const int i = args.indexOf (name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

float randomValue (juce::Random& random)
{
    const int pick = random.nextInt (4);
    return pick == 0 ? 0.0f : pick == 1 ? 1.0f : random.nextFloat();
}

/** The level of a chord held for a second with the current sound. */
float chordLevel (juce::AudioPluginInstance& plugin, double rate, int block)
{
    juce::MidiBuffer chord;
    for (const int note : {48, 55, 60, 64})
    {
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        chord.addEvent (juce::MidiMessage::noteOff (1, note), (int) rate - 1);
    }
    const auto audio = HostedPlugin::render (plugin, chord, (int) rate, block);
    return audio.getMagnitude (0, audio.getNumSamples());
}

bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (!std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto bundle =
        juce::File::getCurrentWorkingDirectory().getChildFile (argValue (args, "--plugin", {}));
    const double seconds = argValue (args, "--seconds", "60").getDoubleValue();
    const int seed = argValue (args, "--seed", "1").getIntValue();
    const int maxBlock = juce::jlimit (1, 8192, argValue (args, "--block", "2048").getIntValue());
    constexpr double rate = 48000.0;

    juce::String error;
    auto plugin = HostedPlugin::load (bundle, rate, maxBlock, error);
    if (plugin == nullptr)
    {
        std::cerr << "ryx_stress: " << error << std::endl;
        return 1;
    }
    // The plug-in silences a block that is not finite, and counts it: the output alone would
    // show a NaN inside as silence.
    const int silencedBefore = HostedPlugin::nonFiniteBlockCount (bundle);
    if (silencedBefore < 0)
    {
        std::cout << "ryx_stress: the bundle does not report the blocks its output guard silenced"
                  << std::endl;
        return 1;
    }

    // The counter must see the bundle's own allocations: a saved state allocates inside it.
    const std::string bundleObject = ".vst3/Contents/";
    AudioThreadAllocations::start();
    {
        juce::MemoryBlock blob;
        AllocationCounter::Scope counted;
        plugin->getStateInformation (blob);
    }
    if (!AudioThreadAllocations::isReachedFrom (bundleObject))
    {
        std::cout << "ryx_stress: the allocation counter does not see the bundle's allocations" << std::endl;
        return 1;
    }

    // A host plays at once: a chord renders while the first sound and its tables load (on a
    // fresh data folder, also while the settings file is first written).
    AudioThreadAllocations::start();
    std::atomic<bool> ready{false}, firstBlocksBroken{false};
    std::atomic<long> firstBlocks{0};
    std::thread firstLoad ([&] {
        juce::AudioBuffer<float> buffer (2, juce::jmin (256, maxBlock));
        juce::MidiBuffer chord;
        for (const int note : {48, 55, 60, 64})
            chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        while (!ready.load())
        {
            juce::MidiBuffer midi;
            if (firstBlocks.load() == 0)
                midi = chord;
            {
                AllocationCounter::Scope counted;
                plugin->processBlock (buffer, midi);
            }
            if (!allFinite (buffer))
                firstBlocksBroken = true;
            ++firstBlocks;
            juce::Thread::sleep (1);
        }
    });
    HostedPlugin::waitUntilReady (*plugin);
    ready = true;
    firstLoad.join();
    juce::MidiBuffer allOff;
    allOff.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    HostedPlugin::render (*plugin, allOff, (int) rate, maxBlock);
    if (firstBlocksBroken.load())
    {
        std::cout << "ryx_stress: output not finite while the first sound loaded" << std::endl;
        return 1;
    }

    // A level every sound of ours passes with a chord held; a silent path fails the run.
    constexpr float soundingLevel = 0.01f; // -40 dB
    const auto levelBefore = chordLevel (*plugin, rate, maxBlock);
    if (!(levelBefore > soundingLevel))
    {
        std::cout << "ryx_stress: the first sound is silent before the run (level " << levelBefore << ")"
                  << std::endl;
        return 1;
    }

    // States to restore: the first sound's and a few with every parameter at random.
    std::vector<juce::MemoryBlock> states;
    juce::Random setup (seed);
    for (int s = 0; s < 4; ++s)
    {
        juce::MemoryBlock blob;
        plugin->getStateInformation (blob);
        states.push_back (blob);
        for (auto* p : plugin->getParameters())
            if (p != plugin->getBypassParameter() && !p->getName (64).containsIgnoreCase ("bypass"))
                p->setValueNotifyingHost (randomValue (setup));
    }

    std::atomic<bool> stop{false}, broken{false};
    std::atomic<long> blocks{0}, audible{0}, samples{0};
    std::thread audio ([&] {
        juce::Random random (seed + 1);
        juce::AudioBuffer<float> buffer (2, maxBlock);
        // Bypass (the processor's and the wrapper's) would leave nothing to render.
        juce::Array<juce::AudioProcessorParameter*> params;
        for (auto* p : plugin->getParameters())
            if (p != plugin->getBypassParameter() && !p->getName (64).containsIgnoreCase ("bypass"))
                params.add (p);
        int note = 36;
        while (!stop.load())
        {
            const int n =
                random.nextInt (5) == 0 ? (random.nextBool() ? 1 : maxBlock) : 1 + random.nextInt (maxBlock);
            buffer.setSize (2, n, false, false, true);
            juce::MidiBuffer midi;
            if (random.nextInt (8) == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note = 36 + random.nextInt (48), 0.8f),
                               random.nextInt (n));
            if (random.nextInt (8) == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), random.nextInt (n));
            // The audio thread runs far faster than real time: a few changes a block would
            // leave every sound silent long before the next state or program arrives.
            {
                AllocationCounter::Scope counted;
                if (random.nextInt (4) == 0)
                    params.getUnchecked (random.nextInt (params.size()))->setValue (randomValue (random));
                plugin->processBlock (buffer, midi);
            }
            if (!allFinite (buffer))
                broken = true;
            else if (buffer.getMagnitude (0, n) > 0.0f)
                audible += n;
            samples += n;
            ++blocks;
        }
    });

    juce::Random random (seed + 2);
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    int loads = 0, unreadableStates = 0;
    // Storms of host calls alternate with calm seconds on the first sound or a program: the audio
    // thread renders thousands of blocks between two calls, and a sound switched that often never
    // gets its tables loaded, so without the calm most blocks would render silence.
    constexpr double stormMs = 1000.0, calmMs = 1000.0;
    auto calmAt = juce::Time::getMillisecondCounterHiRes() + stormMs;
    while (juce::Time::getMillisecondCounterHiRes() < end && !broken.load())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= calmAt)
        {
            if (random.nextBool())
                plugin->setStateInformation (states[0].getData(), (int) states[0].getSize());
            else
                plugin->setCurrentProgram (
                    random.nextInt (juce::jmax (1, juce::jmin (32, plugin->getNumPrograms()))));
            ++loads;
            juce::Thread::sleep ((int) calmMs);
            calmAt = juce::Time::getMillisecondCounterHiRes() + stormMs;
            continue;
        }
        switch (random.nextInt (4))
        {
            case 0:
            {
                const auto& blob = states[(size_t) random.nextInt ((int) states.size())];
                plugin->setStateInformation (blob.getData(), (int) blob.getSize());
                break;
            }
            case 1:
            {
                // The host saves the project, perhaps while a program is still being applied.
                juce::MemoryBlock blob;
                plugin->getStateInformation (blob);
                if (HostedPlugin::getProcessorState (*plugin) == nullptr)
                    ++unreadableStates;
                break;
            }
            case 2:
                plugin->setCurrentProgram (
                    random.nextInt (juce::jmax (1, juce::jmin (64, plugin->getNumPrograms()))));
                break;
            default:
                for (auto* p : plugin->getParameters())
                    if (random.nextInt (16) == 0 && p != plugin->getBypassParameter() &&
                        !p->getName (64).containsIgnoreCase ("bypass"))
                        p->setValueNotifyingHost (randomValue (random));
                break;
        }
        ++loads;
        juce::Thread::sleep (random.nextInt (30));
    }
    stop = true;
    audio.join();
    const long audioAllocations = AudioThreadAllocations::count();

    // The first sound again: it still sounds, and every note ends.
    plugin->setStateInformation (states[0].getData(), (int) states[0].getSize());
    const auto levelAfter = chordLevel (*plugin, rate, maxBlock);
    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    const auto tail = HostedPlugin::render (*plugin, off, (int) (8 * rate), maxBlock);
    const auto lastSecond = tail.getMagnitude (tail.getNumSamples() - (int) rate, (int) rate);

    std::cout << "ryx_stress: " << firstBlocks.load() << " blocks while the first sound loaded, "
              << blocks.load() << " blocks, " << samples.load() / (long) rate << " s of audio ("
              << audible.load() / (long) rate << " s audible), " << loads << " loads and changes, "
              << audioAllocations << " allocations on the audio thread; chord level before " << levelBefore
              << ", after " << levelAfter;
    if (broken.load())
    {
        std::cout << ", output not finite" << std::endl;
        return 1;
    }
    if (audioAllocations > 0)
    {
        std::cout << std::endl;
        const auto sorted = AudioThreadAllocations::report (bundleObject, std::cout);
        std::cout << "ryx_stress: " << sorted.ours << " allocations on the audio thread in our code, "
                  << sorted.framework << " in the framework's code alone, " << sorted.loader
                  << " thread-local blocks by the loader";
        if (sorted.ours > 0)
        {
            std::cout << std::endl;
            return 1;
        }
    }
    if (unreadableStates > 0)
    {
        std::cout << ", " << unreadableStates << " saved states unreadable" << std::endl;
        return 1;
    }
    if (!allFinite (tail))
    {
        std::cout << ", tail not finite" << std::endl;
        return 1;
    }
    const int silenced = HostedPlugin::nonFiniteBlockCount (bundle) - silencedBefore;
    if (silenced != 0)
    {
        std::cout << ", " << silenced << " blocks not finite inside the plug-in (silenced by its guard)"
                  << std::endl;
        return 1;
    }
    if (!(levelAfter > soundingLevel))
    {
        std::cout << ", the first sound is silent after the run" << std::endl;
        return 1;
    }
    std::cout << ", output finite; level 7 s after the last note " << lastSecond;
    // The first sound's release and effects have long ended by then.
    constexpr float stuckLevel = 1.0e-3f; // -60 dB
    if (lastSecond > stuckLevel)
    {
        std::cout << ": a note still sounds" << std::endl;
        return 1;
    }
    std::cout << std::endl;
    return 0;
}
