#pragma once

#include "fx/FxModule.h"

/** The base of every effect unit a slot builds. Everything a unit plays by lives in its slot's
    controls, so it keeps no state of its own in the document, and its page comes from the editor
    side (the effect display asks the gui's page factory), so the unit itself reports no editor.
    A unit with signal state (delay lines, filters, followers) overrides reset() to zero it in
    place, keeping its settings: after a block that was not finite the chain clears every unit
    this way, on the audio thread under the slot lock, so reset() neither allocates nor locks. */
class FxUnit : public PluginProcessor
{
public:
    explicit FxUnit (FxModuleParameters& slotParameters) : slot (slotParameters) {}

    double getTailLengthSeconds() const override { return 0.0; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
    bool isBetaVersion() const override { return false; }
    int getBetaVersionNumber() const override { return 0; }
    void saveCustomStateToXml (juce::XmlElement&) override {}
    void loadCustomStateFromXml (const juce::XmlElement&) override {}

    /** The slot's controls this unit plays by; its page edits them. */
    FxModuleParameters& getSlotParameters() noexcept { return slot; }

protected:
    FxModuleParameters& slot;
};
