/*
 * Builds one voice's per-block filter controls and runs its two filter slots, either alone or
 * batched with other voices. startNote and setVelocity fix per-note offsets. takeControls has to
 * run right after this voice's modulation is applied, before another voice overwrites the shared
 * block modulation. After that, render, renderTwo or renderFour walk the slots in order. For each
 * slot, beginSlot routes slot 1 into slot 2 in serial mode, the slot's left-channel bank processes
 * in place (given its right-channel partner) when the slot runs, and endSlot adds what is heard
 * into the mix.
 */
#include "synth/VoiceFilters.h"

#include "synth/RyxSynth.h"
#include "synth/VoiceBuffers.h"

#include <tuple>

namespace
{
using Input = FilterBlockData::Input;

// Key-tracking example: a key-track of 1 on note 72 gives (72 - 60) / 60 = 0.2, so the cutoff is
// scaled by 1.2. On note 0 it gives -1, so the cutoff is scaled by 0 and closes.
constexpr int keyTrackCentreNote = 60;
constexpr float keyTrackSpan = 60.0f;
} // namespace

VoiceFilters::VoiceFilters (RyxSynth& synthesiser)
    : synth (synthesiser), parameters (synthesiser.getParameters())
{
}

void VoiceFilters::startNote (int note, float sampleRate)
{
    for (int k = 0; k < numSlots; ++k)
    {
        keyTrackOffsets[(size_t) k] =
            synth.filterBlocks[(size_t) k].getKeyTrack() * (float) (note - keyTrackCentreNote) / keyTrackSpan;
        for (int ch = 0; ch < 2; ++ch)
        {
            auto& bank = getBank (k, ch);
            bank.prepare (sampleRate);
            // Both banks of a slot are reset to the rate and given the slot's model at note start.
            // takeControls selects the type again every block, so a type change mid-note takes
            // effect.
            bank.selectType (synth.filterBlocks[(size_t) k].type);
        }
    }
}

void VoiceFilters::setVelocity (float velocity)
{
    // Both directions open the filter: a negative setting opens it for soft notes.
    for (int k = 0; k < numSlots; ++k)
    {
        const auto v = synth.filterBlocks[(size_t) k].getVelocitySensitivity();
        // Example with sensitivity 0.5 and velocity 0.8: 0.4. With sensitivity -0.5 and velocity
        // 0.2: (1 - 0.2) * 0.5 = 0.4. The result is never negative, and writeControls adds it only
        // when it is above 0.
        velocityOffsets[(size_t) k] = v >= 0.0f ? v * velocity : (1.0f - velocity) * -v;
    }
}

void VoiceFilters::takeControls (VoiceBuffers& buffers, int s0, int n)
{
    for (int k = 0; k < numSlots; ++k)
    {
        const auto type = synth.filterBlocks[(size_t) k].type;
        getBank (k, 1).selectType (type);
        getBank (k, 0).selectType (type);

        // A slot without a model passes its input on unfiltered.
        slotRuns[(size_t) k] = getBank (k, 0).getSelected() != nullptr;
        if (!slotRuns[(size_t) k])
            continue;

        writeControls (k, buffers, s0, n);
        // Drive is read once, at the block's first sample, and scaled from 0..1 to decibels. Both
        // channels get the same target.
        const auto drive = SynthFilterBank::maxDriveDb *
                           synth.filterBlocks[(size_t) k].getParameter (Input::drive)->modulatedValueAt (s0);
        getBank (k, 0).setDriveTarget (drive);
        getBank (k, 1).setDriveTarget (drive);
    }
}

void VoiceFilters::writeControls (int k, VoiceBuffers& buffers, int s0, int n)
{
    const auto& block = synth.filterBlocks[(size_t) k];

    auto* cutoff = buffers.filterControl.getWritePointer (2 * k);
    const auto* envelope = buffers.filterEnv.getReadPointer (0);
    // filterEnv and filterControl are indexed from 0, while the block data and modulation follow
    // host positions from s0. The envelope contributes envelope × amount, plus envelope × the
    // amount's modulation.
    VectorOps::multiply (cutoff, envelope, block.envelopeAmount.getReadPointer (0, s0), n);
    if (const auto* modulation = block.getModulation (Input::envelopeAmount))
        VectorOps::multiplyAdd (cutoff, envelope, modulation + s0, n);
    VectorOps::add (cutoff, block.frequency.getReadPointer (0, s0), n);
    if (velocityOffsets[(size_t) k] > 0.0f)
        VectorOps::addScalar (cutoff, velocityOffsets[(size_t) k], n);
    // Key tracking scales the base, envelope and velocity terms, but not the modulation added
    // after it. Example: base 0.5, envelope 1 × amount 0.2 and velocity 0.1 give 0.8. Key-track
    // 0.2 makes that 0.96, and modulation of 0.1 brings it to 1.06, which is clipped to 1.
    if (keyTrackOffsets[(size_t) k] != 0.0f)
        VectorOps::scale (cutoff, 1.0f + keyTrackOffsets[(size_t) k], n);
    for (const auto input : {Input::frequency, Input::masterFrequency})
        if (const auto* modulation = block.getModulation (input))
            VectorOps::add (cutoff, modulation + s0, n);
    VectorOps::clip (cutoff, cutoff, 0.0f, 1.0f, n);
    // The clipped normalised values are turned in place into the frequency parameter's plain
    // range. The resonance below is handled the same way.
    block.getParameter (Input::frequency)->convertBlockFrom0to1 (cutoff, n);

    auto* resonance = buffers.filterControl.getWritePointer (2 * k + 1);
    VectorOps::copy (resonance, block.resonance.getReadPointer (0, s0), n);
    for (const auto input : {Input::resonance, Input::masterResonance})
        if (const auto* modulation = block.getModulation (input))
            VectorOps::add (resonance, modulation + s0, n);
    VectorOps::clip (resonance, resonance, 0.0f, 1.0f, n);
    block.getParameter (Input::resonance)->convertBlockFrom0to1 (resonance, n);
}

