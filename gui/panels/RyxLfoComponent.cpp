/*
 * Builds the panel of one LFO and keeps its two target slots in step with the modulation matrix
 * document. Parameter controls are bound once in the constructor. The slots' rows are found again
 * by bindConnectionRows before every display update and every edit, so they follow rows that were
 * moved, removed or taken by another source. Menu and knob edits go into the matrix through
 * setConnection or a direct depth write, and the tree notifications they cause come back through
 * updateFromMatrix. A timer runs only while the panel is visible; it swaps the rate knobs by the
 * sync switch and passes the shape view the newest voice's play position and the phase.
 */
#include "gui/panels/RyxLfoComponent.h"

#include "gui/panels/LfoTableComp.h"
#include "gui/panels/SectionPanelParts.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxVoice.h"
#include "synth/modulation/MatrixTree.h"

namespace
{
constexpr int timerMs = 40;
constexpr int popupTimeoutMs = 2000;
/** The destination a send knob names before any target is chosen on a new row. */
constexpr const char* placeholderDestination = "none";

using IDs = MatrixTree::IDs;

// A missing depth property reads as 1, and so does a stored NaN or infinity, so the send knob and
// a rewritten connection always get a finite depth.
double depthOf (const juce::ValueTree& row)
{
    const auto depth = (double) row.getProperty (IDs::depth, 1.0);
    return std::isfinite (depth) ? depth : 1.0;
}
} // namespace

