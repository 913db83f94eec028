#pragma once
#include <functional>
#include <wx/dialog.h>

class NGNumber;
class PageCanvas;

// Chooses the crossword of the open issue to play.
class NGPageDlg : public wxDialog {
public:
    NGPageDlg(wxWindow* parent, NGNumber* issue);
    PageCanvas* cards() const { return m_cards; }
    static int SolvedCount(const NGNumber& issue);
    // Opens the contest form; tests replace it.
    std::function<void(wxWindow*, NGNumber*)> showContest;

private:
    PageCanvas* m_cards;
};
