/*
 * Plays puzzles to the end in simulated strokes and compares the hint engine's marks with the
 * known solution after each one. A test builds a page and hands it to SolveAndCheck, which
 * alternates Stroke and CheckSafety until Done, then may call CheckFinished. The solver changes
 * the page in place, so the filled cells, closed cells and crossed-out numbers of one stroke are
 * the start of the next. The last test calls NGCalc directly to look at the undo stack and at hint
 * level 0.
 */
#include <gtest/gtest.h>
#include <random>

#include "common/PageXml.h"
#include "common/Puzzles.h"
#include "model/NGPage.h"
#include "settings/NGOptions.h"
#include "solver/NGCalc.h"
#include "model/SolutionCheck.h"

namespace {

// Fills solution cells stroke by stroke, in a random order, with hints at
// level 3 after each stroke, and checks the engine's safety after each.
class Solver {
public:
    // Keeps a reference, so the page must outlive the solver. The same seed gives the same
    // sequence of strokes, which lets a failing run be repeated.
    Solver(NGPage& page, unsigned seed) : m_page(page), m_rng(seed) {}

    // Walks from a random start in one direction and fills only cells that the solution fills and
    // the board does not yet show in that colour. Blank cells are passed over, so one stroke can
    // fill several separate blocks.
    void Stroke()
    {
        const int w = m_page.DisplayWidth(), h = m_page.DisplayHeight();
        CellRect rect;
        int x = int(m_rng() % w), y = int(m_rng() % h);
        int dx = 0, dy = 0, length = 1;
        switch (m_rng() % 4) {
        case 0: dx = 1, x = 0, length = w; break;                  // a whole row
        case 1: dy = 1, y = 0, length = h; break;                  // a whole column
        case 2: break;                                             // one cell
        // One draw picks the direction and another the length, 2 to 7 cells. Starting at x = 8 in
        // a row of 10 with length 5, the stroke fills at most cells 8 and 9, and the bounds check
        // ends it at 10.
        default: (m_rng() % 2 ? dx : dy) = 1, length = 2 + int(m_rng() % 6); // a short stroke
        }
        // The hold spans both the filled cells and the hints that follow, so that they are
        // committed together.
        m_page.HoldCommits();
        for (int i = 0; i < length; ++i, x += dx, y += dy) {
            if (x >= w || y >= h) break;
            const int8_t v = m_page.SolutionCell(x, y);
            if (v > 0 && m_page.BoardCell(x, y) != v) {
                m_page.SetCell(x, y, v);
                rect.Include(x, y);
            }
        }
        // A stroke that met only blank or already filled cells leaves the rectangle empty, and the
        // engine is not run.
        if (!rect.IsEmpty()) NGCalc(m_page).Run(&rect, 3);
        m_page.ReleaseCommits();
    }

    // Looks only at cells the picture fills; blank cells may still be open. A closed cell counts
    // as unfilled here, just like an open one.
    bool Done() const
    {
        for (int x = 0; x < m_page.DisplayWidth(); ++x)
            for (int y = 0; y < m_page.DisplayHeight(); ++y)
                if (m_page.SolutionCell(x, y) > 0 && m_page.BoardCell(x, y) <= 0) return false;
        return true;
    }

    // No closed cell where the picture is; every crossed-out number's block
    // filled on the board where the solution has it.
    void CheckSafety(bool exactBlocks) const
    {
        for (int x = 0; x < m_page.DisplayWidth(); ++x)
            for (int y = 0; y < m_page.DisplayHeight(); ++y)
                ASSERT_FALSE(m_page.BoardCell(x, y) < 0 && m_page.SolutionCell(x, y) > 0) << x << "," << y;
        if (!exactBlocks) return;
        for (int side = 0; side < 2; ++side)
            for (int line = 0; line < (side ? m_page.DisplayHeight() : m_page.DisplayWidth()); ++line) {
                const ClueLine clue = m_page.GetClueLine(side, line);
                const auto blocks = SolutionBlocks(side, line);
                // Guards the index arithmetic below: with equal sizes, stored number i belongs to
                // block size - 1 - i, so with three blocks number 0 is blocks[2].
                ASSERT_EQ(blocks.size(), clue.numbers.size());
                for (size_t i = 0; i < clue.numbers.size(); ++i) {
                    // Only numbers the engine has crossed out make a claim that can be checked;
                    // the others may stand beside unfinished blocks.
                    if (!clue.numbers[i].marked) continue;
                    // Stored order runs from the end of the line.
                    const auto want = clue.mixed ? FindFilled(side, line, blocks, clue.numbers[i])
                                                 : blocks[blocks.size() - 1 - i];
                    for (int c = want.first; c < want.first + want.second; ++c)
                        ASSERT_GT(Cell(side, line, c), 0) << "side " << side << " line " << line << " number " << i;
                }
            }
    }

