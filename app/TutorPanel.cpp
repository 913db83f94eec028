#include "app/TutorPanel.h"
#include "gui/WorkWindow.h"
#include "board/DrawBase.h"
#include "board/NGCanvas.h"
#include "gui/Toolkit.h"
#include "model/SolutionCheck.h"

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
    Hide();
}

wxString TutorPanel::Text() const
{
    return m_text->GetLabel();
}

void TutorPanel::Say(const wxString& text, bool offerReturn)
{
    m_text->SetLabel(text);
    m_return->Show(offerReturn);
    Show(!text.empty());
    Place();
    if (!text.empty()) Raise();
}

void TutorPanel::Place()
{
    const wxRect board = m_canvas->GetRect();
    const int height = std::max(m_return->GetBestSize().y, m_text->GetBestSize().y) + 16;
    // Along the foot of the board, unless the row or cell it speaks of lies
    // there: then along the top, so that the outline stays in sight.
    int y = board.GetBottom() + 1 - height;
    if (DrawBase* r = m_canvas->renderer()) {
        const DrawBase::TutorMarks& t = r->tutorMarks();
        wxRect spoken;
        if (t.cellX >= 0 && t.cellY >= 0) spoken = r->LineRect(1, t.cellY, t.cellX, t.cellX);
        else if (t.side == 1 && t.index >= 0) spoken = r->LineRect(1, t.index, 0, 0);
        if (!spoken.IsEmpty()) {
            const int bottom = spoken.GetBottom() - m_canvas->GetViewStart().y * r->cellSize();
            if (bottom + r->cellSize() / 4 >= board.height - height) y = board.y;
        }
    }
    SetSize(board.x, y, board.width, height);
    Layout();
}

void TutorPanel::Forget()
{
    m_stage = 0;
    if (DrawBase* r = m_canvas->renderer()) r->ClearTutorMarks();
    if (!SaySolved()) Say(wxString());
}

