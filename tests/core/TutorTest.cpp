#include <atomic>
#include <gtest/gtest.h>
#include <random>

#include "common/PageXml.h"
#include "common/TempDir.h"
#include "library/PuzzleImport.h"

#include <algorithm>
#include <filesystem>
#include "common/Puzzles.h"
#include "common/Rounds.h"
#include "model/NGPage.h"
#include "solver/NonogramSolver.h"
#include "solver/Tutor.h"

namespace {

using Rule = Tutor::Rule;
using Kind = Tutor::Kind;

// One row of cells ('.' open, 'x' marked empty, a digit its colour) under a
// clue; the columns allow every colour, so only the row speaks.
Tutor::Board RowBoard(const std::string& cells, const PuzzleClues::Line& clue, bool mixed = false)
{
    Tutor::Board b;
    b.width = int(cells.size());
    b.height = 1;
    b.clues.width = b.width;
    b.clues.height = 1;
    b.clues.rows = {clue};
    b.clues.mixedRows = {uint8_t(mixed)};
    PuzzleClues::Line any; // a hidden number of each colour the row has
    for (const PuzzleClues::Block& block : clue)
        if (std::none_of(any.begin(), any.end(), [&](const auto& a) { return a.colour == block.colour; }))
            any.push_back({1, block.colour, true});
    b.clues.columns.assign(cells.size(), any);
    for (char c : cells) b.cells.push_back(c == '.' ? 0 : c == 'x' ? -1 : int8_t(c - '0'));
    return b;
}

// 0 stands for a hidden number.
PuzzleClues::Line Clue(std::initializer_list<int> lengths, int colour = 1)
{
    PuzzleClues::Line line;
    for (int l : lengths) line.push_back({l ? l : 1, colour, l == 0});
    return line;
}

// What a step sets, as the row would show it afterwards.
std::string After(Tutor::Board board, const Tutor::Step& step)
{
    Tutor::Apply(board, step);
    std::string s;
    for (int8_t c : board.cells) s += c == 0 ? '.' : c < 0 ? 'x' : char('0' + c);
    return s;
}

// Every change agrees with the crossword's picture.
void ExpectSound(const Tutor::Board& board, const Tutor::Step& step)
{
    for (const Tutor::Change& c : step.changes) {
        const int8_t picture = board.picture[size_t(c.y) * board.width + c.x];
        ASSERT_EQ(c.value, picture > 0 ? picture : -1) << c.x << "," << c.y << ": " << step.sentence;
        ASSERT_EQ(board.Cell(c.x, c.y), 0) << step.sentence;
    }
}

// The same row stood up as a column (the column's clue, open rows).
Tutor::Board ColumnBoard(const std::string& cells, const PuzzleClues::Line& clue)
{
    const Tutor::Board row = RowBoard(cells, clue);
    Tutor::Board b;
    b.width = 1;
    b.height = row.width;
    b.clues.width = 1;
    b.clues.height = row.width;
    b.clues.columns = {clue};
    b.clues.mixedColumns = {0};
    b.clues.rows = row.clues.columns;
    b.clues.mixedRows.assign(size_t(row.width), 0);
    b.cells = row.cells;
    return b;
}

// Steps from the board as it is until the tutor has nothing more; returns
// the kinds of step it took.
std::vector<Kind> PlayOut(Tutor::Board& board, int limit = 100000)
{
    Tutor tutor;
    std::vector<Kind> kinds;
    for (int i = 0; i < limit; ++i) {
        const Tutor::Step step = tutor.Next(board);
        EXPECT_NE(step.kind, Kind::Mistakes) << step.sentence;
        if (step.kind != Kind::Line && step.kind != Kind::TriedCell) {
            kinds.push_back(step.kind);
            break;
        }
        EXPECT_FALSE(step.changes.empty());
        EXPECT_FALSE(step.sentence.empty());
        ExpectSound(board, step);
        if (::testing::Test::HasFailure()) break;
        kinds.push_back(step.kind);
        Tutor::Apply(board, step);
    }
    return kinds;
}

// Without a picture to compare with, stepping on meets a line whose numbers
// no longer fit.
bool PlayOutMeetsMistake(Tutor::Board board)
{
    Tutor tutor;
    for (int i = 0; i < 10000; ++i) {
        const Tutor::Step step = tutor.Next(board);
        if (step.kind == Kind::Mistakes) return true;
        if (step.kind != Kind::Line && step.kind != Kind::TriedCell) return false;
        Tutor::Apply(board, step);
    }
    return false;
}

} // namespace

