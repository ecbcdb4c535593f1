#include "synth/modulation/RyxGEnv.h"

#include "platform/VectorOps.h"
#include "synth/modulation/TempoSync.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A bend of ±1 raises the segment's position to the power 20.
constexpr float maximumBendExponent = 20.0f;

float finiteOrZero (double v)
{
    return std::isfinite (v) ? (float) v : 0.0f;
}

RyxGEnv::Node readNode (const juce::XmlElement& e)
{
    return {finiteOrZero (e.getDoubleAttribute ("x")), finiteOrZero (e.getDoubleAttribute ("y")),
            finiteOrZero (e.getDoubleAttribute ("c")), e.getIntAttribute ("s")};
}

RyxGEnv::Node clamped (RyxGEnv::Node n)
{
    n.x = juce::jlimit (0.0f, 1.0f, n.x);
    n.y = juce::jlimit (0.0f, 1.0f, n.y);
    n.c = juce::jlimit (-1.0f, 1.0f, n.c);
    return n;
}

/** Makes a stored node list a usable curve: clamped values, sorted by x (equal x keep their
    order), with its ends at 0 and 1. False when there are too few nodes to make one. */
bool repairNodeList (std::vector<RyxGEnv::Node>& list)
{
    if (list.size() < 2)
        return false;
    for (auto& n : list)
        n = clamped (n);
    std::stable_sort (list.begin(), list.end(), [] (const auto& a, const auto& b) { return a.x < b.x; });
    if (list.front().x > 0.0f)
        list.insert (list.begin(), {0.0f, list.front().y, 0.0f, 0});
    if (list.back().x < 1.0f)
        list.push_back ({1.0f, list.back().y, 0.0f, 0});
    return true;
}
} // namespace

RyxGEnv::RyxGEnv (const juce::String& sourceName) : RyxModulationSource (sourceName, sourceName, false)
{
    addNode (0, true, 0.0f, 0.5f, 0.0f);
    addNode (0, true, 1.0f, 0.5f, 0.0f);
}

RyxGEnv& RyxGEnv::operator= (const RyxGEnv& other)
{
    if (this == &other)
        return *this;

    {
        const juce::ScopedLock own (nodeLock);
        const juce::ScopedLock theirs (other.nodeLock);
        copyNodeValues (other.nodes);
        notifyNodesChanged();
    }
    random.setSeed (other.random.getSeed());
    gain = other.gain;
    gainTarget = other.gainTarget;
    gainStep = other.gainStep;
    gainSamplesLeft = other.gainSamplesLeft;
    gainGlideLength = other.gainGlideLength;
    sampleRate = other.sampleRate;
    amount = other.amount;
    rate = other.rate;
    phase = other.phase;
    startPhase = other.startPhase;
    increment = other.increment;
    loop = other.loop;
    retrigger = other.retrigger;
    sync = other.sync;
    running = other.running;
    gridX = other.gridX;
    gridY = other.gridY;
    return *this;
}

void RyxGEnv::prepare (double newSampleRate, int blockSize)
{
    RyxModulationSource::prepare (newSampleRate, blockSize);
    if (scratch.getNumSamples() < blockSize)
        scratch.setSize (1, 2 * blockSize, false, false, true);

    {
        const juce::ScopedLock sl (nodeLock);
        nodes.ensureStorageAllocated (reservedNodes);
        spareNodes.ensureStorageAllocated (reservedNodes);
        while (nodes.size() + spareNodes.size() < reservedNodes)
            spareNodes.add (new Node());
    }

    const auto newRate = (float) newSampleRate;
    if (newRate == sampleRate)
        return;
    sampleRate = newRate;
    if (rate > 0.0f)
        increment = rate / sampleRate;
    if (retrigger)
        phase = startPhase;
    else if (!loop)
        phase = random.nextFloat();
}