// The watcher is pointed at this panel itself, so componentVisibilityChanged can start and stop
// the timer.
RyxLfoComponent::RyxLfoComponent (RyxAudioProcessor* p, int index, MatrixTree* matrix)
    : juce::ComponentMovementWatcher (this), processor (*p), undoManager (&p->undoManager),
      parameters (p->lfoParameters[(size_t) index]), modMatrix (matrix), lfoIndex (index),
      sourceName ("LFO " + juce::String (index + 1))
{
    setName ("RyxLfoComponent");
    // destinationNames keeps the matrix's destination order, which updateFromMatrix and
    // comboBoxChanged rely on to turn a menu id into a name by offsetting it with
    // firstDestinationItemId.
    for (auto* destination : modMatrix->destinations)
    {
        destination->addChangeListener (this);
        destinationNames.add (destination->name);
    }

    auto* box = new juce::ComboBox();
    const auto& shapes = LFOGenerator::getShapeTexts();
    // Ids start at 1 because a ComboBox uses 0 for no selection: shape i gets id i + 1.
    for (int i = 0; i < shapes.size(); ++i)
        box->addItem (shapes[i], i + 1);
    typeBox = std::make_unique<ParamComboBox> ("lfoTypeComboBox", box, parameters.type, undoManager);
    typeArrows = std::make_unique<NavigationArrowsComp> (box);
    addAndMakeVisible (*typeArrows);
    typeArrows->setName ("lfoTypeComboBoxArrows");
    addAndMakeVisible (*typeBox);

    shapeView = std::make_unique<LfoTableComp> (parameters);
    addAndMakeVisible (*shapeView);
    shapeView->setName ("lfoTable");

    for (int k = 0; k < numTargets; ++k)
    {
        const auto suffix = juce::String (k + 1);
        auto& target = targetBoxes[(size_t) k];
        target = std::make_unique<juce::ComboBox> ("lfoTargetComboBox" + suffix);
        target->addListener (this);
        targetArrows[(size_t) k] = std::make_unique<NavigationArrowsComp> (target.get());
        addAndMakeVisible (*targetArrows[(size_t) k]);
        targetArrows[(size_t) k]->setName ("lfoTargetComboBoxArrows" + suffix);
        addAndMakeVisible (*target);

        auto& send = sendKnobs[(size_t) k];
        send = std::make_unique<PercentageSlider> (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        // A send depth runs from 0 to 1 with no stepping.
        send->setRange (0.0, 1.0, 0.0);
        send->setName ("lfoTargetSendKnob" + suffix);
        send->addListener (this);
        // The value popup appears while dragging, is drawn on this panel, and times out after 2
        // seconds.
        send->setPopupDisplayEnabled (true, false, this, popupTimeoutMs);
        send->setTextValueSuffix ("%");
        addAndMakeVisible (*send);
    }
    // -1 gives the menus no earlier position to keep on their first fill.
    for (auto& target : targetBoxes)
        SectionPanelParts::fillTargetMenu (*target, *modMatrix, -1);

    delayKnob = addKnob (parameters.delay, "lfoDelayKnob", 0.01);
    rateKnob = addKnob (parameters.rate, "lfoRateKnob", 0.01);
    // Setting the range again with interval 0 keeps the bounds makeKnob gave the rate knob but
    // makes it continuous.
    rateKnob->setRange (rateKnob->getMinimum(), rateKnob->getMaximum(), 0.0);
    syncedRateKnob = addKnob (parameters.syncRate, "lfoSyncedRateKnob", 0.0);
    depthKnob = addKnob (parameters.depth, "lfoDepthKnob", 0.01);
    phaseKnob = addKnob (parameters.phase, "lfoPhaseKnob", 0.01);

    const std::pair<std::unique_ptr<ParamButton>*, std::pair<const char*, PluginParameter*>> switches[] = {
        {&loopButton, {"lfoLoopButton", parameters.loop}},
        {&retrigButton, {"lfoRetrigButton", parameters.retrig}},
        {&syncButton, {"lfoSyncButton", parameters.sync}}};
    for (const auto& [button, what] : switches)
    {
        *button = SectionPanelParts::makeSwitch (what.first, what.second, undoManager);
        addAndMakeVisible (**button);
    }

    // Listening starts only once every slot control exists, because updateFromMatrix and every
    // tree callback touch the target boxes and send knobs.
    modMatrix->tree.addListener (this);
    updateFromMatrix();
}

RyxLfoComponent::~RyxLfoComponent()
{
    stopTimer();
    // Listeners are detached before any member goes away, so no notification reaches a panel that
    // is partly torn down.
    for (auto* destination : modMatrix->destinations)
        destination->removeChangeListener (this);
    modMatrix->tree.removeListener (this);
    for (int k = numTargets; --k >= 0;)
    {
        sendKnobs[(size_t) k].reset();
        targetBoxes[(size_t) k].reset();
        targetArrows[(size_t) k].reset();
    }
}

std::unique_ptr<ParamSlider> RyxLfoComponent::addKnob (PluginParameter* parameter, const juce::String& name,
                                                       double interval)
{
    auto knob = SectionPanelParts::makeKnob (parameter, name, undoManager, this, interval);
    addAndMakeVisible (*knob);
    return knob;
}

//==================================================================================================
int RyxLfoComponent::rowIndexOf (int slot) const
{
    // A bound row may already have been removed from the document while this handle is still
    // valid; indexOf then gives -1.
    const auto& row = rows[(size_t) slot];
    return row.isValid() ? modMatrix->tree.indexOf (row) : -1;
}

int RyxLfoComponent::findFreeRowFor (int slot) const
{
    // 1 - slot is the other of the two slots. A row counts as free only when both its source and
    // its dest are empty.
    const auto& other = rows[(size_t) (1 - slot)];
    for (const auto& row : modMatrix->tree)
        if (row.getProperty (IDs::source).toString().isEmpty() &&
            row.getProperty (IDs::dest).toString().isEmpty() && row != other)
            return modMatrix->tree.indexOf (row);
    return -1;
}

// Example with document rows A (this LFO), B (empty) and C (this LFO): slot 1 takes A and slot 2
// takes C. With only A and B, slot 2 falls back to B. With no row of this LFO, slot 1 takes B and
// slot 2 takes the next sourceless row.
void RyxLfoComponent::bindSlot (int slot)
{
    // Slot 2 never takes slot 1's row.
    const auto& other = rows[0];
    const auto allowed = [&] (const juce::ValueTree& row) { return slot == 0 || row != other; };
    juce::ValueTree found;
    for (const auto& row : modMatrix->tree)
        if (row.getProperty (IDs::source).toString() == sourceName && allowed (row))
        {
            found = row;
            break;
        }
    if (!found.isValid())
        for (const auto& row : modMatrix->tree)
            if (row.getProperty (IDs::source).toString().isEmpty() && allowed (row))
            {
                found = row;
                break;
            }

    // A row that no longer qualifies (another source took it) is let go rather than kept, so this
    // slot's knob never edits another source's depth and the two slots never share a row.
    rows[(size_t) slot] = found;
}

void RyxLfoComponent::bindConnectionRows()
{
    // Slot 1 must bind first, because slot 2's search excludes the row just stored in rows[0].
    for (int k = 0; k < numTargets; ++k)
        bindSlot (k);
}

void RyxLfoComponent::updateFromMatrix()
{
    bindConnectionRows();
    for (int k = 0; k < numTargets; ++k)
    {
        const auto& row = rows[(size_t) k];
        auto& box = *targetBoxes[(size_t) k];
        // An unbound slot leaves its menu and knob showing whatever they showed before.
        if (!row.isValid())
            continue;
        // A bound row without this source is a free row: its menu shows no destination and its
        // knob is left as it was.
        if (row.getProperty (IDs::source).toString() != sourceName)
        {
            box.setSelectedId (MatrixTree::noDestinationItemId, juce::dontSendNotification);
            continue;
        }
        // A destination name not in the list also shows as no destination.
        const int i = destinationNames.indexOf (row.getProperty (IDs::dest).toString());
        box.setSelectedId (i >= 0 ? i + MatrixTree::firstDestinationItemId : MatrixTree::noDestinationItemId,
                           juce::dontSendNotification);
        // The depth passes through float, so the knob shows the same precision at which edits are
        // written.
        sendKnobs[(size_t) k]->setValue ((double) (float) depthOf (row), juce::dontSendNotification);
    }
}

void RyxLfoComponent::comboBoxChanged (juce::ComboBox* box)
{
    int slot = -1;
    for (int k = 0; k < numTargets; ++k)
        if (box == targetBoxes[(size_t) k].get())
            slot = k;
    if (slot < 0)
        return;

    // The slots are bound again first, since the document may have changed since the last display
    // update.
    bindConnectionRows();
    // Example: item firstDestinationItemId + 2 gives d = 2, the third name. Any id outside the
    // list gives an empty destination.
    const int d = box->getSelectedId() - MatrixTree::firstDestinationItemId;
    const auto destination =
        juce::isPositiveAndBelow (d, destinationNames.size()) ? destinationNames[d] : juce::String();
    const auto& row = rows[(size_t) slot];
    // A slot without a row starts at depth 1; a bound slot keeps its current depth.
    const float depth = row.isValid() ? (float) depthOf (row) : 1.0f;
    modMatrix->setConnection (rowIndexOf (slot), sourceName, destination, depth);
}

void RyxLfoComponent::sliderValueChanged (juce::Slider* slider)
{
    for (int k = 0; k < numTargets; ++k)
    {
        // Only the send knobs are handled; any other slider reporting here is skipped.
        if (slider != sendKnobs[(size_t) k].get())
            continue;
        const auto v = (float) slider->getValue();
        auto& row = rows[(size_t) k];
        // A bound row still in the document gets the depth written straight into its property,
        // with no undo manager and no change to its source or dest.
        if (row.isValid() && rowIndexOf (k) >= 0)
            row.setProperty (IDs::depth, (double) v, nullptr);
        else
            modMatrix->setConnection (findFreeRowFor (k), sourceName, placeholderDestination, v);
    }
}

void RyxLfoComponent::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // Only the three properties the slots show cause a refresh.
    if (property == IDs::source || property == IDs::dest || property == IDs::depth)
        updateFromMatrix();
}

void RyxLfoComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The selection keeps its position; nothing is written, since nothing was chosen.
    for (auto& box : targetBoxes)
        SectionPanelParts::fillTargetMenu (*box, *modMatrix, box->getSelectedItemIndex());
}

//==================================================================================================
void RyxLfoComponent::componentVisibilityChanged()
{
    // A hidden panel polls nothing.
    if (isVisible())
        startTimer (timerMs);
    else
        stopTimer();
}

void RyxLfoComponent::timerCallback()
{
    // Sync counts as on above 0.5, and only one of the two rate knobs is shown at a time.
    const bool synced = parameters.sync->getValue() > 0.5f;
    rateKnob->setVisible (!synced);
    syncedRateKnob->setVisible (synced);

    // -1 marks no play position: there is no started voice, or this LFO has no connection on the
    // newest one.
    float position = -1.0f;
    if (auto* voice = processor.synth.getNewestStartedVoice())
    {
        const auto& lfo = voice->getModulators().getLfo (lfoIndex);
        if (lfo.numConnections.load (std::memory_order_relaxed) >= 1)
            position = lfo.getPhasePoints() / (float) LFOGenerator::tableSize;
    }
    // Repaints only when the position moved, so an idle LFO costs nothing on each 40 ms tick.
    if (position != shapeView->playPosition)
    {
        shapeView->playPosition = position;
        shapeView->repaint();
    }

    // A phase change shifts the drawn curve, so the shape is rendered again; a position change
    // only needs a repaint.
    const float phase = parameters.phase->getValue();
    if (phase != shapeView->phaseValue)
    {
        shapeView->phaseValue = phase;
        shapeView->renderShape();
    }
}

void RyxLfoComponent::resized()
{
    auto area = getLocalBounds().reduced (2);
    const int w = area.getWidth(), h = area.getHeight();
    area.removeFromLeft ((int) ((float) w * 0.05f));
    // Example: a 112x100 panel leaves a 108x96 area, and 5 pixels (5.4 truncated) come off the
    // left. row is (96 - 10) / 3 = 28, so 56 pixels are skipped, and the third row, less 2, is 26
    // high; the menu is 15 high.
    const int row = (h - 10) / 3;
    area.removeFromTop (2 * row);
    auto third = area.removeFromTop (row);
    third.removeFromTop (2);
    typeBox->setBounds (third.withHeight (juce::jmin (15, third.getHeight())));
    // The arrows sit over the menu's own bounds.
    typeArrows->setBounds (typeBox->getBounds());
}