TEST(Tutor, EachRuleSaysWhyInOneSentence)
{
    struct Case {
        const char* cells;
        PuzzleClues::Line clue;
        bool mixed;
        Rule rule;
        const char* after;
        const char* sentence;
    };
    const Case cases[] = {
        {"..........", Clue({7}), false, Rule::Overlap, "...1111...",
         "Блок 7 в строке 1: при любом его положении клетки 4–7 закрашены"},
        {"..........", Clue({4, 4}), false, Rule::Overlap, ".111......",
         "Блок 4 (1-й из 2) в строке 1: при любом его положении клетки 2–4 закрашены"},
        {"..........", Clue({6}, 2), false, Rule::Overlap, "....22....",
         "Блок 6 в строке 1: при любом его положении клетки 5–6 закрашены цветом 2"},
        {"x..x......", Clue({3}), false, Rule::Gap, "xxxx......",
         "Строка 1: между крестиками 2 клетки, а самый короткий блок — 3, значит они пусты"},
        {".x........", Clue({2, 2}), false, Rule::Gap, "xx........",
         "Строка 1: между краем и крестиком 1 клетка, а самый короткий блок — 2, значит она пуста"},
        {"..1111....", Clue({4, 1}), false, Rule::Complete, ".x1111x...",
         "Строка 1: закрашены 4 клетки подряд, длиннее блока в ней нет, значит клетки 2, 7 пусты"},
        {"....11....", Clue({3}), false, Rule::Reach, "xxx.11.xxx",
         "Строка 1: ни один блок не достаёт до клеток 1–3, 8–10, они пусты"},
        // A hidden number leaves the rules about single blocks standing.
        {"..........", Clue({0, 7}), false, Rule::Overlap, "...111111.",
         "Блок 7 в строке 1: при любом его положении клетки 4–9 закрашены"},
        {"1...1.", Clue({0}), false, Rule::Overlap, "11111.",
         "Блок «?» в строке 1: при любом его положении клетки 2–4 закрашены"},
        {"..1..x....", Clue({0}), false, Rule::Reach, "..1..xxxxx",
         "Строка 1: ни один блок не достаёт до клеток 7–10, они пусты"},
        {".....", Clue({}), false, Rule::EmptyLine, "xxxxx", "В строке 1 нет чисел: все её клетки пусты"},
        {".....", Clue({1, 3}), true, Rule::WholeLine, "1.1.1",
         "Строка 1: при любой расстановке чисел, не спорящей с отмеченным, клетки 1, 3, 5 закрашены"},
    };
    Tutor tutor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        const Tutor::Board board = RowBoard(c.cells, c.clue, c.mixed);
        const Tutor::Step step = tutor.Explain(board, 1, 0);
        EXPECT_EQ(step.kind, Kind::Line);
        EXPECT_EQ(step.rule, c.rule);
        EXPECT_EQ(After(board, step), c.after);
        EXPECT_EQ(step.sentence, c.sentence);
    }
    // The overlap names the block's extreme places for the drawing.
    const Tutor::Step seven = tutor.Explain(RowBoard("..........", Clue({7})), 1, 0);
    EXPECT_EQ(seven.leftmost, 0);
    EXPECT_EQ(seven.rightmost, 3);
    EXPECT_EQ(seven.length, 7);
}