bool VoiceFilters::isParallel() const
{
    // The routing switch is an integer parameter, so a normalised value above one half means
    // parallel.
    return parameters.filtersParallel->getValue() > 0.5f;
}

bool VoiceFilters::beginSlot (int k, bool parallel, VoiceBuffers& buffers, int n)
{
    auto& input = k == 0 ? buffers.filter1Input : buffers.filter2Input;
    // Filters process in place, so at slot 2 filter1Input already holds slot 1's output. If slot 1
    // did not run, it holds slot 1's unfiltered input. The add is skipped when that buffer is
    // marked cleared.
    if (!parallel && k == 1 && n >= 1 && !buffers.filter1Input.hasBeenCleared())
        for (int ch = 2; --ch >= 0;)
            input.addFrom (ch, 0, buffers.filter1Input, ch, 0, n);
    return slotRuns[(size_t) k];
}

SynthFilterBank::SlotChannels VoiceFilters::channels (int k, VoiceBuffers& buffers)
{
    auto& input = k == 0 ? buffers.filter1Input : buffers.filter2Input;
    // The slot's input buffer is both read and overwritten by the filter, with the slot's own
    // cutoff and resonance rows.
    return {getBank (k, 1), input.getWritePointer (0), input.getWritePointer (1),
            buffers.filterControl.getReadPointer (2 * k), buffers.filterControl.getReadPointer (2 * k + 1)};
}

void VoiceFilters::endSlot (int k, bool parallel, VoiceBuffers& buffers, int n)
{
    auto& input = k == 0 ? buffers.filter1Input : buffers.filter2Input;
    // Parallel routing hears both slots, while serial routing hears only slot 2. A slot that did
    // not run still adds its unfiltered input here.
    if ((parallel || k == 1) && n >= 1 && !input.hasBeenCleared())
        for (int ch = 2; --ch >= 0;)
            buffers.mix.addFrom (ch, 0, input, ch, 0, n);
}

void VoiceFilters::render (VoiceBuffers& buffers, int n)
{
    // The routing is read once per block, so a switch within a block takes effect at the next one.
    const auto parallel = isParallel();
    for (int k = 0; k < numSlots; ++k)
    {
        if (beginSlot (k, parallel, buffers, n))
        {
            const auto c = channels (k, buffers);
            getBank (k, 0).processPair (c.rightBank, c.left, c.right, c.cutoff, c.resonance, n);
        }
        endSlot (k, parallel, buffers, n);
    }
}

void VoiceFilters::renderTwo (VoiceFilters& a, VoiceBuffers& aBuffers, VoiceFilters& b,
                              VoiceBuffers& bBuffers, int n)
{
    const auto parallel = a.isParallel();
    for (int k = 0; k < numSlots; ++k)
    {
        const auto aFilters = a.beginSlot (k, parallel, aBuffers, n);
        const auto bFilters = b.beginSlot (k, parallel, bBuffers, n);
        // The two-voice step runs on voice a's left bank only when both voices' slots run.
        // Otherwise each running voice is processed alone, as render() would.
        if (aFilters && bFilters)
            a.getBank (k, 0).processTwoVoices (a.channels (k, aBuffers), b.getBank (k, 0),
                                               b.channels (k, bBuffers), n);
        else
            for (auto [filters, buffers, runs] :
                 {std::tuple (&a, &aBuffers, aFilters), std::tuple (&b, &bBuffers, bFilters)})
                if (runs)
                {
                    const auto c = filters->channels (k, *buffers);
                    filters->getBank (k, 0).processPair (c.rightBank, c.left, c.right, c.cutoff, c.resonance,
                                                         n);
                }
        // endSlot runs for both voices even when a slot did not run, so its unfiltered input still
        // reaches the mix.
        a.endSlot (k, parallel, aBuffers, n);
        b.endSlot (k, parallel, bBuffers, n);
    }
}

void VoiceFilters::renderFour (const std::array<VoiceFilters*, 4>& filters,
                               const std::array<VoiceBuffers*, 4>& buffers, int n)
{
    const auto parallel = filters[0]->isParallel();
    for (int k = 0; k < numSlots; ++k)
    {
        // The voices whose slot runs, in order.
        std::array<size_t, 4> running{};
        size_t numRunning = 0;
        for (size_t v = 0; v < 4; ++v)
            if (filters[v]->beginSlot (k, parallel, *buffers[v], n))
                running[numRunning++] = v;

        auto slot = [&] (size_t v) {
            return SynthFilterBank::VoiceSlot{filters[v]->getBank (k, 0),
                                              filters[v]->channels (k, *buffers[v])};
        };
        if (numRunning == 4)
            SynthFilterBank::processFourVoices ({slot (0), slot (1), slot (2), slot (3)}, n);
        else
            for (size_t r = 0; r < numRunning; r += 2)
            {
                const auto a = slot (running[r]);
                if (r + 1 < numRunning)
                {
                    const auto b = slot (running[r + 1]);
                    a.leftBank.processTwoVoices (a.channels, b.leftBank, b.channels, n);
                }
                else
                    a.leftBank.processPair (a.channels.rightBank, a.channels.left, a.channels.right,
                                            a.channels.cutoff, a.channels.resonance, n);
            }
        // Every one of the four voices ends the slot, whether its slot ran or not.
        for (size_t v = 0; v < 4; ++v)
            filters[v]->endSlot (k, parallel, *buffers[v], n);
    }
}
