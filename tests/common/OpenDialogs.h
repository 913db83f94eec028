#pragma once
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "gui/ModalGuard.h"

// The program's windows as a reader sees them on the screen.
template <class T> T* Shown()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* t = dynamic_cast<T*>(w); t && t->IsShownOnScreen()) return t;
    return nullptr;
}

// The dialog on top of every other, by its title.
inline bool Innermost(const char* title)
{
    wxDialog* d = ModalGuard::Innermost();
    return d && d->GetTitle() == wxString::FromUTF8(title) && d->IsShownOnScreen();
}
