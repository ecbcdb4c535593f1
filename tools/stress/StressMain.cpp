// Loads the bundle as a DAW does and shakes it: the audio thread renders chords in blocks of random
// sizes (1 to the prepared maximum) while every parameter is automated at random (exactly 0 and 1
// among the values), and the message thread restores and saves states, switches programs and
// changes parameters at the same time. Fails on an output that is not finite, during the run or in
// the tail after every note ended, on a saved state that does not read back, and on a note that
// still sounds in the tail's last second (a voice that never ends).
//
//   ryx_stress --plugin "RYX 2.vst3" [--seconds 60] [--seed 1] [--block 2048]

#include "../host/HostedPlugin.h"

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
    HostedPlugin::waitUntilReady (*plugin);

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
            for (int k = 0; k < 8; ++k)
                params.getUnchecked (random.nextInt (params.size()))->setValue (randomValue (random));
            plugin->processBlock (buffer, midi);
            if (!allFinite (buffer))
                broken = true;
            else if (buffer.getMagnitude (0, n) > 0.0f)
                ++audible;
            samples += n;
            ++blocks;
        }
    });

    juce::Random random (seed + 2);
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    int loads = 0, unreadableStates = 0;
    while (juce::Time::getMillisecondCounterHiRes() < end && !broken.load())
    {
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

    // Every note ended: the first sound's tail rendered out.
    plugin->setStateInformation (states[0].getData(), (int) states[0].getSize());
    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    const auto tail = HostedPlugin::render (*plugin, off, (int) (8 * rate), maxBlock);
    const auto lastSecond = tail.getMagnitude (tail.getNumSamples() - (int) rate, (int) rate);

    std::cout << "ryx_stress: " << blocks.load() << " blocks (" << audible.load() << " audible, "
              << samples.load() / (long) rate << " s of audio), " << loads << " loads and changes";
    if (broken.load())
    {
        std::cout << ", output not finite" << std::endl;
        return 1;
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
