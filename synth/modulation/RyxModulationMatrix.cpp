/*
 * Turns the rows of a value tree into modulation connections and feeds them to the audio thread.
 * Edits run under editLock: each row's record keeps its resolved source and destination and counts
 * itself on both ends, and publish() copies the active, nonzero-depth records into a flat list of
 * LiveConnections with a signed gain, which the audio side reads through live. For each block,
 * clearDestinations zeroes the modulation buffers of this matrix's own destinations, and
 * applyConnections renders each connected source once and adds source × gain into each
 * destination. A matrix is either global or per voice, and work that involves only global
 * endpoints belongs to the global one.
 */
#include "synth/modulation/RyxModulationMatrix.h"

#include "platform/VectorOps.h"
#include "synth/modulation/MatrixDepth.h"

namespace
{
using IDs = MatrixTree::IDs;

void addConnectionCount (RyxModulationSource* s, RyxModulationDestination* d, int delta)
{
    // The counts are only read to decide whether a source renders and whether a buffer is cleared,
    // so no ordering with other memory is asked of them.
    s->numConnections.fetch_add (delta, std::memory_order_relaxed);
    d->numConnections.fetch_add (delta, std::memory_order_relaxed);
}

/** The first endpoint bearing a name; an empty name names none. */
template <typename Endpoint>
Endpoint* findByName (const juce::Array<Endpoint*>& endpoints, const juce::String& name)
{
    if (name.isNotEmpty())
        for (auto* e : endpoints)
            if (e->name == name)
                return e;
    return nullptr;
}

/** Grows a one-channel buffer without reallocating when its memory suffices. */
void growBuffer (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // setSize keeps the existing samples, clears the added ones and avoids reallocating when the
    // memory already suffices.
    if (buffer.getNumSamples() < numSamples)
        buffer.setSize (1, numSamples, true, true, true);
}
} // namespace

RyxModulationMatrix::RyxModulationMatrix (MatrixTree* t, bool global) : tree (t), isGlobal (global)
{
    tree->tree.addListener (this);
}

RyxModulationMatrix::~RyxModulationMatrix()
{
    // The listener is removed first, so no tree change can rebuild rows while the records are torn
    // down; deleting the records also drops their connection counts.
    tree->tree.removeListener (this);
    const juce::ScopedLock sl (editLock);
    activeConnections.clear();
    deleteAllRecords();
}

//==================================================================================================
void RyxModulationMatrix::addSource (RyxModulationSource* source)
{
    if (source == nullptr || sources.contains (source))
        return;
    sources.add (source);
    // sourceIsGlobal runs parallel to sources and is indexed the same way.
    sourceIsGlobal.add (source->isGlobal);
    // Reserving one slot per source lets applyConnections add to renderedThisCall on the audio
    // thread without allocating.
    renderedThisCall.ensureStorageAllocated (sources.size());
    tree->addSource (source);
}

void RyxModulationMatrix::addDestination (RyxModulationDestination* destination)
{
    if (destination == nullptr || destinations.contains (destination))
        return;
    destinations.add (destination);
    // Only destinations of this matrix's own scope are cleared and grown by it.
    if (destination->isGlobal == isGlobal)
    {
        ownDestinations.add (destination);
        // Resetting grownTo makes the next clearDestinations grow every own buffer, the new one
        // included.
        grownTo = 0; // the new one grows with the next block
    }
    tree->addDestination (destination);
}

void RyxModulationMatrix::addParameters (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                         RyxModulationMatrix& modMatrix, RyxModulationMatrix& macroMatrix,
                                         bool globalOnly)
{
    for (auto* p : parameters)
    {
        auto* destination = dynamic_cast<RyxModulationDestination*> (p);
        if (destination == nullptr || (globalOnly && !destination->isGlobal))
            continue;
        // A parameter that is also a source is a macro: it belongs to the macro matrix both as a
        // source and as a destination, while every other parameter is a destination in both
        // matrices.
        if (auto* macro = dynamic_cast<RyxModulationSource*> (p))
        {
            macroMatrix.addDestination (destination);
            macroMatrix.addSource (macro);
        }
        else
        {
            modMatrix.addDestination (destination);
            macroMatrix.addDestination (destination);
        }
    }
}

void RyxModulationMatrix::prepare (double sampleRate, int maximumBlockSize)
{
    for (int i = 0; i < sources.size(); ++i)
        if (sourceIsGlobal[i] == isGlobal)
            sources[i]->prepare (sampleRate, maximumBlockSize);
    for (auto* d : destinations)
        if (d->isGlobal == isGlobal)
            d->ensureModulationBufferSize (maximumBlockSize);
}

