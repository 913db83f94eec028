#pragma once
#include <wx/string.h>

#include "base/LongWork.h"

class wxProgressDialog;
class wxWindow;

// Long work behind the program's progress window: nothing is shown for
// work shorter than `quietMs`; then a window over the innermost open dialog
// (else `parent`) shows how far the work is, with a Cancel button that
// stops it. Failures come back in the result for the caller to say.
class WorkWindow {
public:
    static LongWork::Result Run(wxWindow* parent, const wxString& title, const wxString& message,
                                const LongWork::Task& task, int quietMs = 0);
    // Runs work behind a progress window that is already shown (one window
    // for several exchanges with the site), pulsing it.
    static LongWork::Runner Pulsing(wxProgressDialog& progress);
    // A runner for callers that take one: Run with these words.
    static LongWork::Runner Behind(wxWindow* parent, const wxString& title, const wxString& message, int quietMs);
};
