/*
 * Runs the keyword dialog for the renderer's page and turns an accepted entry into progress on
 * that page. Any end code but kAccepted returns false before the entry is looked at; an accepted
 * one must pass SolutionCheck before the page is marked as modified and the header rebuilt.
 */
#include "contest/KeywordDlg.h"
#include "contest/KeyPanel.h"
#include "board/Assets.h"
#include "board/DrawBase.h"
#include "gui/MessageBoxSink.h"
#include "model/SolutionCheck.h"

KeywordDlg::KeywordDlg(wxWindow* parent, int result, const wxString& name, const wxString& title,
                       const wxBitmap& picture)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Ключевое слово"), wxDefaultPosition, wxSize(200, 250),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxWANTS_CHARS, "dialog")
{
    m_panel = new KeyPanel(this, result, name, title, picture);
    Centre(wxBOTH);
}

bool KeywordDlg::Ask(wxWindow* parent, DrawBase& renderer, const std::function<int(KeywordDlg&)>& run)
{
    NGPage& page = renderer.page();
    const wxBitmap picture(Assets::ToImage(page.Thumbnail()));
    KeywordDlg dialog(parent, renderer.play().Verdict(), page.name, page.title, picture);
    // The dialog lives on the stack, so ResultText can still be read after the modal loop has
    // ended.
    const int code = run ? run(dialog) : dialog.ShowModal();
    if (code != kAccepted) return false;
    if (!page.name.Contains(wxUniChar(0x0402))) return true; // nothing was to be typed
    MessageBoxSink sink(parent);
    if (!SolutionCheck::AcceptKeyword(page, dialog.ResultText(), sink)) return false;
    page.modified = true; // the title is progress too: it must reach the file
    renderer.BuildHeader();
    return true;
}