//==================================================================================================
float RyxGEnv::levelAt (float x) const noexcept
{
    const int n = nodes.size();
    if (n < 2)
        return n == 1 ? nodes.getUnchecked (0)->y : 0.5f;

    int i = n - 1;
    for (int k = 1; k < n - 1; ++k)
    {
        if (nodes.getUnchecked (k)->x >= x)
        {
            i = k;
            break;
        }
    }

    const Node& a = *nodes.getUnchecked (i - 1);
    const Node& b = *nodes.getUnchecked (i);
    float t = b.x > a.x ? juce::jlimit (0.0f, 1.0f, (x - a.x) / (b.x - a.x)) : 0.0f;
    if (b.y != a.y && b.c != 0.0f)
    {
        const float e = std::abs (b.c) * (maximumBendExponent - 1.0f) + 1.0f;
        // A positive bend on a falling segment, or a negative one on a rising segment, starts slowly.
        if ((a.y > b.y && b.c > 0.0f) || (a.y < b.y && b.c < 0.0f))
            t = std::pow (t, e);
        else
            t = 1.0f - std::pow (1.0f - t, e);
    }
    return a.y + (b.y - a.y) * t;
}

float RyxGEnv::getValueAt (float x) const
{
    const juce::ScopedLock sl (nodeLock);
    return levelAt (x);
}

void RyxGEnv::renderBlock (float* output, int startSample, int numSamples)
{
    const juce::ScopedLock sl (nodeLock);
    float* out = output + startSample;
    const int n = numSamples;
    if (n <= 0)
        return;
    if (!running)
    {
        VectorOps::clear (out, n);
        return;
    }
    if (scratch.getNumSamples() < n)
        scratch.setSize (1, 2 * n, false, false, true);

    if (phase >= 1.0 && !loop)
    {
        VectorOps::fill (out, levelAt (1.0f), n);
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            phase += increment;
            if (phase >= 1.0f)
            {
                if (!loop)
                {
                    // A one-shot that has ended holds its end level.
                    VectorOps::fill (out + i, levelAt (1.0f), n - i);
                    break;
                }
                phase -= 1.0f;
            }
            out[i] = levelAt ((float) juce::jmax (0.0, phase));
        }
    }

    // Level 0..1 around the centre 0.5 becomes −amount..+amount.
    VectorOps::scale (out, 2.0f, n);
    VectorOps::addScalar (out, -1.0f, n);
    applyGain (out, n);

    if (loop && phase >= 1.0f)
        phase -= 1.0f;
}

void RyxGEnv::applyGain (float* out, int n) noexcept
{
    if (gainSamplesLeft <= 0)
    {
        VectorOps::scale (out, gainTarget, n);
        return;
    }
    const int k = juce::jmin (gainSamplesLeft, n);
    float* g = scratch.getWritePointer (0);
    for (int i = 0; i < k; ++i)
    {
        g[i] = gain;
        gain += gainStep;
    }
    gainSamplesLeft -= k;
    if (gainSamplesLeft == 0)
        gain = gainTarget;
    VectorOps::multiply (out, g, k);
    VectorOps::scale (out + k, gainTarget, n - k);
}

//==================================================================================================
void RyxGEnv::notifyNodesChanged()
{
    // Voice copies have no change listeners, so this posts nothing from the audio thread.
    sendChangeMessage();
    if (nodesChanged)
        nodesChanged();
}

RyxGEnv::Node* RyxGEnv::takeNode()
{
    return spareNodes.isEmpty() ? new Node() : spareNodes.removeAndReturn (spareNodes.size() - 1);
}

int RyxGEnv::findInsertIndex (bool anchored, float x) const noexcept
{
    const int n = nodes.size();
    if (n == 0)
        return 0;

    if (!anchored)
    {
        for (int i = 0; i < n; ++i)
            if (nodes.getUnchecked (i)->x >= x)
                return i;
        return n;
    }

    if (x == 1.0f)
    {
        // A node at 1 goes before the last node, which stays the end of the curve.
        for (int i = 0; i < n; ++i)
        {
            const float nx = nodes.getUnchecked (i)->x;
            if (nx > 1.0f)
                return i;
            if (nx == 1.0f && i == n - 1)
                return i;
            if (nx == 1.0f && i == 0)
                return 1;
        }
        return n;
    }

    // A node at the first node's x goes after it, which stays the start of the curve.
    if (nodes.getUnchecked (0)->x == x)
        return 1;
    for (int i = 0; i < n; ++i)
        if (nodes.getUnchecked (i)->x > x)
            return i;
    return n;
}

