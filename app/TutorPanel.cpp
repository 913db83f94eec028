/*
 * Shows the tutor's answers on a strip laid over the board. The coach works out the answer, the
 * board's renderer holds the outline marks, and the canvas is refreshed to show them. Press hands
 * the marks to the renderer before it calls Say, because Say runs Place, which reads those marks
 * to keep the strip off the outlined row. The label and the button exist only after the first
 * words, so they stay null until then.
 */
#include "app/TutorPanel.h"
#include "gui/WorkWindow.h"
#include "board/DrawBase.h"
#include "board/NGCanvas.h"
#include "gui/Toolkit.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

const wxColour kPanel(255, 244, 214), kInk(60, 40, 0);

wxString Utf8(const std::string& s)
{
    return wxString::FromUTF8(s.c_str());
}

} // namespace

TutorPanel::TutorPanel(wxWindow* parent, NGCanvas* canvas) : wxPanel(parent, wxID_ANY), m_canvas(canvas)
{
    SetBackgroundColour(kPanel);
    Hide();
}

// The text and the button come with the first words: a text control is
// the first thing that needs the fonts, and loading them before the main
// window first shows would hold it back for nothing.
void TutorPanel::Build()
{
    if (m_text) return;
    // Without auto-resize a new label leaves the control's size alone; the sizer stretches it over
    // the width the button leaves.
    m_text = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    m_text->SetForegroundColour(kInk);
    m_text->SetFont(m_text->GetFont().Larger());
    m_return = new wxButton(this, wxID_ANY, wxString::FromUTF8("Вернуться к последнему верному ходу"));
    m_return->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ReturnToLastGood(); });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_text, 1, wxALIGN_CENTER_VERTICAL | wxALL, 8);
    row->Add(m_return, 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    SetSizer(row);
    m_return->Hide();
}

wxString TutorPanel::Text() const
{
    return m_text ? m_text->GetLabel() : wxString();
}

void TutorPanel::Say(const wxString& text, bool offerReturn)
{
    if (text.empty() && !m_text) return; // nothing was said yet
    Build();
    m_text->SetLabel(text);
    m_return->Show(offerReturn);
    // An empty text hides the strip but keeps its controls for the next words.
    Show(!text.empty());
    Place();
    if (!text.empty()) Raise();
}

void TutorPanel::Place()
{
    if (!m_text) return;
    const wxRect board = m_canvas->GetRect();
    // The 16 is the text's border of 8 above and below.
    const int height = std::max(m_return->GetBestSize().y, m_text->GetBestSize().y) + 16;
    // Along the foot of the board, unless the row or cell it speaks of lies
    // there: then along the top, so that the outline stays in sight.
    int y = board.GetBottom() + 1 - height;
    if (DrawBase* r = m_canvas->renderer()) {
        const DrawBase::TutorMarks& t = r->tutorMarks();
        wxRect spoken;
        // A marked cell goes before a marked row. With neither, the rectangle stays empty and the
        // strip stays at the foot.
        if (t.cellX >= 0 && t.cellY >= 0) spoken = r->LineRect(1, t.cellY, t.cellX, t.cellX);
        else if (t.side == 1 && t.index >= 0) spoken = r->LineRect(1, t.index, 0, 0);
        if (!spoken.IsEmpty()) {
            // GetViewStart counts in scroll units, taken here as one cell each, so the product is
            // the height scrolled out of view.
            const int bottom = spoken.GetBottom() - m_canvas->GetViewStart().y * r->cellSize();
            // A quarter of a cell is added as a margin: with a board 600 high, a strip of 50 and
            // cells of 20, a bottom of 545 or more sends the strip to the top.
            if (bottom + r->cellSize() / 4 >= board.height - height) y = board.y;
        }
    }
    SetSize(board.x, y, board.width, height);
    Layout();
}

void TutorPanel::Forget()
{
    m_coach.Forget();
    if (DrawBase* r = m_canvas->renderer()) r->ClearTutorMarks();
    if (!SaySolved()) Say(wxString());
}

bool TutorPanel::SaySolved()
{
    DrawBase* r = m_canvas->renderer();
    const std::string solved = r ? TutorCoach::SolvedText(r->play(), elapsedSeconds) : std::string();
    if (solved.empty()) return false;
    Say(Utf8(solved));
    return true;
}

void TutorPanel::Press()
{
    DrawBase* r = m_canvas->renderer();
    if (!r) return;
    PlaySession& play = r->play();
    if (!TutorCoach::Offered(play)) {
        Say(wxString::FromUTF8("Подсказка хода недоступна для этого кроссворда"));
        return;
    }
    TutorCoach::Answer answer;
    if (m_coach.NeedsSearch(play.page())) {
        // On the largest boards the search takes seconds: off this thread,
        // behind a progress window with Cancel when it lasts.
        const Tutor::Board board = Tutor::FromPage(play.page());
        Tutor::Step step;
        // The work reads board and writes step by reference, so both must outlive it; step is
        // looked at only after Run has returned.
        const LongWork::Result run = WorkWindow::Run(
            m_canvas, wxString::FromUTF8("Подсказка хода"), wxString::FromUTF8("Программа ищет следующий ход…"),
            [this, &board, &step](LongWork::Control& control) { step = m_coach.Search(board, &control.cancelFlag()); },
            kQuietMs);
        // A stop can show as the run's status or as the step's kind, so both are checked before
        // the step is used.
        if (run.status != LongWork::Status::Done || step.kind == Tutor::Kind::Cancelled) {
            m_coach.Forget();
            Say(run.status == LongWork::Status::Failed
                    ? wxString::FromUTF8("Подсказка не найдена: ") + wxString::FromUTF8(run.failure)
                    : wxString::FromUTF8("Поиск хода остановлен. F2 — искать снова"));
            return;
        }
        answer = m_coach.Found(play, step, elapsedSeconds);
    } else {
        answer = m_coach.Press(play, elapsedSeconds);
    }
    r->SetTutorMarks(m_coach.marks());
    Say(Utf8(answer.text), answer.offerReturn);
    m_canvas->Refresh();
    // Runs once the current event is done. It is queued on the canvas itself, so it is dropped if
    // the canvas is destroyed first.
    if (answer.finished) m_canvas->CallAfter([canvas = m_canvas] { canvas->ShowKeyword(false); });
}

void TutorPanel::ReturnToLastGood()
{
    DrawBase* r = m_canvas->renderer();
    if (!r) return;
    const TutorCoach::Answer answer = m_coach.ReturnToLastGood(r->play());
    r->ClearTutorMarks();
    m_canvas->Refresh();
    Say(Utf8(answer.text));
    // The click left the focus on the button; the board takes it back so that keys reach it again.
    m_canvas->SetFocus();
}