    // Lines without numbers are never examined: the user marks the cells
    // where such a row and such a column cross, then the board is finished.
    void CheckFinished()
    {
        for (int x = 0; x < m_page.DisplayWidth(); ++x)
            for (int y = 0; y < m_page.DisplayHeight(); ++y)
                if (m_page.BoardCell(x, y) == 0) {
                    EXPECT_TRUE(m_page.GetClueLine(0, x).numbers.empty() && m_page.GetClueLine(1, y).numbers.empty());
                    m_page.SetCell(x, y, -1);
                }
        // Must come after the loop above, which closes the cells the engine leaves open where a
        // row and a column without numbers cross.
        EXPECT_EQ(SolutionCheck::Strict(m_page), SolutionCheck::Solved);
        for (int side = 0; side < 2; ++side)
            for (const ClueLine& line : m_page.board.clueSides[side])
                for (const ClueNumber& n : line.numbers) EXPECT_EQ(n.marked, 1);
    }

private:
    // Side 0 is a column, with line as x and i as y; side 1 is a row, with the two exchanged.
    // Solution follows the same convention, so a block found in one can be looked up in the other.
    int8_t Cell(int side, int line, int i) const
    {
        return side == 0 ? m_page.BoardCell(line, i) : m_page.BoardCell(i, line);
    }
    int8_t Solution(int side, int line, int i) const
    {
        return side == 0 ? m_page.SolutionCell(line, i) : m_page.SolutionCell(i, line);
    }
    // (start, length) of each solution block in line order.
    std::vector<std::pair<int, int>> SolutionBlocks(int side, int line) const
    {
        std::vector<std::pair<int, int>> out;
        const int n = side == 0 ? m_page.DisplayHeight() : m_page.DisplayWidth();
        for (int i = 0; i < n;) {
            int j = i;
            while (j < n && Solution(side, line, j) == Solution(side, line, i)) ++j;
            if (Solution(side, line, i) > 0) out.emplace_back(i, j - i);
            i = j;
        }
        return out;
    }
    // In a mixed line a number's place does not tell which block it means, so the block is sought
    // by length and colour, and the first one wholly filled on the board is taken.
    std::pair<int, int> FindFilled(int side, int line, const std::vector<std::pair<int, int>>& blocks,
                                   const ClueNumber& number) const
    {
        for (auto b : blocks) {
            if (b.second != number.length || Solution(side, line, b.first) != number.colour) continue;
            bool filled = true;
            for (int c = b.first; c < b.first + b.second; ++c) filled &= Cell(side, line, c) > 0;
            if (filled) return b;
        }
        return {0, 0};
    }

    NGPage& m_page;
    std::mt19937 m_rng;
};

// ASSERT macros return only from the function they stand in, so the failure of CheckSafety has to
// be passed on by ASSERT_NO_FATAL_FAILURE to stop the loop. The stroke limit keeps a page that
// never gets done from hanging the test.
void SolveAndCheck(NGPage& page, unsigned seed, bool exactBlocks, bool finish)
{
    Solver solver(page, seed);
    for (int strokes = 0; !solver.Done(); ++strokes) {
        ASSERT_LT(strokes, 100000);
        solver.Stroke();
        ASSERT_NO_FATAL_FAILURE(solver.CheckSafety(exactBlocks));
    }
    if (finish) solver.CheckFinished();
}

} // namespace

TEST(HintEngine, SharedPuzzlesSolvedInRandomOrder)
{
    const auto files = Puzzles::SharedFiles();
    // Keeps the test from passing on an empty or nearly empty puzzle folder.
    ASSERT_GE(files.size(), 20u);
    unsigned seed = 1;
    for (const std::string& file : files) {
        NGPage page;
        ASSERT_TRUE(Puzzles::FromNon(file, page)) << file;
        SCOPED_TRACE(file);
        SolveAndCheck(page, seed++, true, true);
    }
}

