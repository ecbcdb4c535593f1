/*
 * Owns one voice's LFOs, ADSR envelopes and copies of the master graphical envelopes, and keeps
 * them following the shared section parameters. The voice builds it after the G-Env documents are
 * bound, hands its generators to its matrix with registerSources, and sizes them with prepare. On
 * each note, retrigger starts the envelopes and the G-Env copies. Each block, updateForBlock takes
 * the block-rate settings and host position, and computeEnvelopes renders the block. When
 * needsPerSampleMode is true, refreshAtSample re-reads modulated controls at chosen samples. Mod
 * envelopes and G-Env copies that feed nothing are neither started nor computed.
 */
#include "synth/VoiceModulators.h"

#include "core/HostPosition.h"
#include "synth/RyxSynth.h"
#include "synth/modulation/RyxModulationMatrix.h"
#include "synth/modulation/TempoSync.h"

#include <cmath>

namespace
{
// The connection counts only decide whether work is done, so a relaxed read suffices.
bool hasConnections (const RyxModulationDestination* d) noexcept
{
    return d->numConnections.load (std::memory_order_relaxed) > 0;
}

bool hasConnections (const RyxModulationSource& s) noexcept
{
    return s.numConnections.load (std::memory_order_relaxed) > 0;
}

// This is true when one of the LFO's own controls is itself modulated by a connection. That is
// what needsPerSampleMode and refreshAtSample test.
bool controlsConnected (const LfoParameters& p) noexcept
{
    return hasConnections (p.depth) || hasConnections (p.rate) || hasConnections (p.delay) ||
           hasConnections (p.phase);
}

bool controlsConnected (const GEnvParameters& p) noexcept
{
    return hasConnections (p.amount) || hasConnections (p.rate) || hasConnections (p.phase);
}

/** The synced rate whose choice is the sync-rate parameter moved by the Rate's modulation. */
int syncIndexAt (const IntParameter& syncRate, const FloatParameterMod& rate, int sample) noexcept
{
    // Example: a sync choice at normalised 0.4 with Rate modulation of 0.3 reads as the choice at
    // 0.7. Modulation pushing past either end stops at the first or last choice.
    const auto normalised = juce::jlimit (0.0f, 1.0f, syncRate.getValue() + rate.modulationAt (sample));
    return (int) syncRate.convertFrom0to1 (normalised);
}
} // namespace

VoiceModulators::VoiceModulators (RyxSynth& synthesiser, float holdSeconds)
    : synth (synthesiser), parameters (synthesiser.getParameters())
{
    for (int i = 0; i < numLfos; ++i)
        lfos[(size_t) i] = std::make_unique<LFOGenerator> ("LFO " + juce::String (i + 1));

    envelopes[ampEnv] = std::make_unique<RyxADSR> ("Amp Env");
    envelopes[filterEnv] = std::make_unique<RyxADSR> ("Filter Env");
    // Mod Env names count from 1 after the amp and filter envelopes. Every envelope then gets the
    // same hold time.
    for (int k = firstModEnv; k < numEnvelopes; ++k)
        envelopes[(size_t) k] = std::make_unique<RyxADSR> ("Mod Env " + juce::String (k - firstModEnv + 1));
    for (auto& e : envelopes)
        e->setHoldTime (holdSeconds);

    for (int i = 0; i < numGEnvs; ++i)
        gEnvs[(size_t) i] = std::make_unique<RyxGEnv> (parameters.gEnvDocuments[(size_t) i]->name);

    // Independently seeded generators give each voice its own drift. Render-time and listener-time
    // updates draw from separate sequences.
    renderRandom.setSeedRandomly();
    listenerRandom.setSeedRandomly();
}

void VoiceModulators::registerSources (RyxModulationMatrix& modMatrix)
{
    // Sources enter the voice's matrix as the LFOs, then the envelopes, then the G-Env copies.
    for (auto& l : lfos)
        modMatrix.addSource (l.get());
    for (auto& e : envelopes)
        modMatrix.addSource (e.get());
    for (auto& g : gEnvs)
        modMatrix.addSource (g.get());
}

void VoiceModulators::prepare (double sampleRate, int blockSize)
{
    for (auto& l : lfos)
        l->prepare (sampleRate, blockSize);
    for (auto& e : envelopes)
        e->prepare (sampleRate, blockSize);
    for (auto& g : gEnvs)
        g->prepare (sampleRate, juce::jmax (blockSize, gEnvStartBlock));
}

const EnvelopeParameters& VoiceModulators::sectionOf (int k) const
{
    return parameters.envelopes[(size_t) k];
}

// This returns the first envelope whose section owns p, or -1 when none does.
int VoiceModulators::envelopeFollowing (const PluginParameter* p) const
{
    for (int k = 0; k < numEnvelopes; ++k)
    {
        const auto& s = sectionOf (k);
        if (p == s.attack || p == s.decay || p == s.release || p == s.sustain || p == s.curve)
            return k;
    }
    return -1;
}

