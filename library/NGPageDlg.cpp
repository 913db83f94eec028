/*
 * Shows the crosswords of an open issue as cards and ends with the chosen one as the issue's
 * currentPage. The canvas passes each choice to CardChosen, which plays the card or, in editing
 * mode, hands it to EditCard. The toggle button itself holds that mode, so there is no second flag
 * to keep in step. The window's size is kept in the options for the next time.
 */
#include "library/NGPageDlg.h"
#include "gui/MessageBoxSink.h"
#include "contest/SendDlg.h"
#include "library/EditorDlg.h"
#include "library/PageCanvas.h"
#include "library/PersonalIssue.h"
#include "model/NGNumber.h"
#include "model/SolutionCheck.h"
#include "settings/NGOptions.h"

#include <algorithm>
#include <wx/display.h>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

int NGPageDlg::SolvedCount(const NGNumber& issue)
{
    int solved = 0, total = 0;
    SolutionCheck::SolvedCount(issue, solved, total); // the issue list counts the same way
    return solved;
}

NGPageDlg::NGPageDlg(wxWindow* parent, NGNumber* issue)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Выбор кроссворда"), wxDefaultPosition, wxSize(592, 460),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      m_issue(issue)
{
    SetBackgroundColour(wxColour(127, 175, 175));
    const wxString count = wxString::Format(wxString::FromUTF8("Решённых кроссвордов: %d из %d"), SolvedCount(*issue),
                                            int(issue->pages.size()));
    m_cards = new PageCanvas(issue, this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_cards, 1, wxEXPAND);
    column->AddSpacer(4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(4);
    // Kept because SetEditing replaces the label with a prompt and later puts this text back.
    m_countText = count;
    // Without auto-resize the label keeps the width the sizer gave it, so a change of text stays
    // centred in the row.
    m_counted = new wxStaticText(this, wxID_ANY, count, wxDefaultPosition, wxDefaultSize,
                                 wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    // On the dialog's own light background: its own dark text, whatever the
    // desktop's theme says (a dark theme's light text was unreadable here).
    m_counted->SetForegroundColour(*wxBLACK);
    row->Add(m_counted, 1, wxALIGN_CENTER_VERTICAL);
    // Only the newspaper's issues take part in its contests; only the
    // reader's own are changed.
    if (!issue->personal) {
        row->AddSpacer(4);
        row->Add(new wxButton(this, ID_CONTEST, wxString::FromUTF8("Отправить заявку на конкурс")), 1);
    } else if (PersonalIssue::IsPersonal(issue->filePath)) {
        // IsPersonal reads the file's header again. A personal issue whose file no longer passes
        // gets neither button, and m_edit stays null.
        row->AddSpacer(4);
        m_edit = new wxToggleButton(this, ID_EDIT, wxString::FromUTF8("Изменить…"));
        m_edit->SetToolTip(wxString::FromUTF8("Открыть кроссворд этого номера в редакторе"));
        row->Add(m_edit, 0);
        m_edit->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { SetEditing(m_edit->GetValue()); });
        // Esc, wherever the focus is, first leaves the choice of a crossword to change.
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            // Other keys are skipped on, or the canvas would not receive its arrows and Enter.
            if (event.GetKeyCode() == WXK_ESCAPE && editing())
                SetEditing(false);
            else
                event.Skip();
        });
    }
    row->AddSpacer(4);
    row->Add(new wxButton(this, wxID_OK, wxString::FromUTF8("Закрыть")), 0);
    row->AddSpacer(4);
    column->Add(row, 0, wxEXPAND);
    column->AddSpacer(4);
    SetSizerAndFit(column);
    // The size the reader gave it last time, within the screen; never
    // smaller than one card.
    NGOptions& o = GetOptions();
    const wxRect work = wxDisplay(this).GetClientArea();
    // Replaces the minimum that SetSizerAndFit set, so the window can shrink to one card: 138 + 40
    // = 178 wide and at most 220 + 100 = 320 high.
    SetMinSize(wxSize(PageCanvas::kCardWidth + 40, std::min(GetSize().y, PageCanvas::kCardHeight + 100)));
    // A kept size counts when both sides are positive; otherwise the fitted size stays, cut to the
    // screen's height.
    if (o.PageDlgWidth > 0 && o.PageDlgHeight > 0)
        SetSize(std::clamp<int>(o.PageDlgWidth, GetMinSize().x, work.width),
                std::clamp<int>(o.PageDlgHeight, GetMinSize().y, work.height));
    else if (GetSize().y > work.height)
        SetSize(GetSize().x, work.height);
    Centre(wxBOTH);
    // Comes after the final size and before ShowSelected, which needs the columns and scroll range
    // of that size.
    m_cards->Relayout();
    m_cards->ShowSelected();
    m_cards->SetFocus();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // Sizes set while the dialog is hidden are not the reader's and are not kept.
        if (IsShown()) {
            GetOptions().PageDlgWidth = GetSize().x;
            GetOptions().PageDlgHeight = GetSize().y;
        }
    });
    Bind(wxEVT_BUTTON, [this, issue](wxCommandEvent&) {
        MessageBoxSink sink(this);
        SendDlg form(this, *issue, sink);
        form.ShowModal();
    }, ID_CONTEST);
}

bool NGPageDlg::editing() const
{
    return m_edit && m_edit->GetValue();
}

void NGPageDlg::SetEditing(bool on)
{
    if (!m_edit) return;
    // SetValue sends no toggle event, so this does not call SetEditing again.
    m_edit->SetValue(on);
    m_counted->SetLabel(on ? wxString::FromUTF8("Щёлкните кроссворд, который хотите изменить") : m_countText);
    m_cards->SetCursor(on ? wxCursor(wxCURSOR_PENCIL) : wxNullCursor);
    // The press on the toggle took the focus; the cards need it back for the keys.
    m_cards->SetFocus();
}

void NGPageDlg::CardChosen(int index)
{
    if (!editing()) {
        // A press outside the cards arrives as -1: currentPage stays, and the dialog still ends
        // with wxID_OK.
        if (index >= 0 && index < int(m_issue->pages.size())) m_issue->currentPage = &m_issue->pages[size_t(index)];
        EndModal(wxID_OK);
        return;
    }
    // The mode serves one choice and is left before the editor opens. An index outside the pages
    // just ends it.
    SetEditing(false);
    if (index >= 0 && index < int(m_issue->pages.size())) EditCard(index);
}

void NGPageDlg::EditCard(int index)
{
    MessageBoxSink sink(this);
    const NGPage& page = m_issue->pages[size_t(index)];
    // The editor shows the picture and the whole name: asked first for a crossword still unsolved.
    if (!SolutionCheck::PageSolved(page) &&
        !sink.Ask(wxString::FromUTF8("Кроссворд ещё не решён. Редактор покажет его рисунок и название целиком.\n\n"
                                     "Открыть его в редакторе?"),
                  wxString::FromUTF8("Изменить кроссворд")))
        return;
    EditorDlg editor(this, sink);
    if (!editor.Edit(m_issue->filePath, size_t(index))) return;
    editor.ShowModal();
    // The editor may have written other issues as well, and those leave these cards valid. SameAs
    // compares normalized paths, so two spellings of one file match.
    for (const wxString& changed : editor.changedIssues())
        if (wxFileName(changed).SameAs(wxFileName(m_issue->filePath))) {
            m_issue->currentPage = &m_issue->pages[size_t(index)];
            EndModal(kEdited);
            return;
        }
}
