#include "contest/KeywordDlg.h"
#include "contest/KeyPanel.h"

KeywordDlg::KeywordDlg(wxWindow* parent, int result, const wxString& name, const wxString& title,
                       const wxBitmap& picture)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Ключевое слово"), wxDefaultPosition, wxSize(200, 250),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxWANTS_CHARS, "dialog")
{
    m_panel = new KeyPanel(this, result, name, title, picture);
    Centre(wxBOTH);
}
