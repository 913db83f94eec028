#include "library/NGPageDlg.h"
#include "gui/MessageBoxSink.h"
#include "contest/SendDlg.h"
#include "library/PageCanvas.h"
#include "model/NGNumber.h"
#include "solver/SolutionCheck.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

int NGPageDlg::SolvedCount(const NGNumber& issue)
{
    int solved = 0, total = 0;
    SolutionCheck::SolvedCount(issue, solved, total); // the issue list counts the same way
    return solved;
}

NGPageDlg::NGPageDlg(wxWindow* parent, NGNumber* issue)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Выбор кроссворда"), wxDefaultPosition, wxSize(592, 460),
               wxDEFAULT_DIALOG_STYLE, "dialog")
{
    SetBackgroundColour(wxColour(127, 175, 175));
    const wxString count = wxString::Format(wxString::FromUTF8("Решенных кроссвордов: %d из %d"), SolvedCount(*issue),
                                            int(issue->pages.size()));
    m_cards = new PageCanvas(issue, this);
    const int pages = int(issue->pages.size());
    if (pages > 8) {
        m_cards->SetScrollbars(PageCanvas::kCardWidth, PageCanvas::kCardHeight, 4, (pages + 3) / 4, 0,
                               int(issue->currentPage - issue->pages.data()) / 4);
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_cards, 0, wxEXPAND);
    column->AddSpacer(4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(4);
    auto* counted = new wxStaticText(this, wxID_ANY, count, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    // On the dialog's own light background: its own dark text, whatever the
    // desktop's theme says (a dark theme's light text was unreadable here).
    counted->SetForegroundColour(*wxBLACK);
    row->Add(counted, 1, wxALIGN_CENTER_VERTICAL);
    // Only the newspaper's issues take part in its contests.
    if (!issue->personal) {
        row->AddSpacer(4);
        row->Add(new wxButton(this, 5001, wxString::FromUTF8("Отправить заявку на конкурс")), 1);
    }
    row->AddSpacer(4);
    row->Add(new wxButton(this, wxID_OK, wxString::FromUTF8("Закрыть")), 0);
    row->AddSpacer(4);
    column->Add(row, 0, wxEXPAND);
    column->AddSpacer(4);
    SetSizerAndFit(column);
    Centre(wxBOTH);
    m_cards->SetFocus();
    Bind(wxEVT_BUTTON, [this, issue](wxCommandEvent&) {
        if (showContest) {
            showContest(this, issue);
            return;
        }
        MessageBoxSink sink(this);
        SendDlg form(this, *issue, sink);
        form.ShowModal();
    }, 5001);
}
