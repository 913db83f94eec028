#include "gui/MessageBoxSink.h"
#include "gui/ModalGuard.h"

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h> // after msgdlg.h, which it builds on
#include <wx/weakref.h>

namespace {

// The keyboard back where it was once a box is answered: the window under
// it had lost its focus to the box, and Esc or Enter did nothing there
// until Tab was pressed.
class FocusBack {
public:
    explicit FocusBack(wxWindow* under) : m_was(wxWindow::FindFocus()), m_under(under) {}
    ~FocusBack()
    {
        if (m_was)
            m_was->SetFocus();
        else if (m_under)
            m_under->SetFocus();
    }

private:
    wxWeakRef<wxWindow> m_was, m_under;
};

} // namespace

void MessageBoxSink::Show(const wxString& text, const wxString& caption)
{
    const FocusBack back(ModalGuard::Over(m_parent));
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
    const FocusBack back(ModalGuard::Over(m_parent));
    // Every question the program asks is about deleting or replacing an
    // issue: Enter must not do it.
    return wxMessageBox(text, caption, wxYES_NO | wxNO_DEFAULT | wxCENTRE, ModalGuard::Over(m_parent)) == wxYES;
}

MessageSink::Choice MessageBoxSink::AskToSave(const wxString& text, const wxString& caption)
{
    const FocusBack back(ModalGuard::Over(m_parent));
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
