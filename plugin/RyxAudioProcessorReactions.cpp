// RyxAudioProcessor's reactions to its own parameters, its listener callbacks, the preset-modified
// mark and the skin choice.
#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "plugin/RyxAudioProcessor.h"

namespace
{
/** True on the message thread, or on a thread that holds the message-manager lock (the preset
    loader's thread while it applies a preset). */
bool mayTellMessageThreadListeners()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->currentThreadHasLockedMessageManager();
}

constexpr float layoutNudge = 0.1f;
} // namespace

void RyxAudioProcessor::parameterChanged (PluginParameter* parameter, double value, double normalisedValue)
{
    if (parameter == pitchWheel)
    {
        synth.applyPitchWheel ((float) value * 0.01f);
        return;
    }
    if (parameter == modWheel)
    {
        // The chord strum reads the wheel itself at the start of each block.
        synth.applyModWheel ((float) value / 127.0f);
        return;
    }

    const bool on = normalisedValue > 0.5;
    if (parameter == cmdActive)
    {
        if (cmd->on == on)
            return;
        cmd->on = on;
        if (!on)
            cmd->allNotesOffPending.store (1, std::memory_order_release);
        cmd->notifyChanged();
        return;
    }
    if (parameter == arpOnOff)
    {
        if (arp->enabled == on)
            return;
        arp->enabled = on;
        arp->resetPending.store (1, std::memory_order_release);
        return;
    }

    for (int j = 0; j < (int) samplerParameters.size(); ++j)
    {
        const auto& p = samplerParameters[(size_t) j];
        if (parameter == p.start || parameter == p.end || parameter == p.loopStart)
        {
            samplerPositionChanged (j, parameter);
            return;
        }
    }

    for (int i = 0; i < (int) oscParameters.size(); ++i)
        if (parameter == oscParameters[(size_t) i].subType)
        {
            // A file load never runs on the audio thread (automation, MIDI learn).
            if (mayTellMessageThreadListeners())
                loadSubWave (i);
            else
                relay.raise (firstSubWaveRequest + i);
            return;
        }
}

void RyxAudioProcessor::samplerPositionChanged (int j, PluginParameter* changed)
{
    // Start stays at or below end, and the loop start keeps its place in the sample while the
    // bounds move, pushed along when a bound passes it. The nested reactions that the settings
    // below cause find everything consistent.
    const auto& p = samplerParameters[(size_t) j];
    auto& loopStart = samplerLoopStarts[(size_t) j];

    if (changed == p.loopStart)
    {
        const auto s = p.start->getValue(), e = p.end->getValue();
        loopStart = s + (e - s) * p.loopStart->getValue();
        return;
    }

    const bool movedStart = changed == p.start;
    auto* moved = movedStart ? p.start : p.end;
    auto* other = movedStart ? p.end : p.start;

    auto bound = moved->getValue();
    const auto limit = other->getValue();
    if (movedStart ? limit < bound : limit > bound)
    {
        setNotifyingHost (moved, limit);
        bound = limit;
    }

    if (movedStart ? loopStart < bound : loopStart > bound)
    {
        loopStart = bound;
        setNotifyingHost (p.loopStart, movedStart ? 0.0f : 1.0f);
        return;
    }

    const auto s = p.start->getValue(), e = p.end->getValue();
    if (e > s)
        setNotifyingHost (p.loopStart, (loopStart - s) / (e - s));
}

void RyxAudioProcessor::loadSubWave (int oscillator)
{
    const auto k = oscParameters[(size_t) oscillator].subType->getIntValue();
    synth.loadSubOscWave (oscillator, juce::isPositiveAndBelow (k, synth.subWaveFiles.size())
                                          ? synth.subWaveFiles[k]
                                          : juce::String());
}

void RyxAudioProcessor::setNotifyingHost (PluginParameter* parameter, float normalisedValue)
{
    parameter->setValueNotifyingHost (normalisedValue);
}

//==================================================================================================
std::function<void()> RyxAudioProcessor::makePresetModifiedCallback()
{
    return [this] { markPresetModified(); };
}

