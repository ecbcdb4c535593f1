#pragma once

#include "synth/modulation/MatrixTree.h"
#include "synth/modulation/PublishedList.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** One live connection of a matrix row: a source, a destination and how much of the one goes into
    the other. Created, changed and deleted by the matrix on the message thread; while it exists it
    counts once at its source and once at its destination. */
struct ModulationConnection
{
    RyxModulationSource* source = nullptr;
    RyxModulationDestination* destination = nullptr;
    float depth = 1.0f;
    bool invert = false;
    bool active = true;
};

/** Turns the rows of one matrix document into live connections between the sources and
    destinations registered with it, and once per block (or per sample) renders the connected
    sources and adds depth × source into the destination buffers.

    The processor holds a global pair (one per document), each voice a per-voice pair. Registration,
    row edits and rebuilds run on the message thread (or a loader thread; edits are serialised by a
    lock the audio thread never takes). clearDestinations() and applyConnections() run on the audio
    thread, which reads a published copy of the live connections: an edit never makes it wait. An
    edit that drops a connection waits, at most for the one apply in progress, until the audio
    thread has let go of the old copy, and only then lowers the connection counts. */
class RyxModulationMatrix : public juce::ValueTree::Listener
{
public:
    RyxModulationMatrix (MatrixTree* tree, bool isGlobal);
    ~RyxModulationMatrix() override;

    /** Registers a source (once per object) and lists it in the document. */
    void addSource (RyxModulationSource* source);
    /** Registers a destination (once per object) and lists it in the document. */
    void addDestination (RyxModulationDestination* destination);

    /** Registers every parameter that is a modulation destination with a matrix pair, in their
        order: a macro (also a source) as source and destination of the macro matrix only, any
        other as destination of both. With globalOnly, parameters that exist per voice are left
        out. */
    static void addParameters (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                               RyxModulationMatrix& modMatrix, RyxModulationMatrix& macroMatrix,
                               bool globalOnly);

    /** Drops every connection and builds them again from the document's rows. */
    void rebuildConnections();

    /** Prepares the registered sources of this matrix's kind (global or per voice) and sizes the
        buffers of its destinations, so that the audio path does not allocate. Message thread. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** Zeroes the buffers of the connected destinations of this matrix's kind. */
    void clearDestinations (int startSample, int numSamples);

    /** Renders the connected sources and adds every connection into its destination. A voice's
        matrix renders a global source again only for the newest voice, and only when the source
        asks for it (the macros); that repeats the block the global matrix rendered, without
        moving the source on. */
    void applyConnections (int startSample, int numSamples, bool isNewestVoice);

    MatrixTree& getTree() const noexcept { return *tree; }
    bool isGlobalMatrix() const noexcept { return isGlobal; }
    const juce::Array<RyxModulationSource*>& getSources() const noexcept { return sources; }
    const juce::Array<RyxModulationDestination*>& getDestinations() const noexcept { return destinations; }
    /** The connection built for a row, or null. Message thread. */
    const ModulationConnection* getConnection (int row) const;
    int getNumActiveConnections() const;

    void valueTreePropertyChanged (juce::ValueTree& row, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

private:
    /** What the audio thread applies: a connection that contributes, with its signed depth. */
    struct LiveConnection
    {
        RyxModulationSource* source;
        RyxModulationDestination* destination;
        float gain;
        bool sourceIsGlobal;
        bool destinationIsGlobal;
    };

    void rebuildRow (int row, bool publishNow);
    void setConnectionAt (int row, ModulationConnection* record);
    void removeRecord (int row);
    void publish();
    void deleteAllRecords();
    static void deleteRecord (ModulationConnection* record);
    bool isRegisteredGlobalSource (const RyxModulationSource* source) const;
    static void renderSource (RyxModulationSource& source, int startSample, int numSamples, bool again);
    static void applyConnection (const LiveConnection& c, int startSample, int numSamples);

    MatrixTree::Ptr tree;
    const bool isGlobal;
    juce::Array<RyxModulationSource*> sources;
    juce::Array<bool> sourceIsGlobal;
    juce::Array<RyxModulationDestination*> destinations;
    /** The destinations of this matrix's kind (global or per voice): the ones it clears. */
    juce::Array<RyxModulationDestination*> ownDestinations;
    /** The block length every buffer of ownDestinations has grown to. Audio thread. */
    int grownTo = 0;
    juce::Array<RyxModulationSource*> renderedThisCall;

    // Editing side: the row-indexed records and the order they were made in.
    juce::CriticalSection editLock;
    juce::OwnedArray<ModulationConnection> connections;
    juce::Array<ModulationConnection*> activeConnections;
    std::vector<LiveConnection> pendingList;

    // Audio side.
    PublishedList<LiveConnection> live;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxModulationMatrix)
};
