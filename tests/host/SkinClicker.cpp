/*
 * Sends fake pointer, button and key events through the X test extension, at screen points worked
 * out from the Default skin's layout files. A placement is found by name, and its 1x rectangle is
 * lifted up its chain of parents to the editor. It is then scaled by the view's width over the
 * skin's and offset by the view's screen position. The skin is drawn once and shared by every
 * clicker. The constructor keeps the display only when XTest is present and holds a lock, named
 * after the display, for the clicker's whole life. Every event is followed by an XSync and a spell
 * of message loop.
 */
#include "SkinClicker.h"

#include "DefaultSkin.h"
#include "support/MessageLoop.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
// A parent chain stops at this name, and boundsIn measures against it.
constexpr const char* editorName = "RyxEditor";
// Time for the X server, the host's and the plug-in's event loops to pass one event on.
constexpr int eventSettleMs = 30;
// A lost drag is tried again this often, each time waited for this long.
constexpr int dragAttempts = 3, dragWaitMs = 4000;

/** The Default skin, drawn once for every clicker of the run. */
struct SharedSkin : public juce::DeletedAtShutdown
{
    SharedSkin()
        : fonts (juce::File (RYX_SKIN_FUTURE_FONT), juce::File (RYX_SKIN_TEMPESTA_FONT)), skin (fonts)
    {
    }

    SkinTypefaces fonts;
    DefaultSkin skin;
};

const DefaultSkin& defaultSkin()
{
    // The skin is built on first use. As a DeletedAtShutdown, it is deleted when JUCE shuts down.
    static auto* shared = new SharedSkin();
    return shared->skin;
}

// The display is kept as a void* so the header does not need Xlib.
Display* asDisplay (void* d)
{
    return static_cast<Display*> (d);
}
} // namespace

SkinClicker::SkinClicker (juce::Component& v) : view (v)
{
    auto* d = XOpenDisplay (nullptr);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (d != nullptr && !XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (d);
        d = nullptr;
    }
    display = d;
    if (display != nullptr)
    {
        // Only the digits are kept: display ":99" gives the lock "ryx-x-pointer-99".
        const auto displayName = juce::String (DisplayString (d)).retainCharacters ("0123456789");
        pointerLock = std::make_unique<juce::InterProcessLock> ("ryx-x-pointer-" + displayName);
        // Entering blocks until any other clicker on the same display has released the lock in its
        // destructor.
        pointerLock->enter();
    }
}