void RyxAudioProcessor::markPresetModified()
{
    auto& loader = getPresetManager();
    if (loadingState.load() || loader.hasBeenModified())
        return;

    // Host automation and learned controllers change parameters on the audio thread: the
    // loader's listeners are told on the message thread.
    if (mayTellMessageThreadListeners())
        loader.setHasBeenModified (true);
    else
        relay.raise (presetModifiedRequest);
}

void RyxAudioProcessor::handleRelayedRequest (int request)
{
    if (request == presetModifiedRequest)
    {
        if (!loadingState.load())
            getPresetManager().setHasBeenModified (true);
        return;
    }
    if (request == wheelsMovedRequest)
    {
        modWheelValue = synth.modWheelPosition.load();
        pitchWheelValue = synth.pitchWheelPosition.load();
        return;
    }

    const int oscillator = request - firstSubWaveRequest;
    if (juce::isPositiveAndBelow (oscillator, (int) oscParameters.size()))
        loadSubWave (oscillator);
}

void RyxAudioProcessor::presetFileChanged (PluginPresetManager*, const juce::File&)
{
    // A device whose preset is locked keeps the switch it had before the preset was loaded.
    if (arpLockedAtLoad)
        setNotifyingHost (arpOnOff, arpOnAtLoad ? 1.0f : 0.0f);
    if (cmdLockedAtLoad)
        setNotifyingHost (cmdActive, cmdOnAtLoad ? 1.0f : 0.0f);
}

void RyxAudioProcessor::updateProgramDisplay()
{
    updateHostDisplay (juce::AudioProcessorListener::ChangeDetails()
                           .withLatencyChanged (true)
                           .withParameterInfoChanged (true)
                           .withProgramChanged (true));
}

void RyxAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &getSettingsFile())
        applySettings();
}

void RyxAudioProcessor::applySettings()
{
    auto& settings = getSettingsFile();

    const bool hd = settings.getBoolValue ("hdOn", true);
    if (hd != synth.hdMode)
    {
        synth.hdMode = hd;
        synth.reloadWavetablesForHdMode();
    }

    const bool loadPresetSkins = settings.getBoolValue ("loadPresetsSkinsButton", false);
    if (ignorePresetSkins != !loadPresetSkins)
    {
        ignorePresetSkins = !loadPresetSkins;
        tellSkinListeners ([=] (SkinListener& l) { l.loadPresetsSkinsChanged (loadPresetSkins); });
    }

    setTheme (settings.getValue ("theme", defaultTheme));
    setLayout (layout); // the layout again, under a rule that may have changed
}

//==================================================================================================
void RyxAudioProcessor::tellSkinListeners (const std::function<void (SkinListener&)>& call)
{
    // A listener may remove itself or others during its call.
    const auto walk = skinListeners;
    for (int i = walk.size(); --i >= 0;)
        if (skinListeners.contains (walk.getUnchecked (i)))
            call (*walk.getUnchecked (i));
}

void RyxAudioProcessor::setTheme (const juce::String& newTheme)
{
    if (newTheme != theme)
    {
        theme = newTheme;
        tellSkinListeners ([this] (SkinListener& l) { l.themeChanged (theme); });
    }

    // While a layout shows and preset skins are allowed, the layout stays.
    if (ignorePresetSkins || !activeSkinFromLayout)
    {
        activeSkinFromLayout = false;
        if (activeSkin != theme)
        {
            activeSkin = theme;
            tellSkinListeners ([this] (SkinListener& l) { l.skinChanged (activeSkin, false); });
        }
    }
}

void RyxAudioProcessor::setLayout (const juce::String& newLayout)
{
    if (newLayout != layout)
    {
        layout = newLayout;
        tellSkinListeners ([this] (SkinListener& l) { l.layoutChanged (layout); });

        // Hosts save a state only when they see a parameter move.
        if (internalParam != nullptr)
        {
            auto nudged = internalParam->getValue() + layoutNudge;
            if (nudged > 1.0f)
                nudged -= 1.0f;
            setNotifyingHost (internalParam, nudged);
        }
    }

    if (layout.isEmpty())
    {
        activeSkinFromLayout = false;
        setTheme (theme);
        return;
    }

    if (ignorePresetSkins)
        return;

    activeSkinFromLayout = true;
    if (activeSkin != layout)
    {
        activeSkin = layout;
        tellSkinListeners ([this] (SkinListener& l) { l.skinChanged (activeSkin, true); });
    }
}
