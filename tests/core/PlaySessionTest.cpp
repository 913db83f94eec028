#include <gtest/gtest.h>

#include "common/PageXml.h"
#include "common/Puzzles.h"
#include "play/PlaySession.h"
#include "play/TutorCoach.h"

namespace {

using Cell = PlaySession::Cell;

// A reader's hand on a session: the pointer moves onto a cell, a button
// goes down, the pointer moves on, the button comes up.
struct Hand {
    PlaySession& play;
    bool Stroke(Cell from, Cell to, bool primary = true, bool rectangle = false)
    {
        play.PointTo(from.first, from.second);
        play.Press(from.first, from.second, primary, false);
        play.PointTo(to.first, to.second);
        return play.Release(rectangle, false);
    }
};

// Runs of cells of one row that satisfy `take`, as [first, last] pairs.
template <class Take>
std::vector<std::pair<int, int>> Runs(int width, Take take)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < width;) {
        if (!take(x)) {
            ++x;
            continue;
        }
        int end = x;
        while (end + 1 < width && take(end + 1)) ++end;
        runs.push_back({x, end});
        x = end + 1;
    }
    return runs;
}

} // namespace

// A crossword played to the end the way a reader does it: every block of
// the picture painted with its colour in one stroke, then what is left
// crossed out with the other button. Only the last stroke finishes it; each
// stroke is one step of the history; with hints on, the engine crosses out
// cells along the way, so fewer are left to cross by hand; the clock stops
// at the solving time; undo opens it again.
TEST(PlaySession, CrosswordsArePlayedToTheEndStrokeByStroke)
{
    struct Case {
        std::string name;
        NGPage page;
        int hintLevel;
    };
    std::vector<Case> cases;
    for (const char* file : {"gnonograms-42.non", "qnonograms-100.non"})
        for (int hints : {0, 3}) {
            Case c{std::string(file) + (hints ? " with hints" : ""), NGPage(), hints};
            ASSERT_TRUE(Puzzles::FromNon(std::string(NG_PUZZLES_DIR) + "/" + file, c.page)) << file;
            cases.push_back(std::move(c));
        }
    cases.push_back({"two colours", Puzzles::FromElement(PageXml("sizex=\"6\" sizey=\"3\" usedcolcount=\"2\"",
                                                                  "112200" "022110" "000012")),
                     3});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        NGPage& page = c.page;
        PlaySession play(page, PlaySession::Kind::Ordinary);
        play.SetRules({c.hintLevel, false});
        Hand hand{play};
        int strokes = 0, finishing = 0;
        play.CountTime(7);
        for (int y = 0; y < page.height; ++y)
            for (int colour = 1; colour <= page.colourCount; ++colour) {
                play.SetColour(colour);
                for (auto [x0, x1] : Runs(page.width, [&](int x) { return page.SolutionCell(x, y) == colour; })) {
                    finishing += hand.Stroke({x0, y}, {x1, y});
                    ++strokes;
                }
            }
        int crossed = 0;
        for (int y = 0; y < page.height; ++y)
            for (auto [x0, x1] : Runs(page.width, [&](int x) { return page.BoardCell(x, y) == 0; })) {
                EXPECT_EQ(play.Verdict(), SolutionCheck::NotFinished);
                finishing += hand.Stroke({x0, y}, {x1, y}, false);
                ++strokes;
                crossed += x1 - x0 + 1;
            }
        EXPECT_EQ(finishing, 1) << "only the last stroke finishes the crossword";
        EXPECT_EQ(play.Verdict(), SolutionCheck::Solved);
        EXPECT_EQ(page.board.undoStack.size(), size_t(strokes));
        int empty = 0;
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) empty += page.SolutionCell(x, y) == 0;
        if (c.hintLevel == 0)
            EXPECT_EQ(crossed, empty);
        else
            EXPECT_LT(crossed, empty) << "the hint engine crosses out cells after the strokes";
        play.CountTime(5);
        play.CountTime(60); // solved: the clock stands
        EXPECT_EQ(page.solvedSeconds, 12);
        EXPECT_TRUE(play.Undo());
        EXPECT_EQ(play.Verdict(), SolutionCheck::NotFinished);
        EXPECT_TRUE(play.Redo());
        EXPECT_EQ(play.Verdict(), SolutionCheck::Solved);
    }
}

