/*
 * Leads the player through one tutor step in stages. When NeedsSearch says so, Search finds a step
 * and Found stores it and tells where to look; the first Press then shows the reason and the
 * second makes the move. Stage 0 means no step is waiting. A stored step holds only for the page
 * and board revision it was found on, so any change to the board calls for a new search.
 */
#include "play/TutorCoach.h"

#include <cstdio>

bool TutorCoach::Offered(const PlaySession& play)
{
    return play.kind() == PlaySession::Kind::Ordinary && play.page().hintsAllowed;
}

bool TutorCoach::NeedsSearch(const NGPage& page) const
{
    return m_stage == 0 || m_page != &page || m_revision != page.board.revision;
}

Tutor::Step TutorCoach::Search(const Tutor::Board& board, const std::atomic<bool>* cancel)
{
    m_tutor.cancel = cancel;
    Tutor::Step step = m_tutor.Next(board);
    // The flag belongs to the caller, so the pointer is dropped as soon as the search returns.
    m_tutor.cancel = nullptr;
    return step;
}

TutorCoach::Answer TutorCoach::Found(PlaySession& play, const Tutor::Step& step, const Clock& elapsed)
{
    const NGPage& page = play.page();
    m_page = &page;
    m_revision = page.board.revision;
    m_step = step;
    // Stays 0 for mistakes, a solved board, a stuck search or a cancelled one: they leave no move
    // to make, so the next request searches again.
    m_stage = 0;
    m_marks = TutorMarks();
    m_marks.revision = m_revision;
    switch (step.kind) {
    case Tutor::Kind::Mistakes:
        m_marks.side = step.side;
        m_marks.index = step.index;
        return {step.sentence, step.mistakes > 0};
    case Tutor::Kind::Solved: {
        const std::string solved = SolvedText(play, elapsed);
        // The text is empty unless the play's own verdict is Solved; then the tutor's sentence is
        // used.
        return {solved.empty() ? step.sentence : solved};
    }
    case Tutor::Kind::Stuck:
    case Tutor::Kind::Cancelled: return {step.sentence};
    default: break;
    }
    m_marks.side = step.side;
    m_marks.index = step.index;
    m_marks.cellX = step.cellX;
    m_marks.cellY = step.cellY;
    m_marks.leftmost = step.leftmost;
    m_marks.rightmost = step.rightmost;
    m_marks.length = step.length;
    for (const Tutor::Change& c : step.changes) m_marks.cells.push_back({c.x, c.y});
    m_stage = 1;
    return {WhereText(step)};
}

TutorCoach::Answer TutorCoach::Press(PlaySession& play, const Clock& elapsed)
{
    if (m_stage == 1) {
        m_marks.reasons = true;
        m_stage = 2;
        return {m_step.sentence + ". F2 \xE2\x80\x94 сделать"};
    }
    if (m_stage != 2) return {};
    CellRect changed;
    // The smallest rectangle around the changed cells limits the hints to the lines through it.
    for (const Tutor::Change& c : m_step.changes) changed.Include(c.x, c.y);
    NGPage& page = play.page();
    Tutor::Apply(page, m_step, [&play, &changed] { play.Hint(changed); });
    // Counted before SolvedText is called, so the closing message includes this step.
    ++page.tutorSteps;
    Forget();
    const std::string solved = SolvedText(play, elapsed);
    return {solved.empty() ? "Сделано (Ctrl+Z \xE2\x80\x94 отменить). F2 \xE2\x80\x94 следующий ход" : solved, false,
            play.Finished()};
}

TutorCoach::Answer TutorCoach::ReturnToLastGood(PlaySession& play)
{
    // The way back can touch any part of the board, so the hints are asked for all lines.
    Tutor::ReturnToLastGood(play.page(), [&play] { play.Hint(CellRect{}); });
    Forget();
    return {"Поле возвращено к последнему верному ходу (Ctrl+Z \xE2\x80\x94 отменить)"};
}

void TutorCoach::Forget()
{
    m_stage = 0;
    m_marks = TutorMarks();
}

std::string TutorCoach::SolvedText(const PlaySession& play, const Clock& elapsed)
{
    if (play.kind() != PlaySession::Kind::Ordinary || play.Verdict() != SolutionCheck::Solved) return {};
    // Without a clock the time is -1, which leaves it out of the message.
    return SolvedText(elapsed ? elapsed() : -1, play.page().tutorSteps);
}

std::string TutorCoach::SolvedText(long seconds, int steps)
{
    char time[32] = "";
    // 3725 seconds gives 1:02:05 and 125 gives 2:05; a negative time leaves the buffer empty.
    if (seconds >= 3600)
        std::snprintf(time, sizeof time, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else if (seconds >= 0)
        std::snprintf(time, sizeof time, "%ld:%02ld", seconds / 60, seconds % 60);
    const std::string head = time[0] ? std::string("Решено за ") + time : std::string("Решено");
    return head + ", подсказок: " + std::to_string(steps);
}

std::string TutorCoach::WhereText(const Tutor::Step& step)
{
    if (step.kind == Tutor::Kind::TriedCell)
        return "Попробуйте выделенную клетку: строка " + std::to_string(step.cellY + 1) + ", столбец " +
               std::to_string(step.cellX + 1) + ". F2 \xE2\x80\x94 почему";
    // Side 1 is a row and the other side a column. Indexes start at 0, so index 4 is shown as 5.
    const std::string line = step.side == 1 ? "строку " + std::to_string(step.index + 1)
                                            : "столбец " + std::to_string(step.index + 1);
    return "Посмотрите на " + line + ". F2 \xE2\x80\x94 почему";
}
