/*
 * Implements the graphical envelope: the node list (a GEnvCurve) is edited, saved and restored
 * under nodeLock, and every change notifies both the change listeners and the nodesChanged
 * callback. Changes that can free node objects (removals, resets, loads, copies) also bump
 * nodeListVersion, while adding or moving a node does not. A voice copy is started by startNote,
 * follows its master through a try-lock in updateForBlock, and renders in renderBlock by advancing
 * a double phase per sample, reading the curve level, mapping it to −1..1 and multiplying by a
 * gain that glides to the amount over gainGlideLength samples.
 */
#include "synth/modulation/RyxGEnv.h"

#include "core/XmlReader.h"
#include "platform/VectorOps.h"
#include "synth/modulation/TempoSync.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
RyxGEnv::Node readNode (const juce::XmlElement& e)
{
    return {(float) e.getDoubleAttribute ("x"), (float) e.getDoubleAttribute ("y"),
            (float) e.getDoubleAttribute ("c"), e.getIntAttribute ("s")};
}

/** The "node" children that the curve keeps of a stored list, walked once: the curve sorts the
    list by x (equal x in file order) and keeps its first maxNodes - 1 nodes and its last, so the
    maxNodes first in that order and the last one are all it needs, whatever the file holds. */
std::vector<RyxGEnv::Node> keptNodes (const juce::XmlElement& element)
{
    // A node tagged with its position in the file, so that nodes of equal x keep their file order
    // when sorted.
    struct Ranked
    {
        RyxGEnv::Node node;
        int index;
        bool operator<(const Ranked& other) const noexcept
        {
            return node.x < other.node.x || (node.x == other.node.x && index < other.index);
        }
    };

    // std::push_heap builds a max-heap with Ranked::operator<, so front() is the greatest of the
    // kept nodes and is the one evicted when an earlier node turns up.
    std::vector<Ranked> first; // a heap whose top is the latest in curve order
    first.reserve ((size_t) GEnvCurve::maxNodes);
    Ranked last{};
    int count = 0;
    for (const auto* child : element.getChildWithTagNameIterator (RyxGEnv::nodeTag))
    {
        const Ranked r{GEnvCurve::clamped (readNode (*child)), count++};
        // count has already been incremented, so the first child always sets last; after that a
        // node replaces it only if it sorts later, and for equal x the later file index wins.
        if (count == 1 || last < r)
            last = r;
        if (first.size() < (size_t) GEnvCurve::maxNodes)
        {
            first.push_back (r);
            std::push_heap (first.begin(), first.end());
        }
        else if (r < first.front())
        {
            std::pop_heap (first.begin(), first.end());
            first.back() = r;
            std::push_heap (first.begin(), first.end());
        }
    }

    std::sort (first.begin(), first.end());
    std::vector<RyxGEnv::Node> nodes;
    nodes.reserve (first.size() + 1);
    for (const auto& r : first)
        nodes.push_back (r.node);
    // With at most maxNodes children, last is already among the kept ones; otherwise it is
    // appended, giving 0.1, 0.3, 0.5, 0.9 in the example above.
    if (count > GEnvCurve::maxNodes)
        nodes.push_back (last.node);
    return nodes;
}
} // namespace

RyxGEnv::RyxGEnv (const juce::String& sourceName) : RyxModulationSource (sourceName, sourceName, false)
{
    // Two anchored end nodes at level 0.5, the centre that renderBlock maps to 0, so a fresh
    // envelope outputs silence.
    addNode (0, true, 0.0f, 0.5f, 0.0f);
    addNode (0, true, 1.0f, 0.5f, 0.0f);
}

RyxGEnv& RyxGEnv::operator= (const RyxGEnv& other)
{
    if (this == &other)
        return *this;

    {
        // Voices copy each other both ways on a legato hand-over: both locks are always taken in
        // address order, so two copies in opposite directions can never wait on each other.
        const bool ownFirst = std::less<const RyxGEnv*>() (this, &other);
        const juce::ScopedLock first (ownFirst ? nodeLock : other.nodeLock);
        const juce::ScopedLock second (ownFirst ? other.nodeLock : nodeLock);
        // The copy can free this envelope's node objects, so the version is bumped for any editor
        // still holding their addresses.
        curve.copyFrom (other.curve);
        ++nodeListVersion;
        notifyNodesChanged();
    }
    // Taking over the generator's current seed makes this envelope draw the same random phases the
    // other would have drawn next.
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
    // Twice the block size, with reallocation avoided, so the glide scratch seldom has to grow
    // later.
    if (scratch.getNumSamples() < blockSize)
        scratch.setSize (1, 2 * blockSize, false, false, true);
    {
        const juce::ScopedLock sl (nodeLock);
        // Reserving here lets later copies from the master fit without allocating on the audio
        // thread.
        curve.reserve (reservedNodes);
    }
    setSampleRate (newSampleRate);
}