// Strokes that paint, clear, cross and fill; a wrong finish; the colour
// taken from a cell; clue numbers crossed out by hand or giving their
// colour; the marks mode.
TEST(PlaySession, StrokesCluesColoursAndMarks)
{
    NGPage page = Puzzles::FromElement(PageXml("sizex=\"5\" sizey=\"2\" usedcolcount=\"2\"", "11022" "00000"));
    PlaySession play(page, PlaySession::Kind::Ordinary);
    Hand hand{play};
    EXPECT_EQ(play.AreaAt(-1, 0), PlaySession::Area::RowClues);
    EXPECT_EQ(play.AreaAt(0, -1), PlaySession::Area::ColumnClues);
    EXPECT_EQ(play.AreaAt(-1, -1), PlaySession::Area::Outside);
    EXPECT_EQ(play.AreaAt(5, 0), PlaySession::Area::Outside);

    EXPECT_FALSE(hand.Stroke({0, 0}, {4, 0}));
    EXPECT_EQ(Puzzles::BoardRow(page, 0), "11111");
    hand.Stroke({3, 0}, {4, 0}); // a stroke from a painted cell clears
    EXPECT_EQ(Puzzles::BoardRow(page, 0), "11100");
    play.PointTo(0, 1);
    play.Press(0, 1, true, false);
    play.PointTo(4, 1);
    play.Release(false, true); // a fill is for one cell only: a line stays a line
    EXPECT_EQ(Puzzles::BoardRow(page, 1), "11111");
    hand.Stroke({0, 1}, {4, 1}, false); // the other button on painted cells crosses them
    EXPECT_EQ(Puzzles::BoardRow(page, 1), "xxxxx");
    hand.Stroke({2, 1}, {2, 1}, false); // and clears a cross
    EXPECT_EQ(Puzzles::BoardRow(page, 1), "xx0xx");

    // The colour: taken from a painted cell, stepped round, bounded.
    play.SetColour(2);
    hand.Stroke({3, 0}, {4, 0});
    play.SetColour(1);
    play.Press(4, 0, true, true);
    EXPECT_EQ(play.stroke(), PlaySession::Stroke::None);
    EXPECT_EQ(page.currentColour, 2);
    play.StepColour(true);
    EXPECT_EQ(page.currentColour, 1);
    play.StepColour(false);
    EXPECT_EQ(page.currentColour, 2);
    play.SetColour(3);
    EXPECT_EQ(page.currentColour, 2);

    // Clue numbers: crossed out by hand without hints, giving their colour with them.
    play.SetRules({0, false});
    play.Press(-1, 0, true, false); // row 0's number nearest the grid: its last block
    EXPECT_EQ(page.GetClueLine(1, 0).numbers[0].marked, 1);
    play.Press(-1, 0, true, false);
    EXPECT_EQ(page.GetClueLine(1, 0).numbers[0].marked, 0);
    play.SetRules({3, false});
    play.Press(-2, 0, true, false); // the first block's number: colour 1
    EXPECT_EQ(page.currentColour, 1);
    EXPECT_EQ(page.GetClueLine(1, 0).numbers[1].marked, 0);

    // A board with every cell decided but wrongly is finished with errors.
    hand.Stroke({2, 1}, {2, 1}, false);
    hand.Stroke({2, 0}, {2, 0}, false);
    EXPECT_EQ(play.Verdict(), SolutionCheck::Solved);
    play.SetColour(1);
    EXPECT_TRUE(hand.Stroke({2, 0}, {2, 0})); // crossed, now painted: wrong but finished
    EXPECT_EQ(play.Verdict(), SolutionCheck::SolvedWithErrors);

    // Marks: kept aside, undo refused, accepted as one step (empty marks
    // become crosses when the reader wants it), or dropped.
    NGPage second = Puzzles::FromElement(PageXml("sizex=\"4\" sizey=\"1\"", "1100"));
    PlaySession marks(second, PlaySession::Kind::Ordinary);
    marks.SetRules({0, true});
    Hand marker{marks};
    marks.SetMarksMode(true);
    marker.Stroke({0, 0}, {1, 0});
    marker.Stroke({2, 0}, {3, 0}, false);
    EXPECT_EQ(Puzzles::BoardRow(second, 0), "0000");
    EXPECT_EQ(marks.ValueAt(0, 0), 1);
    EXPECT_FALSE(marks.Undo());
    marks.AcceptMarks();
    EXPECT_FALSE(marks.marksMode());
    EXPECT_EQ(Puzzles::BoardRow(second, 0), "11xx");
    EXPECT_EQ(second.board.undoStack.size(), 1u);
    marks.SetMarksMode(true);
    marker.Stroke({0, 0}, {0, 0});
    marks.DropMarks();
    EXPECT_EQ(Puzzles::BoardRow(second, 0), "11xx");
}