wxString TutorPanel::SolvedText(long seconds, int steps)
{
    wxString time;
    if (seconds >= 3600)
        time = wxString::Format("%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else if (seconds >= 0)
        time = wxString::Format("%ld:%02ld", seconds / 60, seconds % 60);
    wxString text = time.empty() ? wxString::FromUTF8("Решено") : wxString::FromUTF8("Решено за ") + time;
    return text + wxString::FromUTF8(", подсказок: ") + wxString::Format("%d", steps);
}

wxString TutorPanel::WhereText(const Tutor::Step& step)
{
    const std::string line = step.side == 1 ? "строку " + std::to_string(step.index + 1)
                                            : "столбец " + std::to_string(step.index + 1);
    if (step.kind == Tutor::Kind::TriedCell)
        return Utf8("Попробуйте выделенную клетку: строка " + std::to_string(step.cellY + 1) + ", столбец " +
                    std::to_string(step.cellX + 1) + ". F2 \xE2\x80\x94 почему");
    return Utf8("Посмотрите на " + line + ". F2 \xE2\x80\x94 почему");
}

bool TutorPanel::SaySolved()
{
    DrawBase* r = m_canvas->renderer();
    if (!r || m_canvas->IsDigital() || r->page().IsLink() || SolutionCheck::Strict(r->page()) != SolutionCheck::Solved)
        return false;
    Say(SolvedText(elapsedSeconds ? elapsedSeconds() : -1, r->page().tutorSteps));
    return true;
}

void TutorPanel::Press()
{
    DrawBase* r = m_canvas->renderer();
    if (!r) return;
    NGPage& page = r->page();
    if (m_canvas->IsDigital() || page.IsLink() || !page.hintsAllowed) {
        Say(wxString::FromUTF8("Подсказка хода недоступна для этого кроссворда"));
        return;
    }
    // A board changed since the last press starts over.
    if (m_page != &page || m_revision != page.board.revision) m_stage = 0;
    m_page = &page;
    if (m_stage == 0) {
        // On the largest boards the search takes seconds: off this thread,
        // behind a progress window with Cancel when it lasts.
        const Tutor::Board board = Tutor::FromPage(page);
        const LongWork::Result run = WorkWindow::Run(
            m_canvas, wxString::FromUTF8("Подсказка хода"), wxString::FromUTF8("Программа ищет следующий ход…"),
            [this, &board](LongWork::Control& control) {
                m_tutor.cancel = &control.cancelFlag();
                m_step = m_tutor.Next(board);
                m_tutor.cancel = nullptr;
            },
            kQuietMs);
        if (run.status != LongWork::Status::Done || m_step.kind == Tutor::Kind::Cancelled) {
            m_tutor.cancel = nullptr;
            Say(run.status == LongWork::Status::Failed
                    ? wxString::FromUTF8("Подсказка не найдена: ") + wxString::FromUTF8(run.failure)
                    : wxString::FromUTF8("Поиск хода остановлен. F2 — искать снова"));
            return;
        }
        m_revision = page.board.revision;
        r->ClearTutorMarks();
        switch (m_step.kind) {
        case Tutor::Kind::Mistakes:
            Say(Utf8(m_step.sentence), m_step.mistakes > 0);
            if (m_step.side >= 0) {
                DrawBase::TutorMarks marks;
                marks.side = m_step.side;
                marks.index = m_step.index;
                marks.revision = m_revision;
                r->SetTutorMarks(marks);
            }
            m_canvas->Refresh();
            return;
        case Tutor::Kind::Solved:
            if (!SaySolved()) Say(Utf8(m_step.sentence));
            return;
        case Tutor::Kind::Stuck:
            Say(Utf8(m_step.sentence));
            m_canvas->Refresh();
            return;
        default: break;
        }
        DrawBase::TutorMarks marks;
        marks.side = m_step.side;
        marks.index = m_step.index;
        marks.cellX = m_step.cellX;
        marks.cellY = m_step.cellY;
        marks.leftmost = m_step.leftmost;
        marks.rightmost = m_step.rightmost;
        marks.length = m_step.length;
        for (const Tutor::Change& c : m_step.changes) marks.cells.push_back({c.x, c.y});
        marks.revision = m_revision;
        r->SetTutorMarks(marks);
        Say(WhereText(m_step));
        m_stage = 1;
    } else if (m_stage == 1) {
        DrawBase::TutorMarks marks = r->tutorMarks();
        marks.reasons = true;
        r->SetTutorMarks(marks);
        Say(Utf8(m_step.sentence) + wxString::FromUTF8(". F2 \xE2\x80\x94 сделать"));
        m_stage = 2;
    } else {
        CellRect changed;
        for (const Tutor::Change& c : m_step.changes) changed.Include(c.x, c.y);
        Tutor::Apply(page, m_step, [r, &changed] { r->Hint(changed); });
        ++page.tutorSteps;
        r->ClearTutorMarks();
        m_stage = 0;
        m_canvas->Refresh();
        if (!SaySolved()) Say(wxString::FromUTF8("Сделано (Ctrl+Z \xE2\x80\x94 отменить). F2 \xE2\x80\x94 следующий ход"));
        if (r->Check() != SolutionCheck::NotFinished) m_canvas->CallAfter([canvas = m_canvas] { canvas->ShowKeyword(false); });
        return;
    }
    m_canvas->Refresh();
}

void TutorPanel::ReturnToLastGood()
{
    DrawBase* r = m_canvas->renderer();
    if (!r) return;
    Tutor::ReturnToLastGood(r->page(), [r] { r->Hint(CellRect{}); });
    r->ClearTutorMarks();
    m_stage = 0;
    m_canvas->Refresh();
    Say(wxString::FromUTF8("Поле возвращено к последнему верному ходу (Ctrl+Z \xE2\x80\x94 отменить)"));
    m_canvas->SetFocus();
}
