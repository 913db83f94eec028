#pragma once
#include <gtest/gtest.h>
#include <vector>
#include <wx/dialog.h>
#include <wx/uiaction.h>

#include "common/GuiWait.h"
#include "common/UserKeys.h"

// Whether the dialog came on screen and has the keyboard: the window
// manager made it active, the X server sends it the keys (the toolkit takes
// them a moment later), and the focus is inside it, on `target` when given.
inline bool HasTheKeyboard(wxDialog& dialog, wxWindow* target = nullptr, int timeoutMs = 8000)
{
    const std::string title = dialog.GetTitle().utf8_string();
    return WaitFor(
        [&] {
            wxWindow* focus = wxWindow::FindFocus();
            return dialog.IsShownOnScreen() && focus && (target ? focus == target : wxGetTopLevelParent(focus) == &dialog) &&
                   UserKeys::ActiveTitle() == title && UserKeys::FocusTitle() == title;
        },
        timeoutMs);
}

// Types on the real keyboard into a dialog once it is on screen, is the
// window the window manager gave the keyboard to, and `target` has the
// focus inside it, as a reader types. A dialog that never gets there fails
// the test and is closed instead of waiting for ever.
inline void TypeWhenFocused(wxDialog& dialog, wxWindow* target, std::vector<int> keys)
{
    dialog.CallAfter([&dialog, target, keys] {
        if (!HasTheKeyboard(dialog, target)) {
            ADD_FAILURE() << "the window \"" << dialog.GetTitle() << "\" never took the keyboard";
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        wxUIActionSimulator sim;
        for (int key : keys) {
            sim.Char(key);
            InputTaken();
        }
    });
}
