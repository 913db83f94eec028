#pragma once
#include <wx/progdlg.h>

// The program's progress window. Over a modal dialog the window manager
// keeps a box above that dialog only when the box says it is modal too: a
// click on the main window raises the whole family, and a plain box fell
// under the dialog it belongs to, its Cancel out of reach.
class ProgressBox : public wxProgressDialog {
public:
    ProgressBox(const wxString& title, const wxString& message, int maximum, wxWindow* parent, int style);
};