SkinClicker::~SkinClicker()
{
    if (pointerLock != nullptr)
        pointerLock->exit();
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

float SkinClicker::uiScale() const
{
    // A view twice the skin's width gives a scale of 2.
    return (float) view.getWidth() / (float) DefaultSkin::width;
}

// Returns the first matching placement in the order that layouts() yields them, with any parent
// accepted when parent is empty. *layout is only written on a match.
const SkinPlacement* SkinClicker::find (const juce::String& name, const juce::String& parent,
                                        const SkinLayout** layout) const
{
    const auto& skin = defaultSkin();
    for (const auto& [folder, candidate] : skin.layouts())
    {
        juce::ignoreUnused (folder);
        for (const auto& p : candidate->placements)
            if (p.name == name && (parent.isEmpty() || p.parent == parent))
            {
                *layout = candidate;
                return &p;
            }
    }
    return nullptr;
}

juce::Rectangle<int> SkinClicker::skinBoundsOf (const juce::String& name, const juce::String& parent) const
{
    const SkinLayout* layout = nullptr;
    const auto* placement = find (name, parent, &layout);
    if (placement == nullptr)
        return {};

    // Within its own layout file first; a chain that ends at a component another file places
    // (a page's layout ends at the page) goes on from that file's placement of it.
    auto bounds = layout->boundsIn (*placement, editorName);
    auto top = placement;
    // Depth is capped at 16, so a chain of parents that loops cannot run forever.
    for (int depth = 0; depth < 16 && top->parent != editorName; ++depth)
    {
        // Parents placed in the same file only move top up the chain. Their offsets are already
        // inside the bounds that boundsIn gave.
        const SkinPlacement* up = layout->find (top->parent, {});
        if (up == nullptr)
        {
            for (const auto& p : layout->placements)
                if (p.name == top->parent)
                    up = &p;
        }
        if (up != nullptr)
        {
            top = up;
            continue;
        }
        const SkinLayout* outer = nullptr;
        const auto* host = find (top->parent, {}, &outer);
        // The walk stops when no layout places the parent, or when the only placement found is
        // back in the current file.
        if (host == nullptr || outer == layout)
            break;
        // Crossing into another file adds the hosting placement's position in that file, plus its
        // childOffset.
        bounds += outer->boundsIn (*host, editorName).getPosition() + host->childOffset;
        layout = outer;
        top = host;
    }
    return bounds;
}

juce::Rectangle<int> SkinClicker::pageBoundsOf (const juce::String& fxFolder, const juce::String& name,
                                                const juce::String& panel,
                                                const juce::String& panelParent) const
{
    const auto panelBounds = skinBoundsOf (panel, panelParent);
    if (panelBounds.isEmpty())
        return {};
    for (const auto& [folder, layout] : defaultSkin().layouts())
        if (folder == "FX/" + fxFolder)
            if (const auto* p = layout->find (name, {}))
                return layout->boundsIn (*p, {}) + panelBounds.getPosition();
    return {};
}

juce::Point<int> SkinClicker::toScreen (juce::Point<float> skinPoint) const
{
    // Skin points are scaled first and then rounded. At a scale of 1.5, (10, 21) becomes (15, 32)
    // before the view's screen position is added.
    return view.getScreenPosition() + (skinPoint * uiScale()).roundToInt();
}

juce::Rectangle<int> SkinClicker::screenBoundsOf (const juce::String& name, const juce::String& parent) const
{
    const auto bounds = skinBoundsOf (name, parent);
    if (bounds.isEmpty())
        return {};
    const auto topLeft = toScreen (bounds.getPosition().toFloat());
    const auto bottomRight = toScreen (bounds.getBottomRight().toFloat());
    // Each corner is converted on its own, so the size follows the same rounding as the position.
    return {topLeft, bottomRight};
}

void SkinClicker::settle (int ms)
{
    // XSync waits until the server has processed the sent events. Only then does the message loop
    // let the host and plug-in handle them.
    XSync (asDisplay (display), False);
    runMessageLoopFor (ms);
}

void SkinClicker::moveTo (juce::Point<int> p)
{
    if (display == nullptr)
        return;
    // Screen -1 moves the pointer on the screen it is currently on.
    XTestFakeMotionEvent (asDisplay (display), -1, p.x, p.y, CurrentTime);
    settle (eventSettleMs);
}

void SkinClicker::raiseEditor()
{
    // Windows that other tests open on the same display may lie over ours.
    if (auto* top = view.getTopLevelComponent(); top != nullptr && top->isOnDesktop())
        top->toFront (false);
    settle (eventSettleMs);
}

void SkinClicker::sendButton (bool down)
{
    // Only a press raises the editor first, so the release lands on the same window as the press.
    if (down)
        raiseEditor();
    XTestFakeButtonEvent (asDisplay (display), Button1, down ? True : False, CurrentTime);
    settle (eventSettleMs);
}

void SkinClicker::click (juce::Point<int> p)
{
    if (display == nullptr)
        return;
    moveTo (p);
    sendButton (true);
    sendButton (false);
}

bool SkinClicker::click (const juce::String& name, const juce::String& parent)
{
    const auto bounds = screenBoundsOf (name, parent);
    if (bounds.isEmpty())
        return false;
    click (bounds.getCentre());
    return true;
}

void SkinClicker::doubleClick (juce::Point<int> p)
{
    if (display == nullptr)
        return;
    raiseEditor();
    moveTo (p);
    // Both press-release pairs are sent without a message-loop pause between them, so they arrive
    // close enough together to count as one double click.
    for (int i = 0; i < 2; ++i)
    {
        XTestFakeButtonEvent (asDisplay (display), Button1, True, CurrentTime);
        XTestFakeButtonEvent (asDisplay (display), Button1, False, CurrentTime);
        XSync (asDisplay (display), False);
    }
    settle (eventSettleMs);
}

void SkinClicker::drag (juce::Point<int> from, juce::Point<int> to, int steps, bool withShift)
{
    if (display == nullptr)
        return;
    auto* d = asDisplay (display);
    const auto shift = XKeysymToKeycode (d, XK_Shift_L);
    moveTo (from);
    if (withShift)
        XTestFakeKeyEvent (d, shift, True, CurrentTime);
    sendButton (true);
    // Each step moves i/steps of the way. For 12 steps down 120 pixels, that is 10 pixels each.
    steps = juce::jmax (1, steps);
    for (int i = 1; i <= steps; ++i)
        moveTo (from + ((to - from).toFloat() * ((float) i / (float) steps)).roundToInt());
    settle (60); // a display that follows a drag on a timer catches up
    sendButton (false);
    if (withShift)
        XTestFakeKeyEvent (d, shift, False, CurrentTime);
    settle (eventSettleMs);
}

bool SkinClicker::dragUntil (juce::Point<int> from, juce::Point<int> to,
                             const std::function<bool()>& condition, int steps)
{
    // The condition is checked before each attempt, so no drag is sent if it already holds. There
    // are at most three drags, each followed by up to four seconds of message loop.
    for (int attempt = 0; attempt < dragAttempts && !condition(); ++attempt)
    {
        drag (from, to, steps);
        runMessageLoopUntil (condition, dragWaitMs);
    }
    return condition();
}
