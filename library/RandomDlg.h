#pragma once
#include <functional>
#include <wx/dialog.h>

#include "library/RandomCrosswords.h"

class MessageSink;
class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxStaticText;

// "Случайный кроссворд": the size, colours, level and symmetry of a crossword
// the generator makes, or the crossword of the day. What is made goes into
// its personal issue, and the dialog ends with where it is.
class RandomDlg : public wxDialog {
public:
    RandomDlg(wxWindow* parent, MessageSink& sink);

    // Where the crossword made or found is (after wxID_OK).
    const RandomCrosswords::Place& place() const { return m_place; }
    PuzzleGenerator::Options Chosen() const;
    // Today as yyyymmdd; tests set another day.
    std::function<int()> today;

    void MakeRandom();
    void OpenDay();

private:
    // Made behind the progress window and added to the issue; false (said
    // to the reader) when it did not come out or was stopped.
    bool Make(const PuzzleGenerator::Options& options, const wxString& title, const char* issue);

    MessageSink& m_sink;
    wxSpinCtrl* m_width = nullptr;
    wxSpinCtrl* m_height = nullptr;
    wxSpinCtrl* m_colours = nullptr;
    wxChoice* m_level = nullptr;
    wxCheckBox* m_symmetric = nullptr;
    wxStaticText* m_dayText = nullptr;
    RandomCrosswords::Place m_place;
};