TEST(Tutor, MistakesComeFirstAndAreCountedInRussian)
{
    NGPage page = Puzzles::FromElement(PageXml("sizex=\"5\" sizey=\"2\"", "1100100111"));
    page.SetCell(2, 0, 1); // wrong: empty in the picture
    Tutor tutor;
    Tutor::Step step = tutor.Next(Tutor::FromPage(page));
    EXPECT_EQ(step.kind, Kind::Mistakes);
    EXPECT_EQ(step.mistakes, 1);
    EXPECT_EQ(step.sentence, "На поле 1 ошибка");
    page.SetCell(2, 1, -1); // wrong: a cross on a filled cell
    page.SetCell(0, 0, 1);  // right
    step = tutor.Next(Tutor::FromPage(page));
    EXPECT_EQ(step.sentence, "На поле 2 ошибки");
    for (const auto& [n, text] : std::vector<std::pair<int, std::string>>{
             {1, "1 ошибка"}, {3, "3 ошибки"}, {5, "5 ошибок"}, {11, "11 ошибок"}, {21, "21 ошибка"}, {112, "112 ошибок"}})
        EXPECT_EQ(Tutor::Count(n, "ошибка", "ошибки", "ошибок"), text);
}

TEST(Tutor, ReturnsToTheLastGoodStateAsOneStepThatUndoTakesBack)
{
    NGPage page = Puzzles::FromElement(PageXml("sizex=\"5\" sizey=\"2\"", "1100100111"));
    page.SetCell(0, 0, 1);  // good
    page.SetCell(1, 0, 1);  // good
    page.SetCell(2, 0, 1);  // wrong
    page.SetCell(3, 0, -1); // good, after the mistake
    page.SetCell(3, 1, -1); // wrong
    page.ToggleNumberMark(1, 0, 0);
    const std::string before = Puzzles::BoardRow(page, 0) + "|" + Puzzles::BoardRow(page, 1);
    const size_t steps = page.board.undoStack.size();
    ASSERT_TRUE(Tutor::ReturnToLastGood(page));
    EXPECT_EQ(Puzzles::BoardRow(page, 0) + "|" + Puzzles::BoardRow(page, 1), "11000|00000");
    EXPECT_EQ(page.board.undoStack.size(), steps + 1);
    EXPECT_TRUE(page.board.redoStack.empty());
    EXPECT_EQ(Tutor::Mistakes(Tutor::FromPage(page)), 0);
    ASSERT_TRUE(page.Undo());
    EXPECT_EQ(Puzzles::BoardRow(page, 0) + "|" + Puzzles::BoardRow(page, 1), before);

    // With the history gone (a board restored from its file), only the wrong cells go.
    NGPage restored = Puzzles::FromElement(PageXml("sizex=\"5\" sizey=\"2\"", "1100100111"));
    restored.board.grid.At(0, 0) = 1;
    restored.board.grid.At(2, 0) = 1;
    restored.board.grid.At(4, 1) = -1;
    ASSERT_TRUE(Tutor::ReturnToLastGood(restored));
    EXPECT_EQ(Puzzles::BoardRow(restored, 0) + "|" + Puzzles::BoardRow(restored, 1), "10000|00000");
    EXPECT_FALSE(Tutor::ReturnToLastGood(restored));
}

// Random boards of every kind the program plays, part solved the right way:
// every step the tutor offers agrees with the picture, to the end.
TEST(Tutor, NeverLiesOnRandomBoardsOfEveryLineKind)
{
    std::mt19937 rng(27);
    int lines = 0;
    for (int i = 0; i < 120; ++i) {
        const int w = 5 + int(rng() % 14), h = 5 + int(rng() % 12), colours = 1 + i % 3;
        std::string lineElements;
        if (i % 3 != 0)
            for (int s = 0; s < 4; ++s) {
                const int dest = int(rng() % 2), number = int(rng() % (dest ? h : w));
                lineElements += "<line number=\"" + std::to_string(number) + "\" dest=\"" + std::to_string(dest) + "\"" +
                         (i % 3 == 1 ? " aster=\"00\"" : " mixed=\"1\"") + "/>";
            }
        NGPage page = Puzzles::FromElement(Puzzles::RandomElement(rng, w, h, colours, lineElements));
        page.rotate = i % 4 == 0;
        page.wide = page.wide || page.rotate;
        Tutor::Board board = Tutor::FromPage(page);
        for (size_t c = 0; c < board.cells.size(); ++c)
            if (int(rng() % 6) < i % 3) board.cells[c] = board.picture[c] > 0 ? board.picture[c] : int8_t(-1);
        SCOPED_TRACE(i);
        for (Kind k : PlayOut(board)) lines += k == Kind::Line;
        if (HasFailure()) return;
    }
    EXPECT_GT(lines, 1000);
}