//==================================================================================================
void VoiceModulators::retrigger (int sampleIndex, float velocity, double sampleRate, bool retriggerPending)
{
    for (int k = 0; k < numEnvelopes; ++k)
    {
        auto& envelope = *envelopes[(size_t) k];
        // The amp and filter envelopes always start. An unconnected Mod Env keeps its old state.
        if (k >= firstModEnv && !hasConnections (envelope))
            continue;

        const auto& section = sectionOf (k);
        // A Mod Env's amount is bipolar and may be pushed beyond -1 .. 1 by its modulation.
        const auto amount = k < firstModEnv ? 1.0f
                                            : 2.0f * section.amount->getValue() - 1.0f +
                                                  section.amount->modulationAt (sampleIndex);
        // The velocity setting is a percentage, so 50 gives 0.5. Only the modulated sum is limited
        // to -1..1.
        auto sensitivity = section.velocity->getPlainValue() * 0.01f;
        if (section.velocity->isModulated())
            sensitivity =
                juce::jlimit (-1.0f, 1.0f, sensitivity + section.velocity->modulationAt (sampleIndex));

        envelope.start (section.style->getIntValue(), sensitivity, velocity, amount);
        // Settings are applied right after the start, with modulation at the note's sample, so the
        // new note's times and drift apply from its first sample.
        updateEnvelopeSettings (k, true, sampleIndex, retriggerPending);
    }

    for (int i = 0; i < numGEnvs; ++i)
    {
        auto& copy = *gEnvs[(size_t) i];
        if (!hasConnections (copy))
            continue;

        const auto& p = parameters.gEnvs[(size_t) i];
        auto settings = gEnvSettings (i);
        // The rate is taken without modulation, and the phase with modulation at the note's
        // sample, replacing the unmodulated phase from gEnvSettings.
        settings.rateHz = p.rate->getPlainValue();
        settings.phase = p.phase->modulatedValueAt (sampleIndex);
        copy.prepare (sampleRate, gEnvStartBlock);
        copy.startNote (*parameters.gEnvDocuments[(size_t) i], sampleRate, settings, retriggerPending);
    }
}

void VoiceModulators::restartLfo (int index, float phasePoints, bool retrigger)
{
    lfos[(size_t) index]->restart (phasePoints, retrigger);
}

void VoiceModulators::updateEnvelopeSettings (int k, bool withModulation, int sampleIndex,
                                              bool retriggerPending)
{
    auto& envelope = *envelopes[(size_t) k];
    // An envelope that is not running takes no settings.
    if (!envelope.isRunning())
        return;

    const auto& s = sectionOf (k);
    auto plain = [&] (const FloatParameterMod* p) {
        return withModulation ? p->modulatedPlainAt (sampleIndex) : p->getPlainValue();
    };

    RyxADSR::Settings settings;
    settings.attack = plain (s.attack);
    settings.decay = plain (s.decay);
    settings.release = plain (s.release);
    // Sustain and curve are percentages, so 70 becomes 0.7.
    settings.sustain = plain (s.sustain) * 0.01f;
    settings.curve = plain (s.curve) * 0.01f;

    const auto drift = parameters.envDrift->getValue();
    if (envelope.shouldDrift (retriggerPending, drift))
        settings = RyxADSR::drifted (settings, drift, withModulation ? renderRandom : listenerRandom);
    envelope.applySettings (settings);
}

//==================================================================================================
void VoiceModulators::releaseEnvelopes()
{
    for (auto& e : envelopes)
        e->release(); // once per start: a released envelope ignores it
}

void VoiceModulators::computeEnvelopes (int startSample, int numSamples,
                                        juce::AudioBuffer<float>& filterEnvCopy)
{
    auto& filter = *envelopes[filterEnv];
    // The filter envelope goes first, and its block is copied from sample 0 into the voice's
    // filterEnv buffer, which writeControls reads from index 0.
    filter.computeBlock (startSample, numSamples);
    filterEnvCopy.copyFrom (0, 0, filter.getComputedValues(), numSamples);

    envelopes[ampEnv]->computeBlock (startSample, numSamples);
    for (int k = firstModEnv; k < numEnvelopes; ++k)
        if (hasConnections (*envelopes[(size_t) k]))
            envelopes[(size_t) k]->computeBlock (startSample, numSamples);
}

LFOGenerator::BlockSettings VoiceModulators::lfoSettings (int i) const
{
    const auto& p = parameters.lfos[(size_t) i];
    LFOGenerator::BlockSettings s;
    // The settings are a block-rate snapshot without modulation. The flags tell the LFO which of
    // its controls are modulated.
    s.type = p.type->getIntValue();
    s.loop = p.loop->isOn();
    s.sync = p.sync->isOn();
    s.retrig = p.retrig->isOn();
    s.rateHz = p.rate->getPlainValue();
    s.syncIndex = p.syncRate->getIntValue();
    s.depth = p.depth->getValue();
    s.phase = p.phase->getValue();
    s.delaySeconds = p.delay->getPlainValue();
    s.rateModulated = p.rate->isModulated();
    s.depthModulated = p.depth->isModulated();
    s.phaseModulated = p.phase->isModulated();
    s.delayModulated = p.delay->isModulated();
    s.controlsConnected = controlsConnected (p);
    return s;
}