void RyxGEnv::setSampleRate (double newSampleRate) noexcept
{
    const auto newRate = (float) newSampleRate;
    // An unchanged rate returns before the phase reset below, so a repeated call keeps the
    // envelope where it is.
    if (newRate == sampleRate)
        return;
    sampleRate = newRate;
    if (rate > 0.0f)
        increment = rate / sampleRate;
    // A retriggering envelope restarts at its start phase and a one-shot at a random phase; a
    // looping one keeps its phase.
    if (retrigger)
        phase = startPhase;
    else if (!loop)
        phase = random.nextFloat();
}

//==================================================================================================
float RyxGEnv::getValueAt (float x) const
{
    const juce::ScopedLock sl (nodeLock);
    return curve.levelAt (x);
}

void RyxGEnv::renderBlock (float* output, int startSample, int numSamples)
{
    // The lock is held for the whole block so that no node edit on this copy can change the curve
    // between samples.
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

    // A one-shot that has already run out only repeats its end level, without stepping through the
    // loop.
    if (phase >= 1.0 && !loop)
    {
        VectorOps::fill (out, curve.levelAt (1.0f), n);
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            // The phase advances before it is read, so a block's first sample is one increment
            // past where the last block ended.
            phase += increment;
            if (phase >= 1.0f)
            {
                if (!loop)
                {
                    // A one-shot that has ended holds its end level.
                    VectorOps::fill (out + i, curve.levelAt (1.0f), n - i);
                    break;
                }
                // Whole cycles off in one step: a modulated rate may step past several.
                phase -= std::floor (phase);
            }
            // jmax keeps a negative phase from reaching the curve as an x below 0.
            out[i] = curve.levelAt ((float) juce::jmax (0.0, phase));
        }
    }

    // Level 0..1 around the centre 0.5 becomes −amount..+amount.
    VectorOps::scale (out, 2.0f, n);
    // For example, a level of 0.25 becomes 0.5 − 1 = −0.5 before the gain scales it.
    VectorOps::addScalar (out, -1.0f, n);
    applyGain (out, n);

    if (loop && phase >= 1.0f)
        phase -= 1.0f;
}

