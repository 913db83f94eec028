#pragma once
#include <gtest/gtest.h>
#include <vector>
#include <wx/dialog.h>
#include <wx/uiaction.h>

#include "common/GuiWait.h"
#include "common/UserKeys.h"

// Types on the real keyboard into a dialog once it is on screen, is the
// window the window manager gave the keyboard to, and `target` has the
// focus inside it, as a reader types. A dialog that never gets there fails
// the test and is closed instead of waiting for ever.
inline void TypeWhenFocused(wxDialog& dialog, wxWindow* target, std::vector<int> keys)
{
    dialog.CallAfter([&dialog, target, keys] {
        const std::string title = dialog.GetTitle().utf8_string();
        const bool ready = WaitFor(
            [&] {
                return dialog.IsShownOnScreen() && wxWindow::FindFocus() == target && UserKeys::ActiveTitle() == title &&
                       UserKeys::FocusTitle() == title;
            },
            8000);
        if (!ready) {
            ADD_FAILURE() << "the window \"" << title << "\" never took the keyboard";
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
