#pragma once

#include "synth/RyxSamplerTable.h"
#include "synth/RyxWavetable.h"

#include <juce_events/juce_events.h>

/** The process's one cache of loaded wavetables and samples. A file named by several
    oscillators, voices or plug-in instances is read and built once and shared by reference;
    every 50 ms the timer drops the tables that nothing outside the cache holds any more.

    Lookups run on the message thread or on the thread that restores a plug-in state; the purge
    runs on the message thread. Each kind of table has its own recursive lock, held for a whole
    lookup (so a new table's first user has its reference before the purge can see it) and a
    whole purge. Reach the instance through SharedWavetables::User. */
class SharedWavetables : public juce::Timer
{
public:
    /** One user of the process-wide cache: the first creates it, the last destroys it (with every
        table still in it). The synthesiser keeps one for its lifetime. */
    using User = juce::SharedResourcePointer<SharedWavetables>;

    static constexpr int purgeIntervalMs = 50;

    SharedWavetables();
    ~SharedWavetables() override;

    /** The cached table for path, or a new one whose loading has started. The first table made
        for a path serves every later request for it, whatever is3D says. */
    RyxWavetable::Ptr getWavetable (const juce::String& path, bool is3D);

    /** The cached sample whose load of path has completed, or a new one whose loading has
        started (a sample still loading or that failed is not reused). */
    RyxSamplerTable::Ptr getSamplerTable (const juce::String& path);

    /** Drops every table that only the cache holds. */
    void timerCallback() override;

    int getNumWavetables() const { return wavetables.size(); }
    int getNumSamples() const { return samples.size(); }

private:
    juce::ReferenceCountedArray<RyxWavetable, juce::CriticalSection> wavetables;
    juce::ReferenceCountedArray<RyxSamplerTable, juce::CriticalSection> samples;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedWavetables)
};