//==================================================================================================
bool RyxModulationMatrix::isRegisteredGlobalSource (const RyxModulationSource* source) const
{
    const int index = sources.indexOf (const_cast<RyxModulationSource*> (source));
    // An unregistered source gives index −1 and counts as not global.
    return index >= 0 && sourceIsGlobal[index];
}

void RyxModulationMatrix::deleteRecord (ModulationConnection* record)
{
    if (record == nullptr)
        return;
    // The counts drop before the record is freed, since the record is what holds the endpoint
    // pointers.
    addConnectionCount (record->source, record->destination, -1);
    delete record;
}

void RyxModulationMatrix::deleteAllRecords()
{
    // Removing from the end leaves the remaining indices unshifted.
    for (int i = connections.size(); --i >= 0;)
        deleteRecord (connections.removeAndReturn (i));
}

void RyxModulationMatrix::setConnectionAt (int row, ModulationConnection* record)
{
    if (row < 0)
        return;
    ModulationConnection* replaced = nullptr;
    {
        const juce::ScopedLock sl (editLock);
        // Rows below the requested one are padded with empty records, so the array index always
        // matches the tree row.
        while (connections.size() <= row)
            connections.add (nullptr);
        replaced = connections[row];
        // The old record is not deleted by the array but by deleteRecord, which also drops its
        // connection counts; setting a row to its own record deletes nothing.
        connections.set (row, record, false);
    }
    if (replaced != record)
        deleteRecord (replaced);
}

void RyxModulationMatrix::removeRecord (int row)
{
    const juce::ScopedLock sl (editLock);
    auto* record = connections[row];
    if (record == nullptr)
        return;
    activeConnections.removeFirstMatchingValue (record);
    // The audio side must have let go of the record's copy before its counts drop.
    publish();
    setConnectionAt (row, nullptr);
}

void RyxModulationMatrix::rebuildRow (int row, bool publishNow)
{
    const auto rowTree = tree->tree.getChild (row);
    RyxModulationSource* source = nullptr;
    RyxModulationDestination* destination = nullptr;
    if (rowTree.hasType (IDs::connection))
    {
        // Names are resolved before editLock is taken; a row that is not a connection, or whose
        // name matches no endpoint, removes its record.
        source = findByName (sources, rowTree.getProperty (IDs::source, juce::String()).toString());
        destination = findByName (destinations, rowTree.getProperty (IDs::dest, juce::String()).toString());
    }

    const juce::ScopedLock sl (editLock);
    if (source == nullptr || destination == nullptr)
    {
        removeRecord (row);
        return;
    }

    auto* record = connections[row];
    RyxModulationSource* oldSource = nullptr;
    RyxModulationDestination* oldDestination = nullptr;
    if (record == nullptr)
    {
        record = new ModulationConnection{source, destination};
        addConnectionCount (source, destination, 1);
        setConnectionAt (row, record);
        activeConnections.add (record);
    }
    else if (record->source != source || record->destination != destination)
    {
        // The new ends count before the audio side sees them; the old ones stop counting after.
        oldSource = record->source;
        oldDestination = record->destination;
        // Counting the new ends before publish and dropping the old ones only after means no
        // published connection ever has an endpoint counted at zero, which would let renderSource
        // or clearDestinations skip it.
        addConnectionCount (source, destination, 1);
        record->source = source;
        record->destination = destination;
    }
    record->depth = readMatrixDepth (rowTree);
    record->invert = (bool) rowTree.getProperty (IDs::invert, false);
    record->active = (bool) rowTree.getProperty (IDs::active, true);
    // A full rebuild passes false and publishes once after all its rows.
    if (publishNow)
        publish();
    if (oldSource != nullptr)
        addConnectionCount (oldSource, oldDestination, -1);
}

void RyxModulationMatrix::rebuildConnections()
{
    const juce::ScopedLock sl (editLock);
    // The audio side is first given an empty list, so no published connection still names a record
    // about to be deleted.
    activeConnections.clear();
    publish();
    deleteAllRecords();
    for (int row = 0; row < tree->tree.getNumChildren(); ++row)
        rebuildRow (row, false);
    publish();
}

void RyxModulationMatrix::publish()
{
    pendingList.clear();
    for (auto* c : activeConnections)
        if (c->active && c->depth != 0.0f)
            pendingList.push_back ({c->source, c->destination, c->invert ? -c->depth : c->depth,
                                    isRegisteredGlobalSource (c->source), c->destination->isGlobal});
    live.publish (pendingList);
}

const ModulationConnection* RyxModulationMatrix::getConnection (int row) const
{
    const juce::ScopedLock sl (editLock);
    return connections[row];
}

int RyxModulationMatrix::getNumActiveConnections() const
{
    const juce::ScopedLock sl (editLock);
    return activeConnections.size();
}

