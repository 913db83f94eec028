#pragma once
#include <functional>
#include <string>

#include "play/PlaySession.h"
#include "play/TutorMarks.h"
#include "solver/Tutor.h"

// The tutor's presses over one step of a crossword being played: the first
// shows where the next step is, the second why, the third takes it as one
// step of the history. Mistakes come first, with the way back to the last
// good state. A board changed between presses starts over. The texts are
// UTF-8; the window shows them and the marks.
class TutorCoach {
public:
    struct Answer {
        std::string text;
        bool offerReturn = false; // the way back to the last good state
        bool finished = false;    // the step taken finished the crossword
    };

    // Whether the tutor helps with this crossword at all.
    static bool Offered(const PlaySession& play);
    // Whether the next press starts a new step, so that it needs a search
    // first (seconds on the largest boards: the caller may run it elsewhere).
    bool NeedsSearch(const NGPage& page) const;
    // Searches the next step; `cancel`, when set, stops the search.
    Tutor::Step Search(const Tutor::Board& board, const std::atomic<bool>* cancel);
    // The stopwatch's seconds, asked once the crossword is solved.
    using Clock = std::function<long()>;
    // The first press, with the step the search found.
    Answer Found(PlaySession& play, const Tutor::Step& step, const Clock& elapsed);
    // The second and the third press.
    Answer Press(PlaySession& play, const Clock& elapsed);
    // Back to the newest state without a wrong cell, as one step.
    Answer ReturnToLastGood(PlaySession& play);
    // The reader changed the board: what was shown no longer holds.
    void Forget();

    int stage() const { return m_stage; }
    const TutorMarks& marks() const { return m_marks; }
    // "Решено за 12:31, подсказок: 3", when the crossword is solved; else empty.
    static std::string SolvedText(const PlaySession& play, const Clock& elapsed);
    static std::string SolvedText(long seconds, int steps);
    // What the first press says: where to look.
    static std::string WhereText(const Tutor::Step& step);

private:
    Tutor m_tutor;
    Tutor::Step m_step;
    TutorMarks m_marks;
    int m_stage = 0; // presses of the current step so far
    uint64_t m_revision = 0;
    const NGPage* m_page = nullptr;
};