RyxGEnv::Node* RyxGEnv::addNode (int tag, bool anchored, float x, float y, float c)
{
    const juce::ScopedLock sl (nodeLock);
    if (!std::isfinite (x))
        x = 0.0f;
    auto* node = takeNode();
    *node = clamped ({x, finiteOrZero (y), finiteOrZero (c), tag});
    nodes.insert (findInsertIndex (anchored, x), node);
    notifyNodesChanged();
    return node;
}

void RyxGEnv::removeNode (Node* node)
{
    const juce::ScopedLock sl (nodeLock);
    const int index = nodes.indexOf (node);
    if (index <= 0 || index >= nodes.size() - 1)
        return;
    nodes.remove (index);
    notifyNodesChanged();
}

void RyxGEnv::resetNodes()
{
    const juce::ScopedLock sl (nodeLock);
    if (nodes.size() < 2)
        return;
    nodes.removeRange (1, nodes.size() - 2);
    for (auto* n : nodes)
    {
        n->y = 0.5f;
        n->c = 0.0f;
    }
    notifyNodesChanged();
}

void RyxGEnv::setNodeX (Node* node, bool keepTag, float x)
{
    const juce::ScopedLock sl (nodeLock);
    const int index = nodes.indexOf (node);
    if (index < 0)
        return;

    const int last = nodes.size() - 1;
    if (index == 0)
        x = 0.0f;
    else if (index == last)
        x = 1.0f;
    else
        x = juce::jlimit (0.0f, 1.0f,
                          juce::jlimit (nodes.getUnchecked (index - 1)->x, nodes.getUnchecked (index + 1)->x,
                                        std::isfinite (x) ? x : node->x));
    node->x = x;
    if (!keepTag)
        node->s = 0;
    notifyNodesChanged();
}

void RyxGEnv::copyNodeValues (const juce::OwnedArray<Node>& source)
{
    while (nodes.size() > source.size())
        spareNodes.add (nodes.removeAndReturn (nodes.size() - 1));
    while (nodes.size() < source.size())
        nodes.add (takeNode());
    for (int i = 0; i < source.size(); ++i)
        *nodes.getUnchecked (i) = *source.getUnchecked (i);
}

void RyxGEnv::copyNodesFrom (const RyxGEnv& other)
{
    if (&other == this)
        return;
    const juce::ScopedLock own (nodeLock);
    const juce::ScopedLock theirs (other.nodeLock);
    const bool same = nodes.size() == other.nodes.size() &&
                      std::equal (nodes.begin(), nodes.end(), other.nodes.begin(),
                                  [] (const Node* a, const Node* b) { return a->sameShape (*b); });
    if (same)
        return;
    copyNodeValues (other.nodes);
    notifyNodesChanged();
}

bool RyxGEnv::tryCopyNodesFrom (const RyxGEnv& master)
{
    const juce::ScopedTryLock theirs (master.nodeLock);
    if (!theirs.isLocked())
        return false;
    copyNodesFrom (master);
    return true;
}

int RyxGEnv::getNumNodes() const
{
    const juce::ScopedLock sl (nodeLock);
    return nodes.size();
}

RyxGEnv::Node RyxGEnv::getNode (int index) const
{
    const juce::ScopedLock sl (nodeLock);
    if (auto* n = nodes[index])
        return *n;
    return {};
}

//==================================================================================================
std::unique_ptr<juce::XmlElement> RyxGEnv::createXml (const juce::String& tag) const
{
    auto element = std::make_unique<juce::XmlElement> (tag);
    const juce::ScopedLock sl (nodeLock);
    for (auto* n : nodes)
    {
        auto* child = element->createNewChildElement (nodeTag);
        child->setAttribute ("x", n->x);
        child->setAttribute ("y", n->y);
        child->setAttribute ("c", n->c);
        child->setAttribute ("s", n->s);
    }
    return element;
}

