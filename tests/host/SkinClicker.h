#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class DefaultSkin;
class SkinLayout;
struct SkinPlacement;

/** Clicks and drags in a hosted editor where the Default skin places a named component, through
    the X test extension, so that the plug-in receives the events from the X server as it would
    from a person's mouse. A placement's window rectangle follows its chain of parents (across the
    skin's layout files) to the editor, scaled by the editor's UI scale (its width over the skin's).
    Message thread; the message loop runs between the events so that both sides handle them. */
class SkinClicker
{
public:
    /** view: the host's component that shows the plug-in's editor. */
    explicit SkinClicker (juce::Component& view);
    ~SkinClicker();

    /** False when the X display or its test extension is missing; nothing is sent then. */
    bool isAvailable() const { return display != nullptr; }

    /** The editor's UI scale as the view's size shows it. */
    float uiScale() const;

    /** The rectangle in 1x editor pixels of the named placement (in that parent when one is
        given, else the first of the name); empty when the skin places no such component. */
    juce::Rectangle<int> skinBoundsOf (const juce::String& name, const juce::String& parent = {}) const;
    /** The rectangle in 1x editor pixels of a component that an effect folder's layout (folder
        inside the skin's "FX" folder) places on the page filling the named panel; empty when
        either is not placed. */
    juce::Rectangle<int> pageBoundsOf (const juce::String& fxFolder, const juce::String& name,
                                       const juce::String& panel, const juce::String& panelParent) const;
    /** The same on the screen. */
    juce::Rectangle<int> screenBoundsOf (const juce::String& name, const juce::String& parent = {}) const;
    /** A point in 1x editor pixels on the screen. */
    juce::Point<int> toScreen (juce::Point<float> skinPoint) const;

    void moveTo (juce::Point<int> screenPoint);
    void click (juce::Point<int> screenPoint);
    /** Clicks at the centre of the named component; false when the skin does not place it. */
    bool click (const juce::String& name, const juce::String& parent = {});
    void doubleClick (juce::Point<int> screenPoint);
    /** Presses at from, moves to to in steps, releases; with shift held when asked. */
    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 12, bool withShift = false);
    /** Drags until condition() holds, a few times at most: a drag that the X server hands to a
        window of a test running alongside is lost, not delivered late. The message loop runs
        while it waits; returns condition()'s last answer. */
    bool dragUntil (juce::Point<int> from, juce::Point<int> to, const std::function<bool()>& condition,
                    int steps = 12);

private:
    void sendButton (bool down);
    void raiseEditor();
    void settle (int ms);
    const SkinPlacement* find (const juce::String& name, const juce::String& parent,
                               const SkinLayout** layout) const;

    juce::Component& view;
    void* display = nullptr;
    // The pointer is one for the whole X display, shared by tests running side by side.
    std::unique_ptr<juce::InterProcessLock> pointerLock;
};
