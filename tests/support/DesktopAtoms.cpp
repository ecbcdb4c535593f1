// Xvfb runs without a window manager, so the window-manager atoms JUCE asks for only if they
// exist are missing, and a desktop window (a call-out box, an editor) then fails with BadAtom.
// Creating them once before the tests run lets the editor tests open real windows.
//
// The runner also answers X errors as a host does, without ending the process: JUCE installs its
// own handler only in a standalone application, and Xlib's default one exits on any error. Tests
// share one display, so a window of a test running alongside can be destroyed between two of our
// requests about it (the focus window's parents), which is a BadWindow and nothing more.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace
{
int reportXError (Display* display, XErrorEvent* error)
{
    char text[80] = {};
    XGetErrorText (display, error->error_code, text, (int) sizeof (text));
    std::fprintf (stderr, "X error ignored: %s (request %d)\n", text, (int) error->request_code);
    return 0;
}

struct DesktopAtoms
{
    DesktopAtoms()
    {
        XSetErrorHandler (reportXError);
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;
        const char* names[] = {"WM_PROTOCOLS",
                               "WM_TAKE_FOCUS",
                               "WM_DELETE_WINDOW",
                               "_NET_WM_PING",
                               "WM_CHANGE_STATE",
                               "WM_STATE",
                               "_NET_WM_WINDOW_TYPE",
                               "_NET_WM_STATE",
                               "_NET_WM_STATE_HIDDEN",
                               "_NET_WM_STATE_FULLSCREEN",
                               "_NET_FRAME_EXTENTS",
                               "_NET_WORKAREA",
                               "_MOTIF_WM_HINTS",
                               "_NET_WM_WINDOW_TYPE_NORMAL",
                               "_NET_WM_WINDOW_TYPE_COMBO",
                               "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                               "_NET_WM_STATE_SKIP_TASKBAR",
                               "_NET_WM_STATE_ABOVE",
                               "_NET_WM_ICON",
                               "_NET_WM_PID",
                               "_NET_WM_NAME",
                               "UTF8_STRING",
                               "_NET_ACTIVE_WINDOW",
                               "_NET_WM_USER_TIME"};
        for (auto* name : names)
            XInternAtom (display, name, False);
        XSync (display, False);
        // Kept open: Xvfb resets (and forgets its atoms) when its last client disconnects.
    }
};

const DesktopAtoms atoms;
} // namespace
