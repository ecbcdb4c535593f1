#pragma once

#include "arp/ArpSequencer.h"
#include "support/MessageLoop.h"
#include "support/TestProcessor.h"
#include "synth/modulation/MatrixTree.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace ArpPage
{
/** A sequencer with its owner, and a matrix document with one destination list. */
struct Sequencer
{
    TestProcessor owner;
    ArpSequencer arp{owner};
};

/** A mouse event on c at pos whose press was at down; eventComponent is c. */
inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> pos, juce::Point<int> down,
                                 int clicks = 1)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, pos.toFloat(), {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                             down.toFloat(), now, clicks, pos != down);
}

inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> pos)
{
    return mouseAt (c, pos, pos);
}

/** The store's notes as "step/pitch/octave:length" in document order. */
inline juce::String describeNotes (const ArpNoteStore& store)
{
    juce::StringArray texts;
    for (const auto& e : store.noteEntries)
        texts.add (e["step"].toString() + "/" + e["pitch"].toString() + "/" + e["octave"].toString() + ":" +
                   e["length"].toString());
    return texts.joinIntoString (" ");
}

inline void setPlain (PluginParameter* p, float plain)
{
    p->setValueNotifyingHost (p->convertTo0to1 (plain));
}
} // namespace ArpPage