TEST(HintEngine, RotatedViewOfAWidePuzzle)
{
    NGPage page;
    ASSERT_TRUE(Puzzles::FromNon(std::string(NG_PUZZLES_DIR) + "/gnonograms-42.non", page));
    page.rotate = true;
    // Confirms that the flag took effect, since otherwise this would only repeat the unrotated
    // case. The solver reads sizes and cells in display coordinates and needs no change for the
    // rotated view.
    ASSERT_TRUE(page.IsRotated());
    SolveAndCheck(page, 7, true, true);
}

TEST(HintEngine, RandomColourPictures)
{
    std::mt19937 rng(42);
    for (int i = 0; i < 40; ++i) {
        // Runs through 2 to 6 colours, so neighbouring blocks may touch without a blank between
        // them.
        const int colours = 2 + i % 5;
        NGPage page = Puzzles::FromElement(Puzzles::RandomElement(rng, 8 + rng() % 20, 6 + rng() % 20, colours));
        SCOPED_TRACE(i);
        SolveAndCheck(page, 100 + i, true, true);
    }
}

TEST(HintEngine, MixedLinesAndHiddenNumbers)
{
    std::mt19937 rng(5);
    for (int i = 0; i < 40; ++i) {
        const int w = 8 + rng() % 15, h = 6 + rng() % 15, colours = 1 + i % 3;
        const bool hidden = i % 2 == 1;
        std::string lineElements;
        for (int s = 0; s < 4; ++s) {
            // The range follows the side: dest 1 is a row, numbered below h, and dest 0 a column,
            // numbered below w. The four draws may hit the same line twice.
            const int dest = int(rng() % 2), number = int(rng() % (dest ? h : w));
            lineElements += "<line number=\"" + std::to_string(number) + "\" dest=\"" + std::to_string(dest) + "\"" +
                     (hidden ? " aster=\"00\"" : " mixed=\"1\"") + "/>";
        }
        NGPage page = Puzzles::FromElement(Puzzles::RandomElement(rng, w, h, colours, lineElements));
        SCOPED_TRACE(i);
        // Hidden numbers keep their block's end open until the user marks it:
        // only the safety properties hold then.
        SolveAndCheck(page, 300 + i, !hidden, !hidden);
    }
}

TEST(HintEngine, HintsJoinTheUsersStepAndUndoWithIt)
{
    NGPage page = Puzzles::FromElement(PageXml("sizex=\"10\" sizey=\"1\"", "0001111000"));
    page.HoldCommits();
    for (int x = 3; x < 7; ++x) page.SetCell(x, 0, 1);
    // Covers exactly the four cells just filled, x from 3 to 6 in row 0.
    CellRect rect{3, 0, 4, 1};
    NGCalc(page).Run(&rect, 3);
    page.ReleaseCommits();
    // Four cell changes, the crossed-out number and the closed cells share one undo step because
    // all were made between hold and release. Without the hold this count could not be relied on.
    ASSERT_EQ(page.board.undoStack.size(), 1u);
    EXPECT_EQ(page.board.Line(1, 0).numbers[0].marked, 1);
    EXPECT_EQ(page.BoardCell(0, 0), -1);
    EXPECT_EQ(page.BoardCell(9, 0), -1);
    page.Undo();
    EXPECT_EQ(page.board.grid, Grid(10, 1));
    EXPECT_EQ(page.board.Line(1, 0).numbers[0].marked, 0);

    // Re-confirming a number already crossed out leaves no command behind.
    page.Redo();
    // The redo has brought back the finished state, so this run finds nothing to change, and
    // releasing an empty hold must not add a second step.
    page.HoldCommits();
    NGCalc(page).Run(nullptr, 3);
    page.ReleaseCommits();
    EXPECT_EQ(page.board.undoStack.size(), 1u);

    // Level 0 and a page without hints: nothing.
    NGPage quiet = Puzzles::FromElement(PageXml("sizex=\"4\" sizey=\"1\"", "1111"));
    quiet.FillRect(1, 0, 0, 4, 1);
    NGCalc(quiet).Run(nullptr, 0);
    EXPECT_EQ(quiet.board.Line(1, 0).numbers[0].marked, 0);
}
