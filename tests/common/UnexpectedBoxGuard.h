#pragma once
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "common/RealBoxAnswerer.h"

// A message box that no test waits for fails the test and is closed at once
// with Cancel, instead of waiting for a person who never comes.
class UnexpectedBoxGuard : public wxModalDialogHook {
public:
    UnexpectedBoxGuard() { Register(); }
    ~UnexpectedBoxGuard() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (!box || RealBoxAnswerer::Active() > 0) return wxID_NONE;
        ADD_FAILURE() << "unexpected message box \"" << box->GetCaption().utf8_string() << "\": "
                      << box->GetMessage().utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};
