// CMDProcessor's state form (in the plug-in state as "cmd", in chord presets as "Preset"), the
// chord-preset files and the preset listeners.
#include "chords/CMDProcessor.h"

#include "core/XmlReader.h"
namespace
{
/** Stored notes read from a file are kept within this distance of 0. */
constexpr juce::int64 noteLimit = 1 << 16;

/** The leading whole number of an attribute (0 when missing or not a number), saturated so that a
    long run of digits cannot overflow. */
int readNumber (const juce::XmlElement& element, const char* attribute, int fallback)
{
    if (!element.hasAttribute (attribute))
        return fallback;
    // Held here: trimStart may return a new string, and the pointer must not outlive it.
    const auto trimmed = element.getStringAttribute (attribute).trimStart();
    auto text = trimmed.getCharPointer();
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    juce::int64 value = 0;
    for (; text.isDigit(); ++text)
        value = juce::jmin (noteLimit, value * 10 + (*text - '0'));
    return (int) (negative ? -value : value);
}

/** The "Value" of every "OutputNote" child, in order, each once, as many as a chord holds. */
template <typename Chord>
void readNotes (const juce::XmlElement& element, Chord& chord)
{
    chord.clear();
    for (const auto* note : element.getChildWithTagNameIterator ("OutputNote"))
    {
        chord.addIfNotAlreadyThere (readNumber (*note, "Value", 0));
        if (chord.isFull())
            break;
    }
}
} // namespace

void CMDProcessor::writeNoteListElement (juce::XmlElement& parent, int value, const juce::Array<int>& notes,
                                         const juce::String& tag)
{
    auto* element = parent.createNewChildElement (tag);
    element->setAttribute ("Value", value);
    for (const int n : notes)
        element->createNewChildElement ("OutputNote")->setAttribute ("Value", n);
}

void CMDProcessor::writeState (juce::XmlElement& target) const
{
    // The file is looked at before the lock: the audio thread never waits for a disk.
    if (const auto file = getPresetFile(); file != juce::File() && file.existsAsFile())
        target.createNewChildElement ("CMDPreset")
            ->setAttribute ("PresetFile", file.getRelativePathFrom (presetsFolder));

    const juce::ScopedLock sl (lock);
    chordMap.forEach ([&target] (int inputNote, const Chord& chord) {
        writeNoteListElement (target, inputNote, chord.toArray(), "InputNote");
    });
    writeNoteListElement (target, singleRoot, singleChord.toArray(), "SingleMode");
    target.setAttribute ("MultiOn", isMultiMode() ? 1 : 0);
}

void CMDProcessor::readState (const juce::XmlElement& source, bool force)
{
    if (presetLocked.load() && !force)
        return;

    // Read aside, then swapped in under the lock in one step.
    ChordMap incoming;
    Chord chord;
    for (const auto* element : source.getChildWithTagNameIterator ("InputNote"))
    {
        readNotes (*element, chord);
        incoming.set (readNumber (*element, "Value", 0), chord); // a full map ignores the rest
    }
    Chord single;
    if (const auto* element = source.getChildByName ("SingleMode"))
        readNotes (*element, single);

    {
        const juce::ScopedLock sl (lock);
        allNotesOffPending.store (1, std::memory_order_release);
        chordMap.swapWith (incoming);
        singleChord = single;
    }

    // The host hears of the mode outside the lock.
    if (multiModeParam != nullptr)
        multiModeParam->setValueNotifyingHost (readNumber (source, "MultiOn", 1) > 0 ? 1.0f : 0.0f);
    notifyChanged();
}

bool CMDProcessor::loadPresetFile (const juce::File& file)
{
    if (!file.existsAsFile())
        return false;
    const auto xml = XmlReader::parse (file);
    if (xml == nullptr)
        return false;

    readState (*xml, true);
    setPresetFile (file);
    sendPresetChanged();
    return true;
}

UserFileWriter::Result CMDProcessor::savePresetFile (const juce::File& file) const
{
    juce::XmlElement root ("Preset");
    writeState (root);
    return UserFileWriter::writeXml (file, root);
}

void CMDProcessor::setPresetLocked (bool locked)
{
    presetLocked.store (locked);
    if (multiModeParam != nullptr)
        multiModeParam->skipOnLoad.store (locked);
    notifyChanged();
}

void CMDProcessor::setPresetFile (const juce::File& file)
{
    const juce::ScopedLock sl (lock);
    presetFile = file;
}

juce::File CMDProcessor::getPresetFile() const
{
    const juce::ScopedLock sl (lock);
    return presetFile;
}

void CMDProcessor::sendPresetChanged()
{
    const auto path = getPresetFile().getFullPathName();
    const auto walk = listeners;
    for (int i = walk.size(); --i >= 0;)
        if (listeners.contains (walk.getUnchecked (i)))
            walk.getUnchecked (i)->cmdPresetChanged (path);
}
