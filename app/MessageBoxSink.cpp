/*
 * Shows messages and yes/no questions in modal wxWidgets boxes owned by m_parent; only a Yes
 * answer returns true.
 */
#include "app/MessageBoxSink.h"

#include <wx/msgdlg.h>

void MessageBoxSink::Show(const wxString& text, const wxString& caption)
{
    wxMessageBox(text, caption, wxOK | wxCENTRE, m_parent);
}

bool MessageBoxSink::Ask(const wxString& text, const wxString& caption)
{
    return wxMessageBox(text, caption, wxYES_NO | wxCENTRE, m_parent) == wxYES;
}
