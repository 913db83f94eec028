#pragma once
#include <functional>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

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
