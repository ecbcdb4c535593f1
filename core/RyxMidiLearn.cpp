/*
 * Keeps the MIDI learn map, which gives each controller a list of host parameter indices. Every
 * writer copies the whole map under mapLock, changes the copy and publishes it, while
 * processControllers reads the published pointer without a lock. Parameter IDs are indexed once at
 * construction, in host order, so a list entry is a position in getParameters(). A learn armed by
 * setLearnTarget is completed on the audio thread, which stores the target and controller as one
 * pair and raises the relay; bindLearned then calls addMapping on the message thread. Each bind
 * and unbind is noted in changes, and handleAsyncUpdate merges those entries into the shared
 * settings key.
 */
#include "core/RyxMidiLearn.h"

#include "core/PluginProcessor.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "core/XmlReader.h"

#include <thread>
#include <vector>

// current starts as an empty Map, so copyOfCurrent and processControllers have a map to
// dereference from construction on.
RyxMidiLearn::RyxMidiLearn (PluginProcessor& owner) : processor (owner), current (new Map())
{
    for (auto* p : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
        {
            // emplace keeps the first position of a repeated ID, so indexOfParameter finds that
            // one. With IDs "a","b","a", "a" maps to 0, and index 2 is reached only through idOf.
            indexOfID.emplace (withId->paramID, parameterIDs.size()); // the first of a name
            parameterIDs.add (withId->paramID);
        }
    // Processes merge the stored map one controller at a time, as instances do (handleAsyncUpdate).
    processor.getSettingsFile().mergeAttributesOf (settingsKey);
}

int RyxMidiLearn::indexOfParameter (const juce::String& parameterID) const
{
    const auto found = indexOfID.find (parameterID);
    return found != indexOfID.end() ? found->second : -1;
}

RyxMidiLearn::~RyxMidiLearn()
{
    // The relay and the pending update are stopped before the published map is freed, because
    // bindLearned and handleAsyncUpdate both read it.
    relay.stop();
    cancelPendingUpdate();
    delete current.exchange (nullptr);
}

std::unique_ptr<RyxMidiLearn::Map> RyxMidiLearn::copyOfCurrent() const
{
    // Writers edit this copy, never the published map, so the audio thread never sees a list half
    // changed.
    return std::make_unique<Map> (*current.load());
}

void RyxMidiLearn::publish (std::unique_ptr<Map> newMap)
{
    // `old` frees the previous map when it goes out of scope, which happens only after the loop
    // has seen readerActive drop. processControllers holds that flag true while it walks a map.
    std::unique_ptr<Map> old (current.exchange (newMap.release()));
    while (readerActive.load())
        std::this_thread::yield();
}

juce::String RyxMidiLearn::idOf (int index) const
{
    return juce::isPositiveAndBelow (index, parameterIDs.size()) ? parameterIDs[index] : juce::String();
}

// Each list the index leaves is recorded in changes, so the next save drops that binding from the
// settings too; keepCC lets addMapping leave the target list alone.
bool RyxMidiLearn::unbind (Map& map, int index, int keepCC)
{
    // An unknown ID (-1) stands for no parameter: it is bound nowhere.
    if (index < 0)
        return false;
    bool found = false;
    for (int cc = 0; cc < numControllers; ++cc)
        if (cc != keepCC && map.lists[(size_t) cc].contains (index))
        {
            map.lists[(size_t) cc].removeAllInstancesOf (index);
            changes.unbind (cc, idOf (index));
            found = true;
        }
    return found;
}

void RyxMidiLearn::addMapping (const juce::String& parameterID, int cc)
{
    // An out-of-range controller number returns with no change, no save and no notification.
    if (!juce::isPositiveAndBelow (cc, numControllers))
        return;

    {
        const juce::ScopedLock sl (mapLock);
        auto map = copyOfCurrent();
        const int index = indexOfParameter (parameterID);
        unbind (*map, index, cc);
        map->lists[(size_t) cc].addIfNotAlreadyThere (index);
        map->hasEntry[(size_t) cc] = true;
        changes.bind (cc, idOf (index));
        publish (std::move (map));
    }

    // Once the lock is released, the save is queued and listeners are told. Learning is then
    // disarmed, so the next controller moves parameters instead of learning again.
    triggerAsyncUpdate();
    sendChangeMessage();
    learnTargetIndex.store (-1);
}

void RyxMidiLearn::removeMapping (const juce::String& parameterID)
{
    const int index = indexOfParameter (parameterID);
    {
        const juce::ScopedLock sl (mapLock);
        auto map = copyOfCurrent();
        // Only a map that changed is published. The queued save writes nothing if changes is empty
        // and the stored value is already a map.
        if (unbind (*map, index, -1))
            publish (std::move (map));
    }
    triggerAsyncUpdate();
    sendChangeMessage();
}

juce::Array<int> RyxMidiLearn::readList (const juce::String& value) const
{
    // A controller drives at most every parameter once: a longer list is cut there.
    juce::Array<int> list;
    // An ID that is not found gives -1; readFromXml and processControllers both skip such entries.
    for (const auto& id : MidiMapChanges::entriesOf (value, parameterIDs.size()))
        list.add (indexOfParameter (id));
    return list;
}

void RyxMidiLearn::readFromXml (const juce::XmlElement& element)
{
    bool changed = false;
    {
        const juce::ScopedLock sl (mapLock);
        auto map = copyOfCurrent();

        // Where each parameter is bound, known once: a parameter named again moves to the
        // controller named last, and the lists it left are tidied once at the end, so a map that
        // names controllers over and over costs what it holds.
        std::vector<int> controllerOf ((size_t) parameterIDs.size(), -1);
        // A parameter found in several lists ends up with the last controller scanned: with index
        // 5 in cc 1 and cc 7, controllerOf[5] is 7, and the tidy pass below removes it from cc 1.
        for (int cc = 0; cc < numControllers; ++cc)
            for (int index : map->lists[(size_t) cc])
                if (juce::isPositiveAndBelow (index, parameterIDs.size()))
                    controllerOf[(size_t) index] = cc;

        // The count is taken once: the element counts along its list.
        for (int i = 0, n = element.getNumAttributes(); i < n; ++i)
        {
            // Attributes that name no controller give a negative number and are skipped.
            const int cc = MidiMapChanges::controllerNamedBy (element.getAttributeName (i));
            if (cc < 0)
                continue;

            // The list is replaced: what it held goes, what the map names is bound here (and
            // leaves its other controllers).
            auto& list = map->lists[(size_t) cc];
            for (int index : list)
                if (index >= 0)
                {
                    // The entry is cleared only if it still points here, so a parameter that this
                    // element already moved to another controller keeps its new place.
                    if (controllerOf[(size_t) index] == cc)
                        controllerOf[(size_t) index] = -1;
                    changes.unbind (cc, idOf (index));
                }
            list = readList (element.getAttributeValue (i));
            for (int index : list)
                if (index >= 0)
                {
                    controllerOf[(size_t) index] = cc;
                    changes.bind (cc, idOf (index));
                }
            map->hasEntry[(size_t) cc] = true;
            changed = true;
        }

        if (changed)
        {
            // With "cc1=a" then "cc2=a", controllerOf[a] is 2, so a is removed from cc 1's list.
            // Entries of -1 have no owner and stay.
            for (int cc = 0; cc < numControllers; ++cc)
                map->lists[(size_t) cc].removeIf (
                    [&] (int index) { return index >= 0 && controllerOf[(size_t) index] != cc; });
            publish (std::move (map));
        }
    }
    // Listeners hear only of a real change, but the save is queued either way.
    if (changed)
        sendChangeMessage();
    // A map read from a file becomes the stored one as well.
    triggerAsyncUpdate();
}

void RyxMidiLearn::writeController (juce::XmlElement& element, int cc, const juce::Array<int>& list) const
{
    const auto name = MidiMapChanges::attributeNameOf (cc);
    // An empty list removes the attribute rather than storing an empty controller.
    if (list.isEmpty())
    {
        element.removeAttribute (name);
        return;
    }

    juce::StringArray ids;
    // An index outside the parameter list is written as an empty item, which readList skips when
    // the map is read back.
    for (int index : list)
        ids.add (juce::isPositiveAndBelow (index, parameterIDs.size()) ? parameterIDs[index]
                                                                       : juce::String());
    element.setAttribute (name, ids.joinIntoString (";"));
}

void RyxMidiLearn::writeToXml (juce::XmlElement& element) const
{
    const juce::ScopedLock sl (mapLock);
    // Only controllers marked in hasEntry are written; any other attribute the element holds is
    // left as it was.
    const auto* map = current.load();
    for (int cc = 0; cc < numControllers; ++cc)
        if (map->hasEntry[(size_t) cc])
            writeController (element, cc, map->lists[(size_t) cc]);
}

void RyxMidiLearn::readFromSettings()
{
    if (const auto stored = XmlReader::parse (processor.getSettingsFile().getValue (settingsKey)))
        readFromXml (*stored);
    // changes is cleared after the read, so the bindings just loaded are not written back as this
    // instance's own edits.
    takeListsAsStored();
}

void RyxMidiLearn::takeListsAsStored()
{
    const juce::ScopedLock sl (mapLock);
    changes.clear();
}

void RyxMidiLearn::setLearnTarget (const juce::String& parameterID)
{
    learnTargetIndex.store (parameterID.isEmpty() ? -1 : indexOfParameter (parameterID));
}

juce::String RyxMidiLearn::getLearnTarget() const
{
    const int index = learnTargetIndex.load();
    return index >= 0 ? parameterIDs[index] : juce::String();
}

void RyxMidiLearn::processControllers (const juce::MidiBuffer& midi)
{
    const auto& params = processor.getParameters();
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        if (!message.isController())
            continue;

        const int cc = message.getControllerNumber();
        const int target = learnTargetIndex.load();
        // While a learn is armed, a controller message is consumed and moves no parameter. The
        // compare-exchange lets only one message claim the target. For example, target 3 with cc
        // 74 is stored as 3 * 128 + 74 = 458.
        if (target >= 0)
        {
            // Binding allocates and locks: the message thread makes it.
            auto expected = target;
            if (learnTargetIndex.compare_exchange_strong (expected, -1))
            {
                learnedPair.store (target * numControllers + cc);
                relay.raise (0);
            }
            continue;
        }

        // Controller value 64 gives 64 / 127, about 0.504.
        const float value = (float) message.getControllerValue() / 127.0f;
        readerActive.store (true);
        if (const auto* map = current.load())
            for (int index : map->lists[(size_t) cc])
                if (juce::isPositiveAndBelow (index, params.size()))
                    params.getUnchecked (index)->setValueNotifyingHost (value);
        readerActive.store (false);
    }
}