//==================================================================================================
void RyxModulationMatrix::valueTreePropertyChanged (juce::ValueTree& row, const juce::Identifier&)
{
    // Only properties of connection rows that sit directly under the matrix's tree rebuild a row.
    if (!row.hasType (IDs::connection) || row.getParent() != tree->tree)
        return;
    rebuildRow (tree->tree.indexOf (row), true);
}

// Rows added, removed or moved shift the rows after them: rebuild, so that every record belongs to
// the row it was made from.
void RyxModulationMatrix::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    if (parent == tree->tree)
        rebuildConnections();
}

void RyxModulationMatrix::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    if (parent == tree->tree)
        rebuildConnections();
}

void RyxModulationMatrix::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    if (parent == tree->tree)
        rebuildConnections();
}

void RyxModulationMatrix::valueTreeRedirected (juce::ValueTree& redirected)
{
    if (&redirected == &tree->tree)
        rebuildConnections();
}

//==================================================================================================
void RyxModulationMatrix::clearDestinations (int startSample, int numSamples)
{
    // Buffers only grow: they need looking at only for a longer block than any before.
    if (startSample + numSamples > grownTo)
    {
        for (auto* d : ownDestinations)
            growBuffer (d->modulationBuffer, startSample + numSamples);
        grownTo = startSample + numSamples;
    }

    // A buffer marked clear holds zeros already: most are, so that mark is read first.
    for (auto* d : ownDestinations)
        if (!d->modulationBuffer.hasBeenCleared() &&
            (d->numConnections.load (std::memory_order_relaxed) > 0 || d->alwaysModulated))
            d->modulationBuffer.clear();
}

void RyxModulationMatrix::renderSource (RyxModulationSource& source, int startSample, int numSamples,
                                        bool again)
{
    // A source nothing is connected to is not rendered at all.
    if (source.numConnections.load (std::memory_order_relaxed) < 1)
        return;
    growBuffer (source.outputBuffer, startSample + numSamples);
    // The buffer is marked not clear so its rendered values are not treated as zeros.
    source.outputBuffer.setNotClear();
    auto* out = source.outputBuffer.getWritePointer (0);
    // again makes the source render the global matrix's block over again, through
    // renderBlockAgain.
    if (again)
        source.renderBlockAgain (out, startSample, numSamples);
    else
        source.renderBlock (out, startSample, numSamples);
}

void RyxModulationMatrix::applyConnection (const LiveConnection& c, int startSample, int numSamples)
{
    const auto& from = c.source->outputBuffer;
    // A source buffer shorter than this range was never rendered that far.
    if (from.getNumSamples() < startSample + numSamples)
        return; // never rendered this far: nothing to add
    auto& to = c.destination->modulationBuffer;
    growBuffer (to, startSample + numSamples);
    to.setNotClear();

    const float* src = from.getReadPointer (0, startSample);
    float* dst = to.getWritePointer (0, startSample);
    // For a single sample, the sum is formed directly rather than through the vector routine.
    if (numSamples == 1)
        *dst += c.gain * *src;
    else
        VectorOps::multiplyAdd (dst, src, c.gain, numSamples);
}

void RyxModulationMatrix::applyConnections (int startSample, int numSamples, bool isNewestVoice)
{
    if (numSamples <= 0)
        return;

    // The global matrix renders every global source with connections and applies only
    // global-to-global connections.
    if (isGlobal)
    {
        // Every connected global source is rendered once, used here or not.
        for (int i = 0; i < sources.size(); ++i)
            if (sourceIsGlobal[i])
                renderSource (*sources[i], startSample, numSamples, false);

        live.read ([&] (const std::vector<LiveConnection>& list) {
            for (const auto& c : list)
                if (c.sourceIsGlobal && c.destinationIsGlobal)
                    applyConnection (c, startSample, numSamples);
        });
        return;
    }

    // Each source is rendered at most once per call, however many connections read from it.
    renderedThisCall.clearQuick();
    live.read ([&] (const std::vector<LiveConnection>& list) {
        for (const auto& c : list)
        {
            if (!renderedThisCall.contains (c.source))
            {
                // A global source is the global matrix's, except for the newest voice of a source
                // that renders per voice (a macro modulated by this voice): that voice renders
                // the global matrix's block again, with what it added to the macro since.
                if (!c.sourceIsGlobal)
                    renderSource (*c.source, startSample, numSamples, false);
                else if (isNewestVoice && c.source->isRenderedPerVoice())
                    renderSource (*c.source, startSample, numSamples, true);
                renderedThisCall.add (c.source);
            }
            // Global into global belongs to the global matrix.
            if (!(c.sourceIsGlobal && c.destinationIsGlobal))
                applyConnection (c, startSample, numSamples);
        }
    });
}
