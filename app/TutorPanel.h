#pragma once
#include <cstdint>
#include <functional>
#include <wx/panel.h>

#include "play/TutorCoach.h"

class NGCanvas;
class wxButton;
class wxStaticText;

// The strip over the foot of the board where the tutor speaks. "Подсказать
// ход" (its button or F2) shows where the next step is, then why, then takes
// it as one step of the history; mistakes come first, with the way back to
// the last good state.
class TutorPanel : public wxPanel {
public:
    TutorPanel(wxWindow* parent, NGCanvas* canvas);

    void Press();
    // The reader changed the board or opened another crossword: what was
    // shown no longer holds (a solved board still says so).
    void Forget();
    void Say(const wxString& text, bool offerReturn = false);
    // Along the bottom of the board, over it.
    void Place();
    wxString Text() const;
    wxButton* returnButton() const { return m_return; }
    int stage() const { return m_coach.stage(); }
    // Seconds the reader has spent on the crossword (the stopwatch's).
    std::function<long()> elapsedSeconds;
    // A search for a step longer than this shows the progress window.
    static constexpr int kQuietMs = 100;

private:
    void Build();
    void ReturnToLastGood();
    // Says the board is solved when it is; true then.
    bool SaySolved();

    NGCanvas* m_canvas;
    wxStaticText* m_text = nullptr;
    wxButton* m_return = nullptr;
    TutorCoach m_coach;
};
