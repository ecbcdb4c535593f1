// RyxSynth's oscillator file operations and its part of the plug-in state. Message thread, or
// the thread that restores a state; never with the synthesiser lock held.
#include "synth/RyxOscFiles.h"
#include "synth/RyxSynth.h"

namespace
{
constexpr const char* mainFilesAttribute = "mainOscsFiles";
constexpr const char* samplerFilesAttribute = "samplerOscsFiles";
constexpr const char* subFilesAttribute = "subOscsFiles";
constexpr const char* listSeparator = ";";

/** The attribute that holds, whole, entry i of a list whose entry holds the separator. */
juce::String wholeEntryAttribute (const char* listAttribute, int i)
{
    // Builds the attribute name from the list name and the index; for example, ("mainOscsFiles",
    // 2) gives "mainOscsFilesEntry2", which readOscFileLists looks up again under the same name.
    return juce::String (listAttribute) + "Entry" + juce::String (i);
}

/** The paths joined with ";", as states have always stored them. A path that holds a ";" itself
    would split in two on reading and move every later entry: its place in the list stays empty
    and the path goes whole into an attribute of its own. */
template <typename Array>
void writeStoredPaths (juce::XmlElement& values, const char* listAttribute, const Array& paths)
{
    juce::StringArray stored;
    for (const auto& p : paths)
    {
        const auto path = RyxOscFiles::toStoredPath (p);
        if (path.contains (listSeparator))
        {
            // stored.size() is read before the add, so it equals the path's position in the list.
            // For example, stored paths {"a", "b;c", "d"} give the list "a;;d" and
            // mainOscsFilesEntry1 = "b;c".
            values.setAttribute (wholeEntryAttribute (listAttribute, stored.size()), path);
            stored.add ({});
        }
        else
        {
            stored.add (path);
        }
    }
    values.setAttribute (listAttribute, stored.joinIntoString (listSeparator));
}
} // namespace

// Pairs the two channel lists by index, so source must list at least as many parameters as
// destination, in the same order. The destination's filterBypass keeps its value, as it does in
// initMainOscillator.
void copyOscMixerParameters (const OscMixerParameters& destination, const OscMixerParameters& source)
{
    const auto to = destination.channel();
    const auto from = source.channel();
    for (size_t i = 0; i < to.size(); ++i)
        if (to[i] != destination.filterBypass)
            to[i]->setValue (from[i]->getValue());
}

void RyxSynth::tellFileChanged (int slot, const juce::String& path, bool tellListeners)
{
    // onOscFileChanged runs even when tellListeners is false, so the sub-oscillator loads still
    // reach it.
    if (tellListeners)
        for (int i = listeners.size(); --i >= 0;)
            if (auto* l = listeners[i])
                l->oscFileChanged (slot, path);
    if (onOscFileChanged)
        onOscFileChanged();
}

// Puts table into request and hands back what it held. The previous table keeps this synth as a
// listener while any other main, sub or sampler request still points to it. For example, if slots
// 0 and 2 both asked for T and slot 0 switches to U, T still delivers to slot 2. The pointers are
// compared as void* because the sampler and wavetable requests hold different table types.
template <typename TableType>
juce::ReferenceCountedObjectPtr<TableType> RyxSynth::exchangeRequest (
    juce::ReferenceCountedObjectPtr<TableType>& request, TableType* table)
{
    juce::ReferenceCountedObjectPtr<TableType> previous;
    bool stillRequested = false;
    {
        const juce::ScopedLock sl (requestLock);
        previous = request;
        request = table;
        // Another slot that asked for the same file still waits for it.
        for (auto* requests : {&mainTables, &subTables})
            for (auto& r : *requests)
                stillRequested = stillRequested || (r.get() == (void*) previous.get());
        for (auto& r : samplerTables)
            stillRequested = stillRequested || (r.get() == (void*) previous.get());
    }
    // Removing the listener happens after requestLock is released.
    if (previous != nullptr && !stillRequested)
        previous->removeListener (this);
    return previous;
}