void RyxGEnv::applyGain (float* out, int n) noexcept
{
    // No glide in progress: the whole block is multiplied by the target.
    if (gainSamplesLeft <= 0)
    {
        VectorOps::scale (out, gainTarget, n);
        return;
    }
    // Only the samples left in the glide take a ramped gain; for example, gliding from 0 to 1 over
    // 256 samples with a 64-sample block gives gains 0 to 63/256 and leaves 192 samples to glide.
    const int k = juce::jmin (gainSamplesLeft, n);
    float* g = scratch.getWritePointer (0);
    for (int i = 0; i < k; ++i)
    {
        g[i] = gain;
        gain += gainStep;
    }
    gainSamplesLeft -= k;
    // Snapping to the target at the end removes the rounding error that adding gainStep repeatedly
    // leaves behind.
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

RyxGEnv::Node* RyxGEnv::addNode (int tag, bool anchored, float x, float y, float c)
{
    const juce::ScopedLock sl (nodeLock);
    // Adding frees no node, so nodeListVersion stays as it is.
    auto* node = curve.insert (tag, anchored, x, y, c);
    notifyNodesChanged();
    return node;
}

void RyxGEnv::removeNode (Node* node)
{
    const juce::ScopedLock sl (nodeLock);
    if (curve.remove (node))
    {
        ++nodeListVersion;
        notifyNodesChanged();
    }
}

void RyxGEnv::resetNodes()
{
    const juce::ScopedLock sl (nodeLock);
    if (curve.reset())
    {
        ++nodeListVersion;
        notifyNodesChanged();
    }
}

void RyxGEnv::setNodeX (Node* node, bool keepTag, float x)
{
    const juce::ScopedLock sl (nodeLock);
    if (curve.moveX (node, keepTag, x))
        notifyNodesChanged();
}

bool RyxGEnv::setNodeY (Node* node, float y)
{
    const juce::ScopedLock sl (nodeLock);
    // Only a node in the list is touched, so a pointer an editor kept after a removal is turned
    // away rather than written through.
    if (!curve.getNodes().contains (node))
        return false;
    node->y = GEnvCurve::clamped ({node->x, y, node->c, node->s}).y;
    notifyNodesChanged();
    return true;
}

bool RyxGEnv::setNodeCurvature (Node* node, float c)
{
    const juce::ScopedLock sl (nodeLock);
    if (!curve.getNodes().contains (node))
        return false;
    // Clamping can leave the bend unchanged, in which case nothing is notified.
    const float bend = GEnvCurve::clamped ({node->x, node->y, c, node->s}).c;
    if (bend == node->c)
        return false;
    node->c = bend;
    notifyNodesChanged();
    return true;
}

void RyxGEnv::copyNodesFrom (const RyxGEnv& other)
{
    if (&other == this)
        return;
    const juce::ScopedLock own (nodeLock);
    const juce::ScopedLock theirs (other.nodeLock);
    // Skipping an identical shape keeps a voice that follows its master every block from notifying
    // and bumping the version each time.
    if (curve.hasSameShape (other.curve))
        return;
    curve.copyFrom (other.curve);
    ++nodeListVersion;
    notifyNodesChanged();
}

bool RyxGEnv::tryCopyNodesFrom (const RyxGEnv& master)
{
    // A failed try-lock means the master is being edited; the copy keeps its old nodes until a
    // later block. copyNodesFrom then locks the master again, which a juce::CriticalSection allows
    // on the thread that already holds it.
    const juce::ScopedTryLock theirs (master.nodeLock);
    if (!theirs.isLocked())
        return false;
    copyNodesFrom (master);
    return true;
}

int RyxGEnv::getNumNodes() const
{
    const juce::ScopedLock sl (nodeLock);
    return curve.getNodes().size();
}

RyxGEnv::Node RyxGEnv::getNode (int index) const
{
    const juce::ScopedLock sl (nodeLock);
    // OwnedArray's operator[] gives nullptr for an index out of range, and then a default node is
    // returned.
    if (auto* n = curve.getNodes()[index])
        return *n;
    return {};
}

//==================================================================================================
std::unique_ptr<juce::XmlElement> RyxGEnv::createXml (const juce::String& tag) const
{
    auto element = std::make_unique<juce::XmlElement> (tag);
    const juce::ScopedLock sl (nodeLock);
    for (auto* n : curve.getNodes())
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
    // Counting the children would walk the list once more: the first two tell all that is asked.
    const auto* first = element.getFirstChildElement();
    if (first == nullptr)
        return false;

    // The lock is held across the check and the change, so the curve cannot be edited between
    // them.
    const juce::ScopedLock sl (nodeLock);
    if (first->getNextElement() == nullptr)
    {
        if (!first->hasTagName (nodeTag))
            return false;
        const auto n = readNode (*first);
        // A single node is added to the existing curve and not put in its place; its "s" attribute
        // becomes the node's tag.
        addNode (n.s, true, n.x, n.y, n.c);
        return true;
    }

    // keptNodes reads at most maxNodes + 1 nodes however many the file holds; replaceWith rejects
    // a list that cannot form a curve and then leaves the curve unchanged.
    if (!curve.replaceWith (keptNodes (element)))
        return false;
    ++nodeListVersion;
    notifyNodesChanged();
    return true;
}

bool RyxGEnv::loadPresetFile (const juce::File& file)
{
    if (const auto xml = XmlReader::parse (file))
        return restoreFromXml (*xml);
    return false;
}

//==================================================================================================
void RyxGEnv::setAmount (float normalisedAmount) noexcept
{
    // The amount is stored even when the gain target already matches it.
    amount = normalisedAmount;
    if (normalisedAmount == gainTarget)
        return;
    gainTarget = normalisedAmount;
    gainSamplesLeft = gainGlideLength;
    // The glide restarts from the current gain, which may be mid-glide; for example, gain 0.2 to
    // target 0.8 steps by 0.6 / 256 per sample.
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
    // Buffers were sized by the voice's prepare; only a new rate matters here.
    setSampleRate (newSampleRate);
    tryCopyNodesFrom (master);
    setAmount (s.amount);
    // Assigned directly rather than through setRate, so the increment is recomputed even when the
    // rate is unchanged.
    rate = s.rateHz;
    increment = sampleRate > 0.0f ? rate / sampleRate : 0.0f;
    startPhase = juce::jlimit (0.0f, 1.0f, s.phase);
    loop = s.loop;
    // A looping envelope that had run past the end starts its cycle again at 0.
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

    // Modulated settings are left alone here; the voice sets them per sample through setRate,
    // setAmount and setStartPhase.
    if (!s.rateModulated)
    {
        setRate (s.sync ? (float) TempoSync::getRateHz (s.syncIndex, host.bpm) : s.rateHz);
        // A free-running synced envelope with nothing connected to its controls is locked to the
        // host's beat position while the host plays.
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
    // A change message is sent only when the value actually changes.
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
