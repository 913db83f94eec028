#pragma once
#include <functional>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>
#include <wx/window.h>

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

// Runs pending events for a short while (after input the window has no
// state to wait for).
inline void Settle(int ms = 50)
{
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < end) {
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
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