// From an empty board, "do it" again and again: every shared crossword that
// line logic solves is solved, the others reach a tried cell.
TEST(Tutor, DoItAgainAndAgainFinishesWhatLineLogicFinishes)
{
    int needTrying = 0, files = 0;
    std::vector<std::string> all;
    // Three puzzles of the solver survey that line logic cannot finish, then
    // the shared ones (a quarter of them under the sanitizers).
    for (const char* name : {"webpbn-00436.non", "webpbn-00803.non", "webpbn-01611.non"})
        all.push_back(std::string(NG_SURVEY_DIR) + "/" + name);
    std::vector<std::string> shared;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(NG_PUZZLES_DIR))
        if (PuzzleImport::IsPuzzleFile(entry.path().string())) shared.push_back(entry.path().string());
    std::sort(shared.begin(), shared.end());
    for (size_t i = 0; i < shared.size(); i += size_t(4 / Rounds(4))) all.push_back(shared[i]);
    for (const std::string& file : all) {
        std::vector<NonPuzzle> puzzles;
        wxString why;
        if (!PuzzleImport::Read(file, puzzles, why)) continue; // triangle cells and the like
        ASSERT_FALSE(puzzles.empty());
        NonPuzzle& puzzle = puzzles[0];
        if (!puzzle.HasPicture()) {
            NonogramSolver solver;
            const NonogramSolver::Result r = solver.Solve(puzzle.Clues());
            ASSERT_EQ(r.outcome, NonogramSolver::Outcome::Unique) << file;
            puzzle.SetPicture(r.solution);
        }
        NGPage page = Puzzles::FromElement(puzzle.PageElement());
        ++files;
        SCOPED_TRACE(file);
        Tutor::Board board = Tutor::FromPage(page);
        NonogramSolver solver;
        const NonogramSolver::Result r = solver.Solve(page.ShownClues());
        const std::vector<Kind> kinds = PlayOut(board);
        ASSERT_FALSE(kinds.empty());
        const bool tried = std::find(kinds.begin(), kinds.end(), Kind::TriedCell) != kinds.end();
        if (r.method == NonogramSolver::Method::LineLogic) {
            EXPECT_EQ(kinds.back(), Kind::Solved);
        } else {
            ++needTrying;
            EXPECT_TRUE(tried);
        }
    }
    EXPECT_GT(files, Rounds(35));
    EXPECT_GT(needTrying, 0);
}

// Small pictures that line logic cannot finish but probing can: the tutor
// names a tried cell and the line where the numbers stop fitting.
TEST(Tutor, ATriedCellWhenNoLineAloneAdvances)
{
    std::mt19937 rng(11);
    int found = 0;
    for (int i = 0; i < 4000 && found < 5; ++i) {
        std::string text;
        for (int c = 0; c < 64; ++c) text += rng() % 2 ? '1' : '0';
        NGPage page = Puzzles::FromElement(PageXml("sizex=\"8\" sizey=\"8\"", text));
        NonogramSolver solver;
        const NonogramSolver::Result r = solver.Solve(page.ShownClues());
        if (r.outcome != NonogramSolver::Outcome::Unique || r.method != NonogramSolver::Method::Probing) continue;
        ++found;
        Tutor::Board board = Tutor::FromPage(page);
        Tutor tutor;
        Tutor::Step step;
        for (int guard = 0; guard < 200; ++guard) {
            step = tutor.Next(board);
            if (step.kind != Kind::Line) break;
            Tutor::Apply(board, step);
        }
        ASSERT_EQ(step.kind, Kind::TriedCell) << step.sentence;
        ExpectSound(board, step);
        ASSERT_EQ(step.changes.size(), 1u);
        EXPECT_EQ(step.cellX, step.changes[0].x);
        EXPECT_EQ(step.cellY, step.changes[0].y);
        ASSERT_GE(step.side, 0);
        const std::string line = (step.side ? "строке " : "столбце ") + std::to_string(step.index + 1);
        const std::string tried = step.changes[0].value < 0 ? "Если закрасить эту клетку" : "Если оставить эту клетку пустой";
        const std::string so = step.changes[0].value < 0 ? "пуста" : "закрашена";
        EXPECT_EQ(step.sentence, tried + ", в " + line + " не поместятся числа, значит она " + so);
        // The board with the tried value set no longer fits that line.
        Tutor::Board wrong = board;
        wrong.picture.clear();
        wrong.cells[size_t(step.cellY) * 8 + step.cellX] = step.changes[0].value < 0 ? int8_t(1) : int8_t(-1);
        EXPECT_TRUE(PlayOutMeetsMistake(wrong)) << step.sentence;
        // Asked to stop, the search for a step ends at once with nothing to take.
        std::atomic<bool> cancel{true};
        tutor.cancel = &cancel;
        const Tutor::Step stopped = tutor.Next(board);
        EXPECT_EQ(stopped.kind, Kind::Cancelled);
        EXPECT_TRUE(stopped.changes.empty());
        tutor.cancel = nullptr;
    }
    EXPECT_EQ(found, 5);
}

