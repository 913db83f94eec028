#pragma once
#include <functional>
#include <wx/dialog.h>

class NGNumber;
class PageCanvas;
class wxStaticText;
class wxToggleButton;

// Chooses the crossword of the open issue to play.
class NGPageDlg : public wxDialog {
public:
    NGPageDlg(wxWindow* parent, NGNumber* issue);
    PageCanvas* cards() const { return m_cards; }
    static int SolvedCount(const NGNumber& issue);

    enum { ID_CONTEST = 5001, ID_EDIT = 5002 };
    // What the dialog ends with when the editor rewrote its issue: the
    // caller reads the issue again and shows the choice anew.
    static constexpr int kEdited = 5003;

    // A card clicked or entered: played, or in the mode of "Изменить"
    // opened in the editor.
    void CardChosen(int index);
    bool editing() const;
    void SetEditing(bool on);

private:
    void EditCard(int index);

    NGNumber* m_issue;
    PageCanvas* m_cards;
    wxStaticText* m_counted = nullptr;
    wxString m_countText;
    wxToggleButton* m_edit = nullptr;
};