//==================================================================================================
template <typename TableType, typename MakeTable, typename DeliverNone>
void RyxSynth::setOscFile (juce::String& entry, juce::ReferenceCountedObjectPtr<TableType>& request,
                           const juce::String& path, int slot, bool tellListeners, MakeTable&& makeTable,
                           DeliverNone&& deliverNone)
{
    // filesLock is held through the listener callbacks. A callback on this thread that calls
    // oscFile takes the same lock again. Asking for the path a slot already holds does nothing, so
    // there is no second delivery or notification.
    const juce::ScopedLock sl (filesLock);
    if (path == entry)
        return;

    juce::ReferenceCountedObjectPtr<TableType> table;
    // A path that is not loadable still becomes the slot's entry and is reported to listeners. Its
    // request is cleared and deliverNone runs.
    if (RyxOscFiles::isLoadableFile (path))
        table = makeTable();

    // The entry is set and listeners are told before the request changes, so a listener that reads
    // oscFile already sees the new path.
    entry = path;
    tellFileChanged (slot, path, tellListeners);
    exchangeRequest (request, table.get());
    // Without a table the oscillator stops playing its old one at once.
    if (table == nullptr)
        deliverNone();
    else
        listenUntilLoaded (table.get());
}

void RyxSynth::listenUntilLoaded (RyxWavetable* table)
{
    table->addListenerWhenLoaded (this); // delivered at once when it is ready within 1 s
}

void RyxSynth::listenUntilLoaded (RyxSamplerTable* sample)
{
    // A sample that finished loading before the registration is delivered here; one that is
    // still loading is delivered by its thread (a sample may arrive twice, which changes nothing).
    sample->addListener (this);
    if (!sample->isLoading())
        sampleLoaded (sample);
}

void RyxSynth::loadWavetable (int n, const juce::String& path)
{
    if (!juce::isPositiveAndBelow (n, numOscillators))
        return;

    // The entry stores the path with the HD variant for the current hdMode applied.
    // reloadWavetablesForHdMode strips it again before reloading.
    const auto resolved = RyxOscFiles::withHdVariant (RyxOscFiles::resolveStoredPath (path), hdMode);
    setOscFile (
        mainOscsFiles[(size_t) n], mainTables[(size_t) n], resolved, n, true,
        [&] { return sharedWavetables->getWavetable (resolved, RyxOscFiles::isWavetable3D (resolved)); },
        [&] { deliverMainTable (n, nullptr); });
}

void RyxSynth::loadSubOscWave (int n, const juce::String& path)
{
    if (!juce::isPositiveAndBelow (n, numOscillators))
        return;

    const auto resolved = RyxOscFiles::resolveStoredPath (path);
    // Sub-oscillator loads pass false for tellListeners and use the same slot numbers as the main
    // oscillators.
    setOscFile (
        subOscsFiles[(size_t) n], subTables[(size_t) n], resolved, n, false,
        [&] { return sharedWavetables->getWavetable (resolved, false); },
        [&] { deliverSubTable (n, nullptr); });
}

void RyxSynth::loadSamplerSample (int n, const juce::String& path)
{
    if (!juce::isPositiveAndBelow (n, numOscillators))
        return;

    const auto resolved = RyxOscFiles::resolveStoredPath (path);
    // Sampler slots come after the main ones. With 4 oscillators, sampler 1 is slot 5, matching
    // oscFile and copyOscFileToUserFolder.
    setOscFile (
        samplerOscsFiles[(size_t) n], samplerTables[(size_t) n], resolved, n + numOscillators, true,
        [&] { return sharedWavetables->getSamplerTable (resolved); }, [&] { deliverSample (n, nullptr); });
}

void RyxSynth::reloadWavetablesForHdMode()
{
    // Holding filesLock across the loop keeps other threads from changing the entries between
    // reads; loadWavetable takes the same lock again on this thread. A slot whose path comes out
    // the same under the new hdMode is skipped by setOscFile.
    const juce::ScopedLock sl (filesLock);
    for (int n = 0; n < numOscillators; ++n)
        loadWavetable (n, RyxOscFiles::withoutHdVariant (mainOscsFiles[(size_t) n]));
}

void RyxSynth::initMainOscillator (int n)
{
    if (!juce::isPositiveAndBelow (n, numOscillators))
        return;

    loadWavetable (n, RyxOscFiles::getDefaultWavetable().getFullPathName());

    const auto& record = parameters.oscillators[(size_t) n];
    // Resets every channel and own parameter except filterBypass to its default. The value is set
    // directly and also sent to the host.
    auto reset = [&] (PluginParameter* p) {
        if (p == record.filterBypass)
            return;
        p->setValue (p->getDefaultValue());
        p->setValueNotifyingHost (p->getDefaultValue());
    };
    for (auto* p : record.channel())
        reset (p);
    for (auto* p : record.own())
        reset (p);
}

