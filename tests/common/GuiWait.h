#pragma once
#include <functional>
#include <wx/weakref.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "common/UserKeys.h"

// Lets the toolkit run until the condition holds or the time is up; never a
// fixed sleep.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const wxLongLong end = wxGetLocalTimeMillis() + timeoutMs;
    while (!condition()) {
        if (wxGetLocalTimeMillis() > end) return false;
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    return true;
}

// Every input event sent so far (the real pointer and keys through the X
// server) has reached the program and been handled: the server's queue is
// synced, then the toolkit runs until no event waits.
bool InputTaken(int timeoutMs = 3000);

// Where the window manager has put a window: a dialog just shown may still
// be moved to its place, and a click must not land where it was.
inline bool WaitStill(wxWindow* window, int timeoutMs = 3000)
{
    wxPoint last(-1, -1);
    int steady = 0;
    return WaitFor(
        [&] {
            const wxPoint now = window->GetScreenPosition();
            steady = now == last ? steady + 1 : 0;
            last = now;
            return steady >= 10;
        },
        timeoutMs);
}

// The real pointer moved to a point of the screen, once the X server has it
// there and the window under it has taken the move.
inline void PointerTo(const wxPoint& at)
{
    wxUIActionSimulator().MouseMove(at);
    WaitFor([&] { return wxGetMouseState().GetPosition() == at; }, 2000);
    InputTaken();
}

// A key pressed on the real keyboard into a window once it has the focus,
// and its top-level window the X server's keyboard (the toolkit takes it a
// moment after the window manager activates the window), and handled.
inline void PressOn(wxWindow* window, int key, int modifiers = wxMOD_NONE)
{
    window->SetFocus();
    WaitFor([&] { return wxWindow::FindFocus() == window; }, 2000);
    const wxWindow* top = wxGetTopLevelParent(window);
    const std::string title = top ? top->GetLabel().utf8_string() : std::string();
    if (!title.empty()) WaitFor([&] { return UserKeys::FocusTitle() == title; }, 5000);
    wxUIActionSimulator().Char(key, modifiers);
    InputTaken();
}

// Whether a popup (a menu, a choice's list) holds the pointer now.
bool PointerGrabbed();

// A window drawn and the drawing on the X server, where a screenshot sees it.
void Painted(wxWindow* window);

// A window destroyed (a frame goes at the next idle time): once it is gone.
inline bool Gone(wxWindow* window, int timeoutMs = 5000)
{
    wxWeakRef<wxWindow> ref(window);
    return WaitFor([&] { return !ref; }, timeoutMs);
}

// A newly shown top-level window once the window manager has made it the
// active one, as a reader sees it before opening a dialog over it: a dialog
// shown sooner may lose the keyboard to its parent arriving late.
inline bool ShownAndActive(wxTopLevelWindow* window, int timeoutMs = 8000)
{
    window->Show();
    return WaitFor([&] { return window->IsShownOnScreen() && window->IsActive(); }, timeoutMs);
}

// Waits until a newly shown top-level window has its final size: the window
// manager adds its frame a moment after showing, and the toolkit reports odd
// sizes in between.
inline bool WaitUntilPlaced(wxWindow* window, int timeoutMs = 3000)
{
    wxSize last;
    int steady = 0;
    return WaitFor(
        [&] {
            const wxSize now = window->GetClientSize();
            steady = now == last && window->IsShownOnScreen() && now.x > 50 && now.y > 50 ? steady + 1 : 0;
            last = now;
            return steady >= 25;
        },
        timeoutMs);
}