// Every sentence read by the grammar of its subject: a row is feminine ("в
// ней"), a column masculine ("в нём"); counts of 1, 2 and 5 agree with their
// words; colours are called by their names; a line's cells of one rule are
// one step.
TEST(Tutor, SentencesAgreeWithTheirSubjects)
{
    struct Case {
        bool column;
        const char* cells;
        PuzzleClues::Line clue;
        const char* sentence;
    };
    const Case cases[] = {
        {false, "..1.......", Clue({1, 1}), "Строка 1: закрашена 1 клетка подряд, длиннее блока в ней нет, значит клетки 2, 4 пусты"},
        {true, "..1.......", Clue({1, 1}), "Столбец 1: закрашена 1 клетка подряд, длиннее блока в нём нет, значит клетки 2, 4 пусты"},
        {true, "..11......", Clue({2, 1}), "Столбец 1: закрашены 2 клетки подряд, длиннее блока в нём нет, значит клетки 2, 5 пусты"},
        {false, ".11111....", Clue({5}), "Строка 1: закрашено 5 клеток подряд, длиннее блока в ней нет, значит клетки 1, 7 пусты"},
        {true, ".....", Clue({}), "В столбце 1 нет чисел: все его клетки пусты"},
        {true, "x.x.......", Clue({2}), "Столбец 1: между крестиками 1 клетка, а самый короткий блок — 2, значит она пуста"},
    };
    Tutor tutor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        const Tutor::Board board = c.column ? ColumnBoard(c.cells, c.clue) : RowBoard(c.cells, c.clue);
        const Tutor::Step step = tutor.Explain(board, c.column ? 0 : 1, 0);
        EXPECT_EQ(step.sentence, c.sentence);
    }

    // Colours by their names: red, and two greens told apart by number.
    Tutor::Board red = RowBoard("..........", Clue({6}, 2));
    red.palette.assign(16, 0);
    red.palette[1] = 0x000000;
    red.palette[2] = 0x1414DC; // 0xBBGGRR: red
    EXPECT_EQ(tutor.Explain(red, 1, 0).sentence, "Блок 6 в строке 1: при любом его положении клетки 5–6 закрашены красным");
    red.palette[1] = 0x00A000;
    red.palette[2] = 0x00B000;
    EXPECT_EQ(tutor.Explain(red, 1, 0).sentence,
              "Блок 6 в строке 1: при любом его положении клетки 5–6 закрашены зелёным (2)");

    // A row of colour 2 crossing columns that hold only colour 3 in places:
    // those cells are empty, all in one step.
    Tutor::Board mixed = RowBoard("......", Clue({1}, 2));
    for (int x : {0, 2, 3}) mixed.clues.columns[size_t(x)] = {{1, 3, true}};
    mixed.clues.columns[1] = {{1, 2, true}, {1, 3, true}};
    const Tutor::Step none = tutor.Explain(mixed, 1, 0);
    EXPECT_EQ(none.rule, Rule::NoColour);
    EXPECT_EQ(After(mixed, none), "x.xx..");
    EXPECT_EQ(none.sentence, "Строка 1, клетки 1, 3–4: у каждой из них и у её столбца нет блоков общего цвета, клетки пусты");
}