void RyxSynth::copyOscillator (int from, int to, bool sampler)
{
    if (!juce::isPositiveAndBelow (from, numOscillators) || !juce::isPositiveAndBelow (to, numOscillators))
        return;

    // Generic, so it serves both sampler and oscillator records. Their own() lists are paired by
    // index like the channel lists.
    auto copyOwn = [] (const auto& destination, const auto& source) {
        copyOscMixerParameters (destination, source);
        const auto targets = destination.own();
        const auto values = source.own();
        for (size_t i = 0; i < targets.size(); ++i)
            targets[i]->setValue (values[i]->getValue());
    };

    if (sampler)
    {
        copyOwn (parameters.samplers[(size_t) to], parameters.samplers[(size_t) from]);
        // Only the sample is copied here. A sampler has no sub-oscillator file to carry over.
        loadSamplerSample (to, oscFile (from + numOscillators));
        return;
    }

    copyOwn (parameters.oscillators[(size_t) to], parameters.oscillators[(size_t) from]);
    // The lock keeps both of from's entries as one pair while they are read. When from equals to,
    // both loads find the path unchanged and do nothing.
    const juce::ScopedLock sl (filesLock);
    loadWavetable (to, mainOscsFiles[(size_t) from]);
    loadSubOscWave (to, subOscsFiles[(size_t) from]);
}

UserFileWriter::Result RyxSynth::copyOscFileToUserFolder (int slot)
{
    UserFileWriter::Result result;
    // An out-of-range slot returns with this failure. Otherwise copyToUserFolder fills in the
    // result.
    result.failure = UserFileWriter::Failure::sourceUnreadable;
    if (!juce::isPositiveAndBelow (slot, numSlots))
        return result;

    const bool sampler = slot >= numOscillators;
    const auto source = oscFile (slot);
    const auto copy = RyxOscFiles::copyToUserFolder (source, sampler, &result);
    // An empty File means the copy failed, and result already carries the reason. On success the
    // slot is pointed at the copy, which notifies listeners like any other load.
    if (copy == juce::File())
        return result;

    if (sampler)
        loadSamplerSample (slot - numOscillators, copy.getFullPathName());
    else
        loadWavetable (slot, copy.getFullPathName());
    return result;
}

//==================================================================================================
juce::String RyxSynth::oscFile (int slot) const
{
    const juce::ScopedLock sl (filesLock);
    // Slots 0 to numOscillators−1 are main oscillators and the next numOscillators are samplers.
    // Any other slot gives an empty string, and sub-oscillator files are not reachable by slot.
    if (juce::isPositiveAndBelow (slot, numOscillators))
        return mainOscsFiles[(size_t) slot];
    if (juce::isPositiveAndBelow (slot - numOscillators, numOscillators))
        return samplerOscsFiles[(size_t) (slot - numOscillators)];
    return {};
}

void RyxSynth::writeOscFileLists (juce::XmlElement& values) const
{
    // All three lists are written under one lock, so they describe the same moment.
    const juce::ScopedLock sl (filesLock);
    writeStoredPaths (values, mainFilesAttribute, mainOscsFiles);
    writeStoredPaths (values, samplerFilesAttribute, samplerOscsFiles);
    writeStoredPaths (values, subFilesAttribute, subOscsFiles);
}

void RyxSynth::readOscFileLists (const juce::XmlElement& values)
{
    // Oscillators beyond the stored entries keep their files; an absent list stores none.
    auto read = [&] (const char* attribute, void (RyxSynth::*load) (int, const juce::String&)) {
        // No quote characters are given, so quotes in a path are kept as ordinary text.
        auto entries =
            juce::StringArray::fromTokens (values.getStringAttribute (attribute), listSeparator, "");
        // An entry that holds a ";" is stored whole beside the list (older states have none).
        for (int i = 0; i < numOscillators; ++i)
        {
            const auto whole = wholeEntryAttribute (attribute, i);
            if (!values.hasAttribute (whole))
                continue;
            // Pads the list with empty entries so that index i exists, for example when only the
            // last path held a ";". Reading "a;;d" with Entry1 = "b;c" gives {"a", "b;c", "d"}.
            while (entries.size() <= i)
                entries.add ({});
            entries.set (i, values.getStringAttribute (whole));
        }
        // Entries past numOscillators are ignored.
        for (int i = 0; i < juce::jmin (entries.size(), numOscillators); ++i)
            (this->*load) (i, entries[i]);
    };
    // Loads run main, then sampler, then sub. Each load goes through setOscFile, so listeners hear
    // of each changed slot.
    read (mainFilesAttribute, &RyxSynth::loadWavetable);
    read (samplerFilesAttribute, &RyxSynth::loadSamplerSample);
    read (subFilesAttribute, &RyxSynth::loadSubOscWave);
}