bool RyxGEnv::restoreFromXml (const juce::XmlElement& element)
{
    const int numChildren = element.getNumChildElements();
    if (numChildren == 0)
        return false;

    const juce::ScopedLock sl (nodeLock);
    if (numChildren == 1)
    {
        const auto& child = *element.getFirstChildElement();
        if (!child.hasTagName (nodeTag))
            return false;
        const auto n = readNode (child);
        addNode (n.s, true, n.x, n.y, n.c);
        return true;
    }

    std::vector<Node> loaded;
    for (auto* child : element.getChildWithTagNameIterator (nodeTag))
        loaded.push_back (readNode (*child));
    if (!repairNodeList (loaded))
        return false;

    nodes.clear();
    for (const auto& n : loaded)
    {
        auto* node = takeNode();
        *node = n;
        nodes.add (node);
        notifyNodesChanged();
    }
    return true;
}

bool RyxGEnv::loadPresetFile (const juce::File& file)
{
    if (const auto xml = juce::parseXML (file))
        return restoreFromXml (*xml);
    return false;
}

//==================================================================================================
void RyxGEnv::setAmount (float normalisedAmount) noexcept
{
    amount = normalisedAmount;
    if (normalisedAmount == gainTarget)
        return;
    gainTarget = normalisedAmount;
    gainSamplesLeft = gainGlideLength;
    gainStep = (gainTarget - gain) / (float) gainGlideLength;
}

void RyxGEnv::setRate (float hz) noexcept
{
    if (hz == rate)
        return;
    rate = hz;
    if (sampleRate > 0.0f)
        increment = rate / sampleRate;
}

void RyxGEnv::startNote (const RyxGEnv& master, double newSampleRate, const Settings& s,
                         bool retriggerPending)
{
    prepare (newSampleRate, noteStartBlockSize);
    tryCopyNodesFrom (master);
    setAmount (s.amount);
    rate = s.rateHz;
    increment = sampleRate > 0.0f ? rate / sampleRate : 0.0f;
    startPhase = juce::jlimit (0.0f, 1.0f, s.phase);
    loop = s.loop;
    if (loop && phase >= 1.0f)
        phase = 0.0f;
    retrigger = s.retrig;
    sync = s.sync;

    // A note that waits to retrigger keeps its position until the retrigger itself.
    if (retriggerPending)
        return;
    if (retrigger)
        phase = startPhase;
    else if (!loop)
        phase = random.nextFloat();
    running = true;
}

void RyxGEnv::updateForBlock (const RyxGEnv& master, const Settings& s, const HostPosition& host)
{
    if (!running)
        return;
    tryCopyNodesFrom (master);

    if (!s.rateModulated)
    {
        setRate (s.sync ? (float) TempoSync::getRateHz (s.syncIndex, host.bpm) : s.rateHz);
        if (s.sync && host.isPlaying && !s.retrig && !s.controlsConnected)
            phase = TempoSync::getCyclePosition (s.syncIndex, host.ppqPosition);
    }
    if (!s.phaseModulated)
        startPhase = s.phase;
    if (!s.amountModulated)
        setAmount (s.amount);

    loop = s.loop;
    if (loop && phase >= 1.0f)
        phase = 0.0f;
    retrigger = s.retrig;
    sync = s.sync;
}

//==================================================================================================
template <typename T>
void RyxGEnv::setEditorSetting (T& field, T newValue)
{
    if (field == newValue)
        return;
    field = newValue;
    sendChangeMessage();
}

void RyxGEnv::setGridX (int divisions)
{
    setEditorSetting (gridX, divisions);
}

void RyxGEnv::setGridY (int divisions)
{
    setEditorSetting (gridY, divisions);
}

void RyxGEnv::setSnapToGrid (bool shouldSnap)
{
    setEditorSetting (snapToGrid, shouldSnap);
}

void RyxGEnv::setStepMode (bool shouldDrawSteps)
{
    setEditorSetting (stepMode, shouldDrawSteps);
}