juce::Array<int> RyxMidiLearn::getMapping (int cc) const
{
    const juce::ScopedLock sl (mapLock);
    return juce::isPositiveAndBelow (cc, numControllers) ? current.load()->lists[(size_t) cc]
                                                         : juce::Array<int>();
}

int RyxMidiLearn::getControllerFor (const juce::String& parameterID) const
{
    const int index = indexOfParameter (parameterID);
    const juce::ScopedLock sl (mapLock);
    for (int cc = 0; cc < numControllers; ++cc)
        if (current.load()->lists[(size_t) cc].contains (index))
            return cc;
    return -1;
}

void RyxMidiLearn::bindLearned()
{
    // exchange takes a waiting pair exactly once. For 458, 458 / 128 gives parameter 3 and 458 %
    // 128 gives controller 74.
    const int pair = learnedPair.exchange (-1);
    if (pair >= 0)
        addMapping (parameterIDs[pair / numControllers], pair % numControllers);
}

void RyxMidiLearn::handleAsyncUpdate()
{
    // Other instances and processes write the same key: only what this one changed is written,
    // entry by entry, into what they stored. A value that is no map of ours gets our whole map.
    auto& settings = processor.getSettingsFile();
    // The settings lock is taken before mapLock, so both locks are held while pending changes are
    // collected.
    const juce::ScopedLock sl (settings.getLock());
    MidiMapChanges written;
    {
        const juce::ScopedLock mapLocked (mapLock);
        // swap empties changes, so edits made during this save are kept for the next one.
        std::swap (written, changes);
        const auto stored = XmlReader::parse (settings.getValue (settingsKey));
        // If the stored value is missing or is not a RyxMidiMap element, every current binding is
        // added to what gets written.
        if (stored == nullptr || !stored->hasTagName (elementName))
        {
            const auto& lists = current.load()->lists;
            for (int cc = 0; cc < numControllers; ++cc)
                for (int index : lists[(size_t) cc])
                    written.bind (cc, idOf (index));
        }
    }
    if (written.isEmpty())
        return; // nothing of ours changed

    // written is captured by value and applied entry by entry to the element stored under the key.
    settings.editDocument (settingsKey, elementName,
                           [written] (juce::XmlElement& map) { written.applyTo (map); });
}