RyxGEnv::Settings VoiceModulators::gEnvSettings (int i) const
{
    const auto& p = parameters.gEnvs[(size_t) i];
    RyxGEnv::Settings s;
    s.amount = p.amount->getValue();
    s.rateHz = p.rate->getPlainValue();
    s.syncIndex = p.syncRate->getIntValue();
    s.phase = p.phase->getValue();
    s.loop = p.loop->isOn();
    s.retrig = p.retrig->isOn();
    s.sync = p.sync->isOn();
    s.amountModulated = p.amount->isModulated();
    s.rateModulated = p.rate->isModulated();
    s.phaseModulated = p.phase->isModulated();
    s.controlsConnected = controlsConnected (p);
    return s;
}

void VoiceModulators::updateForBlock()
{
    // hostPosition must be bound before the first block.
    const auto& host = *parameters.hostPosition;
    for (int i = 0; i < numGEnvs; ++i)
        gEnvs[(size_t) i]->updateForBlock (*parameters.gEnvDocuments[(size_t) i], gEnvSettings (i), host);

    for (int i = 0; i < numLfos; ++i)
    {
        auto& lfo = *lfos[(size_t) i];
        lfo.updateForBlock (lfoSettings (i), host);
        // The first voice to update this LFO after a capture request stores its phase for the
        // synthesiser and clears the request.
        if (synth.lfoPhaseCaptureRequested[(size_t) i])
        {
            // Every later voice starts from it: only a finite phase is shared.
            const auto phase = lfo.getPhase();
            synth.sharedLfoPhases[(size_t) i] = std::isfinite (phase) ? phase : 0.0f;
            synth.lfoPhaseCaptureRequested[(size_t) i] = false;
        }
    }
}

bool VoiceModulators::needsPerSampleMode() const
{
    // Per-sample mode is needed only when a generator feeds something and one of its own controls
    // is modulated.
    for (int i = 0; i < numLfos; ++i)
        if (hasConnections (*lfos[(size_t) i]) && controlsConnected (parameters.lfos[(size_t) i]))
            return true;
    for (int i = 0; i < numGEnvs; ++i)
        if (hasConnections (*gEnvs[(size_t) i]) && controlsConnected (parameters.gEnvs[(size_t) i]))
            return true;
    return false;
}

void VoiceModulators::refreshAtSample (int t, bool firstOfBlock)
{
    const auto& host = *parameters.hostPosition;

    for (int i = 0; i < numLfos; ++i)
    {
        const auto& p = parameters.lfos[(size_t) i];
        if (!controlsConnected (p))
            continue;

        auto& lfo = *lfos[(size_t) i];
        if (p.rate->isModulated())
        {
            if (p.sync->isOn())
            {
                const auto index = syncIndexAt (*p.syncRate, *p.rate, t);
                // On a block's first sample, while the host plays and the LFO does not retrigger,
                // the phase snaps to the host's place in the synced cycle. Example: a cycle
                // position of 0.25 becomes 0.25 × tableSize points.
                if (firstOfBlock && host.isPlaying && !p.retrig->isOn())
                    lfo.setPhasePoints (TempoSync::getCyclePosition (index, host.ppqPosition) *
                                        LFOGenerator::tableSize);
                lfo.setRate ((float) TempoSync::getRateHz (index, host.bpm));
            }
            else
            {
                lfo.setRate (p.rate->modulatedPlainAt (t));
            }
        }
        if (p.depth->isModulated())
            lfo.setDepth (p.depth->modulatedValueAt (t));
        if (p.phase->isModulated())
            lfo.setPhaseOffset (p.phase->modulatedValueAt (t));
        if (p.delay->isModulated())
            lfo.setDelay (p.delay->modulatedPlainAt (t));
    }

    for (int i = 0; i < numGEnvs; ++i)
    {
        const auto& p = parameters.gEnvs[(size_t) i];
        auto& copy = *gEnvs[(size_t) i];
        // Stopped copies, and copies whose controls nothing modulates, keep their settings.
        if (!copy.isRunning() || !controlsConnected (p))
            continue;

        if (p.rate->isModulated())
            copy.setRate (p.sync->isOn()
                              ? (float) TempoSync::getRateHz (syncIndexAt (*p.syncRate, *p.rate, t), host.bpm)
                              : p.rate->modulatedPlainAt (t));
        if (p.amount->isModulated())
            copy.setAmount (p.amount->modulatedValueAt (t)); // glides only to a new target
        if (p.phase->isModulated())
            copy.setStartPhase (p.phase->modulatedValueAt (t));
    }
}

void VoiceModulators::copyStateFrom (const VoiceModulators& other)
{
    // Envelope states and G-Env copies are taken from the other voice's modulators. The LFOs keep
    // their own state.
    for (int k = 0; k < numEnvelopes; ++k)
        envelopes[(size_t) k]->copyStateFrom (*other.envelopes[(size_t) k]);
    for (int i = 0; i < numGEnvs; ++i)
        *gEnvs[(size_t) i] = *other.gEnvs[(size_t) i];
}
