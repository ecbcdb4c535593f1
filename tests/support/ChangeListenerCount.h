#pragma once

#include <juce_events/juce_events.h>

/** How many change listeners a juce::ChangeBroadcaster holds. The framework keeps the list private;
    an explicit instantiation may name a private member, which gives the tests a pointer to it. */
namespace ChangeListenerCountDetail
{
using ListPointer = juce::ListenerList<juce::ChangeListener> juce::ChangeBroadcaster::*;

struct Tag
{
    friend ListPointer listOf (Tag);
};

template <ListPointer member>
struct Expose
{
    friend ListPointer listOf (Tag) { return member; }
};

template struct Expose<&juce::ChangeBroadcaster::changeListeners>;
} // namespace ChangeListenerCountDetail

inline int countChangeListeners (juce::ChangeBroadcaster& broadcaster)
{
    using namespace ChangeListenerCountDetail;
    return (broadcaster.*listOf (Tag{})).size();
}
