#pragma once

#include "core/HostPosition.h"
#include "core/RyxModulationSource.h"
#include "synth/modulation/GEnvCurve.h"

#include <atomic>
#include <functional>

/** The graphical envelope ("G-Env"): a curve of nodes over one cycle, each segment with its own
    bend, played once per note or looped, at a free or tempo-synced rate, scaled to a bipolar output
    by an amount that glides to new values.

    The processor owns three masters, edited on the message thread (panels, state and preset
    loading). Each voice owns a copy of each, which follows its master's nodes before every block
    and renders on the audio thread. Every node access holds nodeLock; the audio thread only ever
    try-locks a master, so an edit in progress never blocks it (the copy catches up a block later). */
class RyxGEnv : public RyxModulationSource
{
public:
    using Node = GEnvCurve::Node;

    static constexpr int gainGlideSamples = 256;
    /** Node storage a voice copy reserves, so following a master never allocates on the audio thread. */
    static constexpr int reservedNodes = GEnvCurve::maxNodes;
    static constexpr const char* nodeTag = "node";
    static constexpr const char* presetExtension = ".GnvPr";
    static constexpr const char* presetFolderName = "G-ENV Presets";

    /** One G-Env section's values, as the voice reads them. A setting whose parameter is modulated
        is left to the voice's per-sample path (setRate, setAmount, setStartPhase). */
    struct Settings
    {
        float amount = 1.0f; // normalised 0..1
        float rateHz = 1.0f;
        int syncIndex = 0;
        float phase = 0.01f; // normalised 0..1
        bool loop = false, retrig = false, sync = false;
        bool amountModulated = false, rateModulated = false, phaseModulated = false;
        /** Some matrix connection ends at this G-Env's amount, rate or phase. */
        bool controlsConnected = false;
    };

    explicit RyxGEnv (const juce::String& sourceName);

    /** Takes over another envelope's nodes and play state (a note handed to another voice). */
    RyxGEnv& operator= (const RyxGEnv& other);

    void prepare (double sampleRate, int blockSize) override;
    void renderBlock (float* output, int startSample, int numSamples) override;

    //==============================================================================================
    // Nodes
    float getValueAt (float x) const;
    Node* addNode (int tag, bool anchored, float x, float y, float c);
    void removeNode (Node* node);
    void resetNodes();
    void setNodeX (Node* node, bool keepTag, float x);
    /** Sets a listed node's level (clamped) and notifies, even when it was the same; false for a
        stranger. */
    bool setNodeY (Node* node, float y);
    /** Sets a listed node's bend (clamped) and notifies when it changed; false when it did not. */
    bool setNodeCurvature (Node* node, float c);
    /** Counts the changes that may free nodes (removals, resets, loads, copies): an editor holding
        node addresses lets them go when it moves on. */
    int getNodeListVersion() const noexcept { return nodeListVersion.load(); }
    /** Copies other's nodes unless they already have the same shape; waits for other's lock. */
    void copyNodesFrom (const RyxGEnv& other);
    /** The same from the audio thread: gives up (false) while the master is being edited. */
    bool tryCopyNodesFrom (const RyxGEnv& master);

    /** The nodes in x order; hold nodeLock while reading them. */
    const juce::OwnedArray<Node>& getNodes() const noexcept { return curve.getNodes(); }
    int getNumNodes() const;
    Node getNode (int index) const;

    /** An element holding one "node" child per node ("x", "y", "c", "s"). */
    std::unique_ptr<juce::XmlElement> createXml (const juce::String& tag) const;

    /** Restores nodes from an element of "node" children: with one child that node joins the
        curve; with more, they replace it. A list that cannot make a curve (fewer than two nodes)
        is rejected and the curve stays; an unsorted one is sorted and one that does not reach 0 or
        1 is extended flat to them. False when nothing changed. */
    bool restoreFromXml (const juce::XmlElement& element);

    /** Loads a ".GnvPr" preset file; false (curve unchanged) when it is unreadable or unusable. */
    bool loadPresetFile (const juce::File& file);

    //==============================================================================================
    // Voice copies (audio thread; the voice prepares them with its maximum block size first)
    void startNote (const RyxGEnv& master, double sampleRate, const Settings& settings,
                    bool retriggerPending);
    /** Follows the master and applies one block's settings; does nothing while not running. */
    void updateForBlock (const RyxGEnv& master, const Settings& settings, const HostPosition& host);
    /** Glides the output amount to a new value over 256 samples. */
    void setAmount (float normalisedAmount) noexcept;
    void setRate (float hz) noexcept;
    void setStartPhase (float normalisedPhase) noexcept { startPhase = normalisedPhase; }

    bool isRunning() const noexcept { return running; }
    float getPhase() const noexcept { return (float) phase; }
    float getRate() const noexcept { return rate; }
    float getIncrement() const noexcept { return increment; }
    float getGainTarget() const noexcept { return gainTarget; }

    //==============================================================================================
    // Editor settings kept with each envelope (a change message tells the panel)
    void setGridX (int divisions);
    void setGridY (int divisions);
    void setSnapToGrid (bool shouldSnap);
    void setStepMode (bool shouldDrawSteps);
    int getGridX() const noexcept { return gridX; }
    int getGridY() const noexcept { return gridY; }
    bool getSnapToGrid() const noexcept { return snapToGrid; }
    bool getStepMode() const noexcept { return stepMode; }
    float getStepTolerance() const noexcept { return stepTolerance; }

    /** Called after every change of the nodes, with nodeLock held, on the changing thread. */
    std::function<void()> nodesChanged;
    juce::CriticalSection nodeLock;

private:
    void setSampleRate (double newSampleRate) noexcept;
    void notifyNodesChanged();
    void applyGain (float* out, int numSamples) noexcept;
    template <typename T>
    void setEditorSetting (T& field, T newValue);

    juce::Random random;
    GEnvCurve curve;
    std::atomic<int> nodeListVersion{0};
    juce::AudioBuffer<float> scratch{1, 0};
    float gain = 0.0f;
    float gainTarget = 0.0f;
    float gainStep = 0.0f;
    int gainSamplesLeft = 0;
    int gainGlideLength = gainGlideSamples;
    float sampleRate = 0.0f;
    float amount = 0.0f;
    float rate = 0.0f;
    double phase = 0.0; // double, so that slow rates keep their speed over a long cycle
    float startPhase = 0.0f;
    float increment = 0.0f;
    bool loop = false, retrigger = false, sync = false, running = false;
    int gridX = 8, gridY = 8;
    bool snapToGrid = false;
    bool stepMode = false;
    float stepTolerance = 0.0001f;
};
