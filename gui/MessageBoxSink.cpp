#include "gui/MessageBoxSink.h"
#include "gui/ModalGuard.h"

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h> // after msgdlg.h, which it builds on

void MessageBoxSink::Show(const wxString& text, const wxString& caption)
{
    // GTK's native box leaves its title empty when the caption is the
    // toolkit's own default text, so such a box is drawn by the toolkit.
    if (caption == wxMessageBoxCaptionStr) {
        wxGenericMessageDialog box(ModalGuard::Over(m_parent), text, caption, wxOK | wxCENTRE);
        box.ShowModal();
        return;
    }
    wxMessageBox(text, caption, wxOK | wxCENTRE, ModalGuard::Over(m_parent));
}

bool MessageBoxSink::Ask(const wxString& text, const wxString& caption)
{
    // Every question the program asks is about deleting or replacing an
    // issue: Enter must not do it.
    return wxMessageBox(text, caption, wxYES_NO | wxNO_DEFAULT | wxCENTRE, ModalGuard::Over(m_parent)) == wxYES;
}

MessageSink::Choice MessageBoxSink::AskToSave(const wxString& text, const wxString& caption)
{
    // As desktop editors ask: Enter saves, Esc stays.
    wxMessageDialog box(ModalGuard::Over(m_parent), text, caption, wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxCENTRE);
    box.SetYesNoCancelLabels(wxString::FromUTF8("Сохранить"), wxString::FromUTF8("Не сохранять"),
                             wxString::FromUTF8("Отмена"));
    switch (box.ShowModal()) {
    case wxID_YES: return Choice::Save;
    case wxID_NO: return Choice::Discard;
    default: return Choice::Stay;
    }
}