// Link crosswords are finished by paths of exactly their numbers, digital
// ones by their painted cells, each in its own colour from the layout; the
// clock does not run for links.
TEST(PlaySession, LinkAndDigitalCrosswordsByTheirOwnRules)
{
    NGPage link = Puzzles::FromElement(PageXml("sizex=\"3\" sizey=\"2\"", "111" "001",
                                               "<phil x=\"0\" y=\"0\" number=\"3\"/><phil x=\"2\" y=\"0\" number=\"3\"/>"
                                               "<phil x=\"2\" y=\"1\" number=\"1\"/>"));
    PlaySession paths(link, PlaySession::Kind::Link);
    Hand hand{paths};
    EXPECT_EQ(paths.AreaAt(-1, 0), PlaySession::Area::Outside); // no clue areas
    auto draw = [&](std::vector<Cell> cells) {
        paths.PointTo(cells[0].first, cells[0].second);
        paths.Press(cells[0].first, cells[0].second, true, false);
        for (auto [x, y] : cells) paths.PointTo(x, y);
        return paths.Release(false, false);
    };
    EXPECT_FALSE(draw({{0, 0}, {1, 0}})); // shorter than its number
    EXPECT_TRUE(link.board.paths.empty());
    EXPECT_FALSE(draw({{2, 1}}));
    EXPECT_TRUE(draw({{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(paths.Verdict(), SolutionCheck::Solved);
    paths.CountTime(30);
    EXPECT_EQ(link.playedSeconds, 0);
    hand.Stroke({1, 0}, {1, 0}, false); // the other button takes the path away
    EXPECT_EQ(link.board.paths.size(), 1u);
    EXPECT_EQ(paths.Verdict(), SolutionCheck::NotFinished);

    NGPage digital = Puzzles::FromElement(PageXml("sizex=\"4\" sizey=\"2\" usedcolcount=\"2\"", "1200" "1200"));
    PlaySession digits(digital, PlaySession::Kind::Digital);
    Hand painter{digits};
    bool finished = false;
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            if (digital.BoardCell(x, y) == 0) finished = painter.Stroke({x, y}, {x, y});
    EXPECT_TRUE(finished); // undecided empty cells do not matter here
    EXPECT_EQ(Puzzles::BoardRow(digital, 0), "1200");
    digits.ClearAll();
    EXPECT_EQ(digits.Verdict(), SolutionCheck::NotFinished);
    for (auto [x, y] : digits.layout().revealed) EXPECT_GT(digital.BoardCell(x, y), 0); // revealed again
}

// The tutor's presses play a crossword to the end with no window: where,
// why, done, again and again; a stroke between presses starts the step
// over; the last step says the time and the count and asks for the keyword.
TEST(PlaySession, TheTutorsPressesPlayACrosswordToTheEnd)
{
    NGPage page;
    ASSERT_TRUE(Puzzles::FromNon(std::string(NG_PUZZLES_DIR) + "/gnonograms-spade.non", page));
    PlaySession play(page, PlaySession::Kind::Ordinary);
    play.SetRules({3, false});
    ASSERT_TRUE(TutorCoach::Offered(play));
    TutorCoach coach;
    const TutorCoach::Clock clock = [] { return 75L; };
    auto press = [&] {
        if (!coach.NeedsSearch(page)) return coach.Press(play, clock);
        return coach.Found(play, coach.Search(Tutor::FromPage(page), nullptr), clock);
    };

    TutorCoach::Answer first = press();
    EXPECT_EQ(coach.stage(), 1);
    EXPECT_EQ(first.text.rfind("Посмотрите на ", 0), 0u) << first.text;
    EXPECT_FALSE(coach.marks().reasons);
    // The reader crosses out a cell of the picture in between: the step
    // starts over, and the mistake comes first, with the way back.
    int wrongX = 0;
    while (page.SolutionCell(wrongX, 0) == 0) ++wrongX;
    Hand{play}.Stroke({wrongX, 0}, {wrongX, 0}, false);
    EXPECT_TRUE(coach.NeedsSearch(page));
    const TutorCoach::Answer mistake = press();
    EXPECT_EQ(coach.stage(), 0);
    EXPECT_TRUE(mistake.offerReturn) << mistake.text;
    coach.ReturnToLastGood(play);
    EXPECT_EQ(page.BoardCell(wrongX, 0), 0);

    int steps = 0;
    TutorCoach::Answer last;
    while (steps < 2000) {
        ASSERT_TRUE(coach.NeedsSearch(page));
        last = press();
        ASSERT_EQ(coach.stage(), 1) << last.text;
        const TutorCoach::Answer why = press();
        EXPECT_TRUE(coach.marks().reasons);
        EXPECT_NE(why.text.find(". F2 \xE2\x80\x94 сделать"), std::string::npos) << why.text;
        last = press();
        ++steps;
        if (last.finished) break;
    }
    EXPECT_EQ(page.tutorSteps, steps);
    EXPECT_TRUE(last.finished);
    EXPECT_EQ(play.Verdict(), SolutionCheck::Solved);
    EXPECT_EQ(last.text, "Решено за 1:15, подсказок: " + std::to_string(page.tutorSteps));
    EXPECT_EQ(coach.Found(play, coach.Search(Tutor::FromPage(page), nullptr), {}).text,
              "Решено, подсказок: " + std::to_string(page.tutorSteps));
}
TEST(PlaySession, StrokeRectangles)
{
    struct Case {
        std::pair<int, int> anchor, cursor;
        bool shift;
        CellRect want;
    };
    const Case cases[] = {
        {{2, 2}, {2, 2}, false, {2, 2, 1, 1}},
        {{2, 2}, {6, 3}, false, {2, 2, 5, 1}}, // longer leg horizontal
        {{2, 2}, {3, 6}, false, {2, 2, 1, 5}},
        {{2, 2}, {4, 4}, false, {2, 2, 1, 3}}, // a tie is vertical
        {{5, 5}, {2, 3}, false, {2, 5, 4, 1}},
        {{2, 2}, {4, 5}, true, {2, 2, 3, 4}},  // Shift: the rectangle
        {{8, 1}, {12, 1}, false, {8, 1, 2, 1}}, // clipped to a 10-wide grid
        {{-3, 1}, {-1, 1}, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const CellRect r = PlaySession::StrokeRect(c.anchor, c.cursor, c.shift, 10, 10);
        EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height), std::tie(c.want.x, c.want.y, c.want.width, c.want.height))
            << c.anchor.first << "," << c.anchor.second << " -> " << c.cursor.first << "," << c.cursor.second;
    }
}

TEST(PlaySession, PointerPathGrowsCellByCellAndCutsLoops)
{
    std::vector<std::pair<int, int>> path;
    PlaySession::ExtendPath(path, 1, 1);
    PlaySession::ExtendPath(path, 3, 2); // x first, then y
    EXPECT_EQ(path, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {3, 2}}));
    PlaySession::ExtendPath(path, 2, 2);
    PlaySession::ExtendPath(path, 2, 1); // back onto the path: the loop goes
    EXPECT_EQ(path, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
    PlaySession::ExtendPath(path, 1, 1);
    EXPECT_EQ(path, (std::vector<std::pair<int, int>>{{1, 1}}));
}


// The whole game with the keys: the cursor walks the rows with Home and the
// arrows, each block is painted by Space and a run of Shift+arrows (one
// step of the history each), and the undecided cells left are found with
// Ctrl+arrows and crossed with X. The cursor never leaves the board; only
// the last key finishes the crossword.
TEST(PlaySession, CrosswordsArePlayedToTheEndWithTheKeys)
{
    for (const char* file : {"gnonograms-42.non", "qnonograms-100.non"}) {
        SCOPED_TRACE(file);
        NGPage page;
        ASSERT_TRUE(Puzzles::FromNon(std::string(NG_PUZZLES_DIR) + "/" + file, page));
        PlaySession play(page, PlaySession::Kind::Ordinary);
        play.ShowKeyCursor();
        ASSERT_EQ(play.Cursor(), Cell(0, 0));
        size_t steps = 0;
        int finishing = 0;
        for (int y = 0; y < page.height; ++y) {
            play.KeyCursorToEnd(false, false);
            for (auto [x0, x1] : Runs(page.width, [&](int x) { return page.SolutionCell(x, y) == 1; })) {
                while (play.Cursor().first < x0) play.MoveKeyCursor(1, 0, false);
                finishing += play.KeyStroke(PlaySession::Stroke::Paint);
                for (int x = x0; x < x1; ++x) play.MoveKeyCursor(1, 0, true);
                EXPECT_EQ(play.keyRun(), x1 > x0);
                finishing += play.EndKeyRun();
                steps += 1 + (x1 > x0);
            }
            play.KeyCursorToEnd(false, true);
            EXPECT_EQ(play.Cursor(), Cell(page.width - 1, y));
            play.MoveKeyCursor(1, 0, false);
            EXPECT_EQ(play.Cursor(), Cell(page.width - 1, y)) << "the cursor stays on the board";
            if (y + 1 < page.height) play.MoveKeyCursor(0, 1, false);
        }
        EXPECT_EQ(page.board.undoStack.size(), steps);
        for (int y = page.height; y-- > 0;) {
            play.KeyCursorToEnd(false, false);
            if (play.ValueAt(0, y) != 0) play.JumpKeyCursor(1, 0);
            while (play.ValueAt(play.Cursor().first, y) == 0) {
                EXPECT_EQ(play.Verdict(), SolutionCheck::NotFinished);
                finishing += play.KeyStroke(PlaySession::Stroke::Cross);
                const Cell before = play.Cursor();
                play.JumpKeyCursor(1, 0);
                if (play.Cursor() == before) break; // none left in the row
            }
            play.MoveKeyCursor(0, -1, false);
        }
        EXPECT_EQ(finishing, 1) << "only the last key finishes the crossword";
        EXPECT_EQ(play.Verdict(), SolutionCheck::Solved);
    }
}

// Backspace clears, X crosses, Space paints with the current colour; a run
// takes the last key's stroke; Escape (hiding the cursor) makes a run going
// on; the jump skips decided cells and stays put without one; Home/End of a
// column.
TEST(PlaySession, KeysOnCellsRunsAndJumps)
{
    NGPage page = Puzzles::FromElement(PageXml("sizex=\"6\" sizey=\"3\" usedcolcount=\"2\"", "112200" "022110" "000012"));
    PlaySession play(page, PlaySession::Kind::Ordinary);
    play.PointTo(3, 1); // the pointer was here
    play.ShowKeyCursor();
    EXPECT_EQ(play.Cursor(), Cell(3, 1));
    play.SetColour(2);
    play.KeyStroke(PlaySession::Stroke::Paint);
    EXPECT_EQ(page.BoardCell(3, 1), 2);
    play.KeyStroke(PlaySession::Stroke::Cross);
    play.MoveKeyCursor(-1, 0, true);
    play.MoveKeyCursor(-1, 0, true);
    EXPECT_EQ(page.BoardCell(1, 1), 0) << "a run is made at its end";
    play.HideKeyCursor();
    EXPECT_FALSE(play.keyCursor());
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(page.BoardCell(x, 1), -1) << x;
    EXPECT_EQ(page.board.undoStack.size(), 3u);
    play.ShowKeyCursor();
    EXPECT_EQ(play.Cursor(), Cell(1, 1));
    play.KeyStroke(PlaySession::Stroke::Clear);
    EXPECT_EQ(page.BoardCell(1, 1), 0);
    play.KeyCursorToEnd(false, true);
    play.JumpKeyCursor(-1, 0);
    EXPECT_EQ(play.Cursor(), Cell(4, 1));
    play.JumpKeyCursor(-1, 0);
    EXPECT_EQ(play.Cursor(), Cell(1, 1)) << "the crossed cells are skipped";
    play.JumpKeyCursor(0, -1);
    EXPECT_EQ(play.Cursor(), Cell(1, 0));
    play.JumpKeyCursor(0, -1);
    EXPECT_EQ(play.Cursor(), Cell(1, 0)) << "no undecided cell that way";
    play.KeyCursorToEnd(true, true);
    EXPECT_EQ(play.Cursor(), Cell(1, 2));
    play.HideKeyCursor();
    EXPECT_FALSE(play.KeyStroke(PlaySession::Stroke::Paint));
    EXPECT_EQ(page.BoardCell(1, 2), 0) << "keys do nothing without the cursor";
}
