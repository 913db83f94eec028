/*
 * Finds the next move a reader could make by reasoning on a nonogram board, with a Russian
 * sentence that explains it. Next checks the board for mistakes, then takes each row and column
 * through BestOfLine and keeps the easiest deduction; only when no line advances does TriedCell
 * try values cell by cell. The winning candidate becomes a Step, which the Apply methods write to
 * a board or a page. Prepare must run before any line is examined, since it sets the current
 * board, the colour masks and the per-line memo that the other methods share. Cells hold -1 for
 * marked empty, 0 for open and a positive number for a colour, while masks use bit 0 for empty and
 * bit c for colour c.
 */
#include "solver/Tutor.h"

#include <algorithm>
#include <bit>

#include "model/NGPage.h"

namespace {

// Clearing the lowest set bit leaves zero only when there was one bit: 4 & 3 is 0, but 6 & 5 is 4.
// Zero is refused separately, because a cell with no possible value is not a decided one.
bool Single(uint16_t mask)
{
    return mask != 0 && (mask & (mask - 1)) == 0;
}

// Expects a mask with exactly one bit. Bit 0 becomes the mark -1, and any other bit its position,
// so 8 gives colour 3.
int8_t ValueOf(uint16_t single)
{
    return single == 1 ? int8_t(-1) : int8_t(std::countr_zero(single));
}

// The inverse of ValueOf: -1 gives 1 and colour 3 gives 8. An open cell's 0 would also give 1, the
// mask for empty, so callers test for 0 first.
uint16_t MaskOf(int8_t value)
{
    return value < 0 ? uint16_t(1) : uint16_t(1u << (value & 15));
}

// A cell that disagrees with the picture: filled with another colour, or
// marked empty where the picture is filled.
bool Wrong(int8_t cell, int8_t picture)
{
    // An empty picture cell may come as -1 or 0. Both become 0 here, so that a marked cell agrees
    // with either. An open cell is never wrong.
    picture = std::max<int8_t>(picture, 0);
    return (cell > 0 && cell != picture) || (cell < 0 && picture > 0);
}

// The union of the block colours as bits, without bit 0 for colours 1 to 15. It serves both to
// intersect crossing lines and to tell a one-colour line.
uint16_t ColoursOf(const PuzzleClues::Line& line)
{
    uint16_t mask = 0;
    for (const PuzzleClues::Block& b : line) mask |= uint16_t(1u << (b.colour & 15));
    return mask;
}

// The cells as "5–8, 10" (counted from 1).
std::string Ranges(std::vector<int> cells)
{
    std::sort(cells.begin(), cells.end());
    std::string out;
    // Each turn takes one maximal run of consecutive cells and then jumps past it. Cells 9, 4, 5,
    // 6 are sorted first and come out as "5–7, 10".
    for (size_t a = 0; a < cells.size();) {
        size_t z = a;
        while (z + 1 < cells.size() && cells[z + 1] == cells[z] + 1) ++z;
        if (!out.empty()) out += ", ";
        out += std::to_string(cells[a] + 1);
        if (z > a) out += "\xE2\x80\x93" + std::to_string(cells[z] + 1); // en dash
        a = z + 1;
    }
    return out;
}

// "клетка 5 закрашена" / "клетки 5–8 закрашены".
std::string CellsAre(const std::vector<int>& cells, bool filled)
{
    const bool one = cells.size() == 1;
    return std::string(one ? "клетка " : "клетки ") + Ranges(cells) +
           (filled ? (one ? " закрашена" : " закрашены") : (one ? " пуста" : " пусты"));
}

// A nonzero side means a row. The index counts from 0 and the printed number from 1; the
// prepositional form follows "в".
std::string LineName(int side, int index, bool prepositional)
{
    const char* name = side ? (prepositional ? "строке " : "строка ") : (prepositional ? "столбце " : "столбец ");
    return name + std::to_string(index + 1);
}

// The nearest of the colours a reader names, in the instrumental case.
const char* NearestColourName(uint32_t bgr)
{
    static const struct {
        int r, g, b;
        const char* name;
    } kNames[] = {
        {0, 0, 0, "чёрным"},          {255, 255, 255, "белым"},      {128, 128, 128, "серым"},
        {200, 200, 200, "светло-серым"}, {220, 20, 20, "красным"},   {128, 0, 0, "тёмно-красным"},
        {200, 0, 110, "малиновым"},   {255, 130, 180, "розовым"},    {255, 140, 0, "оранжевым"},
        {255, 225, 0, "жёлтым"},      {140, 80, 20, "коричневым"},   {235, 205, 160, "бежевым"},
        {0, 160, 0, "зелёным"},       {0, 90, 0, "тёмно-зелёным"},   {150, 220, 80, "светло-зелёным"},
        {0, 170, 170, "бирюзовым"},   {80, 190, 255, "голубым"},     {0, 0, 210, "синим"},
        {0, 0, 110, "тёмно-синим"},   {140, 0, 200, "фиолетовым"},
    };
    // Red sits in the lowest byte and blue in the third, so 0x0000FF is pure red.
    const int r = int(bgr & 0xFF), g = int(bgr >> 8 & 0xFF), b = int(bgr >> 16 & 0xFF);
    const char* best = kNames[0].name;
    long bestDistance = -1;
    for (const auto& n : kNames) {
        // Weighted as the eye weighs the channels.
        const long d = 3L * (n.r - r) * (n.r - r) + 4L * (n.g - g) * (n.g - g) + 2L * (n.b - b) * (n.b - b);
        // The strict comparison keeps the earlier table entry on a tie; -1 marks that nothing has
        // been measured yet.
        if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = n.name;
    }
    return best;
}

// "закрашена" agreeing with a count of cells: 1 клетка закрашена, 2
// клетки закрашены, 5 клеток закрашено.
const char* PaintedFor(int n)
{
    // The last two digits are checked before the last one, because 11 to 14 break the pattern: 21
    // takes the singular form, 11 does not.
    const int t = n % 100, u = n % 10;
    return (t >= 11 && t <= 14) ? "закрашено" : u == 1 ? "закрашена" : (u >= 2 && u <= 4) ? "закрашены" : "закрашено";
}

// Works on the two UTF-8 bytes of that one letter. A string that starts with anything else comes
// back unchanged.
std::string Capital(const std::string& s)
{
    // The line names start with "с" (U+0441): its capital is "С" (U+0421).
    if (s.compare(0, 2, "\xD1\x81") == 0) return "\xD0\xA1" + s.substr(2);
    return s;
}

} // namespace

// ---- The board ----------------------------------------------------------------------------

Tutor::Board Tutor::FromPage(const NGPage& page)
{
    // The board is a snapshot in displayed coordinates, stored row by row, so the cell at (x, y)
    // has the index y * width + x.
    Board b;
    b.width = page.DisplayWidth();
    b.height = page.DisplayHeight();
    b.clues = page.DisplayedClues();
    b.cells.resize(size_t(b.width) * b.height);
    b.picture.resize(b.cells.size());
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            b.cells[size_t(y) * b.width + x] = page.BoardCell(x, y);
            // Negative solution values become 0, so the picture holds only 0 or a colour.
            b.picture[size_t(y) * b.width + x] = std::max<int8_t>(page.SolutionCell(x, y), 0);
        }
    b.palette.assign(page.colours.begin(), page.colours.end());
    return b;
}

// Counts the cells that contradict the picture; open cells don't count. A board whose picture
// differs in size from its cells, such as one with no picture, reports 0, and Next then relies on
// the clues alone.
int Tutor::Mistakes(const Board& board)
{
    int wrong = 0;
    if (board.picture.size() != board.cells.size()) return 0;
    for (size_t i = 0; i < board.cells.size(); ++i) wrong += Wrong(board.cells[i], board.picture[i]);
    return wrong;
}

// The coordinates index the cells directly, so the step must have been made for a board of the
// same size.
void Tutor::Apply(Board& board, const Step& step)
{
    for (const Change& c : step.changes) board.cells[size_t(c.y) * board.width + c.x] = c.value;
}

// All the cells of a step are set while commits are held. The callback runs after the last cell is
// set and before the release, and not at all for a step without changes.
void Tutor::Apply(NGPage& page, const Step& step, const std::function<void()>& beforeCommit)
{
    if (step.changes.empty()) return;
    page.HoldCommits();
    for (const Change& c : step.changes) page.SetCell(c.x, c.y, c.value);
    if (beforeCommit) beforeCommit();
    page.ReleaseCommits();
}

namespace {

int WrongCells(const NGPage& page)
{
    int wrong = 0;
    for (int y = 0; y < page.DisplayHeight(); ++y)
        for (int x = 0; x < page.DisplayWidth(); ++x) wrong += Wrong(page.BoardCell(x, y), page.SolutionCell(x, y));
    return wrong;
}

} // namespace

// Returns false, with the page untouched, when no cell is wrong. Otherwise it walks back through
// the history to find a state without mistakes, copies it, walks forward again and writes the
// difference as a new change. The undone moves therefore aren't dropped from the history by the
// new edit.
bool Tutor::ReturnToLastGood(NGPage& page, const std::function<void()>& beforeCommit)
{
    if (WrongCells(page) == 0) return false;
    page.Commit();
    // Only undos that succeeded are counted, so the same number of redos leads back to the
    // starting state.
    int undone = 0;
    while (WrongCells(page) > 0 && page.Undo()) ++undone;
    const int w = page.DisplayWidth(), h = page.DisplayHeight();
    std::vector<int8_t> good(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) good[size_t(y) * w + x] = page.BoardCell(x, y);
    // Must be read before the redos, which bring the wrong cells back. It is false when the
    // history ran out while mistakes remained.
    const bool clean = WrongCells(page) == 0;
    for (int i = 0; i < undone; ++i) page.Redo();
    page.HoldCommits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int8_t target = good[size_t(y) * w + x];
            if (!clean) {
                // No good state left in the history: only the wrong cells go.
                const int8_t c = page.BoardCell(x, y);
                // A wrong cell is opened again rather than filled in from the picture, so the
                // reader still has to solve it.
                target = Wrong(c, page.SolutionCell(x, y)) ? int8_t(0) : c;
            }
            // Only cells that differ are written, so the change holds no cells that stay as they
            // are.
            if (page.BoardCell(x, y) != target) page.SetCell(x, y, target);
        }
    if (beforeCommit) beforeCommit();
    page.ReleaseCommits();
    return true;
}

// Picks the Russian plural form: 1 and 21 take the first, 3 and 22 the second, 5, 11 and 112 the
// third. The teens are tested first, since their last digit would mislead.
std::string Tutor::Count(int n, const char* one, const char* few, const char* many)
{
    const int t = n % 100, u = n % 10;
    const char* word = (t >= 11 && t <= 14) ? many : u == 1 ? one : (u >= 2 && u <= 4) ? few : many;
    return std::to_string(n) + " " + word;
}

// The reference points into the clues of the current board, so it must not outlive that board or a
// change of its clues. The index must be in range. A row is as long as the board is wide, a column
// as the board is high.
Tutor::LineRef Tutor::Line(int side, int index) const
{
    const PuzzleClues& c = m_board->clues;
    if (side) return {1, index, m_board->width, &c.rows[size_t(index)], c.RowMixed(index)};
    return {0, index, m_board->height, &c.columns[size_t(index)], c.ColumnMixed(index)};
}

// An open cell can be empty or take a colour found in both its row and its column. With row
// colours 1 and 2 (mask 6) and column colours 2 and 3 (mask 12) the result is 4 | 1 = 5: empty or
// colour 2. It reads the masks made by Prepare.
uint16_t Tutor::OpenMask(int x, int y) const
{
    return uint16_t(1 | (m_colours[1][size_t(y)] & m_colours[0][size_t(x)]));
}

// Cells already decided get a single bit, so the kernel has to respect them; open cells get every
// value the crossing colours allow.
void Tutor::Masks(const LineRef& line, std::vector<uint16_t>& masks) const
{
    masks.resize(size_t(line.n));
    for (int i = 0; i < line.n; ++i) {
        const int x = X(line, i), y = Y(line, i);
        const int8_t c = m_board->Cell(x, y);
        masks[i] = c == 0 ? OpenMask(x, y) : MaskOf(c);
    }
}

// ---- The next step --------------------------------------------------------------------------

Tutor::Step Tutor::Stopped()
{
    Step step;
    step.kind = Kind::Cancelled;
    step.sentence = "Поиск хода остановлен";
    return step;
}

// Gives one step for the board as it stands and changes nothing on it. The checks run from the
// plainest answer to the costliest: unusable sizes, mistakes, line logic, then a tried cell.
Tutor::Step Tutor::Next(const Board& board)
{
    m_board = &board;
    Step step;
    // Everything below indexes clues and cells by width and height, so sizes that don't match must
    // end here.
    if (board.clues.rows.size() != size_t(board.height) || board.clues.columns.size() != size_t(board.width) ||
        board.cells.size() != size_t(board.width) * board.height) {
        step.sentence = "Для этого кроссворда подсказка хода недоступна";
        return step;
    }
    // Mistakes come before any logic, because deductions from a wrong cell would be wrong too.
    if (const int wrong = Mistakes(board)) {
        step.kind = Kind::Mistakes;
        step.mistakes = wrong;
        step.sentence = "На поле " + Count(wrong, "ошибка", "ошибки", "ошибок");
        return step;
    }
    Prepare(board);

    Candidate best;
    LineRef bestLine{};
    int bestOpen = 0;
    bool open = false;
    std::vector<int8_t> cells;
    // Rows come before columns. Since a later line must be strictly better to win, a full tie goes
    // to the earlier one.
    for (int side = 1; side >= 0; --side)
        for (int index = 0; index < (side ? board.height : board.width); ++index) {
            if (Cancelled()) return Stopped();
            const LineRef line = Line(side, index);
            int openCells = 0;
            cells.resize(size_t(line.n));
            for (int i = 0; i < line.n; ++i) {
                cells[size_t(i)] = board.Cell(X(line, i), Y(line, i));
                openCells += cells[size_t(i)] == 0;
            }
            open |= openCells > 0;
            Candidate c;
            bool fits = true, advances = false;
            Remembered(line, cells, c, fits, advances);
            // This can be reached though no cell was counted as wrong, for example when the board
            // has no picture to compare with.
            if (!fits) {
                step.kind = Kind::Mistakes;
                step.side = side;
                step.index = index;
                // Nothing of the line decided yet: the clues themselves are at fault, not the reader.
                bool touched = false;
                for (int i = 0; i < line.n && !touched; ++i) touched = board.Cell(X(line, i), Y(line, i)) != 0;
                step.sentence = "В " + LineName(side, index, true) +
                                (touched ? " числа не помещаются: на поле есть ошибка"
                                         : " числа не помещаются даже на пустом поле: в условии кроссворда ошибка");
                return step;
            }
            if (!advances) continue;
            // Then the line with the fewest open cells, then the one that decides most.
            const bool better = best.cells.empty() || c.rank < best.rank ||
                                (c.rank == best.rank && (openCells < bestOpen ||
                                                         (openCells == bestOpen && c.cells.size() > best.cells.size())));
            if (better) {
                // The candidate is this loop's own copy of the remembered one, so moving it leaves
                // the memo whole.
                best = std::move(c);
                bestLine = line;
                bestOpen = openCells;
            }
        }
    // Being here means that every line has been checked and fits, so a board with no open cell is
    // solved, not merely full.
    if (!open) {
        step.kind = Kind::Solved;
        step.sentence = "Кроссворд решён";
        return step;
    }
    if (!best.cells.empty()) return LineStep(bestLine, best);
    if (TriedCell(step)) return step;
    // TriedCell also returns false when it is stopped, so this must be asked before the board is
    // called stuck. Stuck also covers a search that used up its probes or its work.
    if (Cancelled()) return Stopped();
    step.kind = Kind::Stuck;
    step.sentence = "Ни одна линия сама не продвигается, и простой пробы клетки тоже не нашлось";
    return step;
}

// Must be called whenever the board may have changed, before Line, OpenMask or Remembered are
// used. The board is kept by pointer and has to outlive that use.
void Tutor::Prepare(const Board& board)
{
    m_board = &board;
    m_colours[0].resize(size_t(board.width));
    m_colours[1].resize(size_t(board.height));
    for (int x = 0; x < board.width; ++x) m_colours[0][x] = ColoursOf(board.clues.columns[x]);
    for (int y = 0; y < board.height; ++y) m_colours[1][y] = ColoursOf(board.clues.rows[y]);
    const PuzzleClues& c = board.clues;
    const PuzzleClues& kept = m_memoClues;
    // A line's result depends on its own cells and on the clues, including the colours of the
    // lines that cross it. Any difference in the clues therefore clears the memo of every line,
    // while changed cells are noticed line by line in Remembered.
    if (c.width != kept.width || c.height != kept.height || c.rows != kept.rows || c.columns != kept.columns ||
        c.mixedRows != kept.mixedRows || c.mixedColumns != kept.mixedColumns) {
        // The clues are copied, so the next comparison doesn't depend on the earlier board still
        // existing.
        m_memoClues = c;
        m_memo[0].assign(size_t(board.width), LineMemo());
        m_memo[1].assign(size_t(board.height), LineMemo());
    }
}

// Runs BestOfLine only if the line's cells differ from those of the last call; after one move,
// mostly the lines through the changed cells are worked out again. Returns true when the memo
// answered. The candidate is filled in only when the line advances.
bool Tutor::Remembered(const LineRef& line, const std::vector<int8_t>& cells, Candidate& best, bool& fits,
                       bool& advances)
{
    LineMemo& memo = m_memo[line.side][size_t(line.index)];
    const bool same = memo.known && memo.cells == cells;
    if (!same) {
        // The old candidate is cleared first, because BestOfLine leaves it alone when the line
        // yields nothing.
        memo.best = Candidate();
        memo.fits = true;
        memo.advances = BestOfLine(line, memo.best, memo.fits);
        memo.cells = cells;
        memo.known = true;
    }
    fits = memo.fits;
    advances = memo.advances;
    if (advances) best = memo.best;
    return same;
}

// Answers for one chosen line, even if another offers an easier step. It calls BestOfLine directly
// and leaves the line's remembered result as it is.
Tutor::Step Tutor::Explain(const Board& board, int side, int index)
{
    Prepare(board);
    Step step;
    step.sentence = "Эта линия сама по себе ничего не даёт";
    // Line doesn't check its index, so this has to come first. The answer is then the plain "gives
    // nothing" sentence.
    if (index < 0 || index >= (side ? board.height : board.width)) return step;
    Candidate c;
    bool fits = true;
    const LineRef line = Line(side, index);
    if (BestOfLine(line, c, fits)) return LineStep(line, c);
    if (!fits) {
        step.kind = Kind::Mistakes;
        step.sentence = "В " + LineName(side, index, true) + " числа не помещаются: на поле есть ошибка";
    }
    return step;
}

// Returns true when at least one open cell of the line is decided. The kernel first finds all that
// follows from the line, and then the named rules compete to explain part of it more simply, the
// lowest rank winning. With false, fits tells a contradiction from a line that merely yields
// nothing.
bool Tutor::BestOfLine(const LineRef& line, Candidate& best, bool& fits)
{
    std::vector<uint16_t> masks;
    Masks(line, masks);
    // The kernel narrows a copy; the rules below need the masks as they were before any deduction.
    std::vector<uint16_t> narrowed = masks;
    fits = m_kernel.Narrow(*line.blocks, narrowed.data(), line.n, line.mixed);
    if (!fits) return false;
    Candidate whole;
    // The highest rank in use, so any named rule that is accepted replaces this one. It stays as
    // the fallback when none applies.
    whole.rank = 6;
    whole.rule = Rule::WholeLine;
    for (int i = 0; i < line.n; ++i)
        if (m_board->Cell(X(line, i), Y(line, i)) == 0 && Single(narrowed[i])) {
            whole.cells.push_back(i);
            whole.values.push_back(ValueOf(narrowed[i]));
        }
    if (whole.cells.empty()) return false;
    best = whole;
    auto offer = [&](Candidate c) {
        // A rule speaks only of open cells, each with the value every placement gives it.
        if (c.cells.empty()) return;
        // One cell that disagrees with the kernel's result drops the whole candidate, so no rule
        // can decide more than the line really proves.
        for (size_t t = 0; t < c.cells.size(); ++t) {
            const int i = c.cells[t];
            if (m_board->Cell(X(line, i), Y(line, i)) != 0 || !Single(narrowed[i]) ||
                ValueOf(narrowed[i]) != c.values[t])
                return;
        }
        if (c.rank < best.rank || (c.rank == best.rank && c.cells.size() > best.cells.size())) best = std::move(c);
    };
    // With no blocks the whole-line result is already every open cell marked empty; only its rule
    // and rank change.
    if (line.blocks->empty()) {
        Candidate c = whole;
        c.rank = 0;
        c.rule = Rule::EmptyLine;
        offer(c);
        return true;
    }
    Candidate colourless;
    colourless.rank = 1;
    colourless.rule = Rule::NoColour;
    // A mask of 1 on an open cell means that its row and column share no colour, so only empty is
    // left.
    for (int i = 0; i < line.n; ++i)
        if (m_board->Cell(X(line, i), Y(line, i)) == 0 && masks[i] == 1) {
            // Every such cell of the line in one step: a colour crossword
            // would otherwise begin with dozens of single-cell steps.
            colourless.cells.push_back(i);
            colourless.values.push_back(-1);
        }
    offer(colourless);
    Candidate rule;
    BlockRules(line, masks, rule);
    offer(rule);
    Candidate gap;
    GapRule(line, gap);
    offer(gap);
    return true;
}

// Rules about single blocks of an ordered line: the cells a block covers
// wherever it lies, the neighbours of a finished longest block, and the
// cells no block reaches. The kernel says where each block may lie.
void Tutor::BlockRules(const LineRef& line, const std::vector<uint16_t>& masks, Candidate& best)
{
    const PuzzleClues::Line& blocks = *line.blocks;
    const int n = line.n, k = int(blocks.size());
    // In a mixed line of several blocks the order isn't fixed, so a range per block in clue order
    // would mean nothing. A single block has no order to lose.
    if (line.mixed && k > 1) return;
    if (!m_kernel.Ranges(blocks, masks.data(), n, m_ranges)) return; // cannot happen on a line that fits
    const std::vector<LineDeduction::Range>& spans = m_ranges;
    auto better = [&](Candidate& c) {
        if (c.cells.empty()) return;
        if (best.cells.empty() || c.rank < best.rank || (c.rank == best.rank && c.cells.size() > best.cells.size()))
            best = std::move(c);
    };
    for (int j = 0; j < k; ++j) {
        Candidate c;
        c.rank = 2;
        c.rule = Rule::Overlap;
        c.block = j;
        // A hidden number's places differ in length: none is drawn.
        c.leftmost = blocks[j].hidden ? -1 : spans[j].firstStart;
        c.rightmost = blocks[j].hidden ? -1 : spans[j].lastStart;
        // The block covers these cells wherever it lies. A block of 4 in 6 free cells first ends
        // before cell 4 and last starts at cell 2, so cells 2 and 3 are filled. A block of 3
        // starts last at 3 and ends first before 3, so nothing overlaps.
        for (int i = spans[j].lastStart; i < spans[j].firstEnd; ++i)
            if (m_board->Cell(X(line, i), Y(line, i)) == 0) {
                c.cells.push_back(i);
                c.values.push_back(int8_t(blocks[j].colour));
            }
        better(c);
    }
    // A run as long as the longest block of a one-colour line is finished.
    const uint16_t colours = ColoursOf(blocks);
    const bool anyHidden =
        std::any_of(blocks.begin(), blocks.end(), [](const PuzzleClues::Block& b) { return b.hidden; });
    // With several colours a block of another colour could touch the run, and a hidden number
    // could be longer than the longest known one; either would spoil the conclusion.
    if (Single(colours) && !anyHidden) {
        int longest = 0;
        for (const PuzzleClues::Block& b : blocks) longest = std::max(longest, b.length);
        const int8_t colour = int8_t(std::countr_zero(colours));
        for (int a = 0; a < n;) {
            int z = a;
            while (z < n && m_board->Cell(X(line, z), Y(line, z)) == colour) ++z;
            if (z - a == longest) {
                Candidate c;
                c.rank = 2;
                c.rule = Rule::Complete;
                c.runLength = longest;
                // The cells on both sides of the run; those beyond the edge or already decided are
                // passed over.
                for (int i : {a - 1, z})
                    if (i >= 0 && i < n && m_board->Cell(X(line, i), Y(line, i)) == 0) {
                        c.cells.push_back(i);
                        c.values.push_back(-1);
                    }
                better(c);
            }
            // After a run, go on from its end. Where the cell isn't filled z equals a, and the + 1
            // keeps the loop moving.
            a = std::max(z, a + 1);
        }
    }
    Candidate reach;
    reach.rank = 4;
    reach.rule = Rule::Reach;
    std::vector<uint8_t> reached(size_t(n), 0);
    // Marks the union of all ranges; an open cell outside it must be empty. With a single block of
    // 2 and cell 5 filled in a line of 10, the block lies within cells 4 to 6, so 0 to 3 and 7 to
    // 9 are out of reach.
    for (int j = 0; j < k; ++j)
        for (int i = spans[j].firstStart; i < spans[j].lastEnd; ++i) reached[i] = 1;
    for (int i = 0; i < n; ++i)
        if (!reached[i] && m_board->Cell(X(line, i), Y(line, i)) == 0) {
            reach.cells.push_back(i);
            reach.values.push_back(-1);
        }
    better(reach);
}

// A stretch of open cells between marks (or the edge) shorter than the
// line's shortest block stays empty.
void Tutor::GapRule(const LineRef& line, Candidate& best) const
{
    int shortest = 1 << 30;
    // A hidden number counts as 1, since its length is unknown; a single one in the line therefore
    // switches the rule off.
    for (const PuzzleClues::Block& b : *line.blocks) shortest = std::min(shortest, b.hidden ? 1 : b.length);
    if (shortest <= 1) return;
    for (int a = 0; a < line.n;) {
        if (m_board->Cell(X(line, a), Y(line, a)) != 0) {
            ++a;
            continue;
        }
        int z = a;
        while (z < line.n && m_board->Cell(X(line, z), Y(line, z)) == 0) ++z;
        // A filled cell beside the stretch doesn't close it, because a block could run on from
        // there into the open cells.
        const bool closedBefore = a == 0 || m_board->Cell(X(line, a - 1), Y(line, a - 1)) < 0;
        const bool closedAfter = z == line.n || m_board->Cell(X(line, z), Y(line, z)) < 0;
        // With a shortest block of 3, two open cells between marks can't hold any block. The order
        // of blocks plays no part, so the rule also serves mixed lines. A line that is open from
        // edge to edge isn't treated as a gap.
        if (closedBefore && closedAfter && z - a < shortest && z - a < line.n) {
            Candidate c;
            c.rank = 3;
            c.rule = Rule::Gap;
            c.gap = z - a;
            c.shortest = shortest;
            c.edgeBefore = a == 0;
            c.edgeAfter = z == line.n;
            for (int i = a; i < z; ++i) {
                c.cells.push_back(i);
                c.values.push_back(-1);
            }
            best = std::move(c);
            // The first gap found ends the search, so a step speaks of one gap only.
            return;
        }
        a = z;
    }
}

// Turns positions along the line into board coordinates. The candidate must come from this same
// line, or the cells and the sentence would point elsewhere.
Tutor::Step Tutor::LineStep(const LineRef& line, const Candidate& c) const
{
    Step step;
    step.kind = Kind::Line;
    step.rule = c.rule;
    step.side = line.side;
    step.index = line.index;
    // Only the overlap rule concerns one particular block, so its number, length and outermost
    // places are passed on for that rule alone.
    if (c.rule == Rule::Overlap) {
        step.block = c.block;
        step.length = (*line.blocks)[size_t(c.block)].length;
        step.leftmost = c.leftmost;
        step.rightmost = c.rightmost;
    }
    if (c.rule == Rule::NoColour && !c.cells.empty()) {
        step.cellX = X(line, c.cells[0]);
        step.cellY = Y(line, c.cells[0]);
    }
    for (size_t t = 0; t < c.cells.size(); ++t)
        step.changes.push_back({X(line, c.cells[t]), Y(line, c.cells[t]), c.values[t]});
    step.sentence = Sentence(line, c);
    return step;
}

std::string Tutor::Sentence(const LineRef& line, const Candidate& c) const
{
    const std::string in = LineName(line.side, line.index, true);
    const std::string name = Capital(LineName(line.side, line.index, false));
    std::vector<int> filled, empty;
    // Negative values are marks and the rest colours; the sentences need the two groups apart.
    for (size_t t = 0; t < c.cells.size(); ++t) (c.values[t] < 0 ? empty : filled).push_back(c.cells[t]);
    const bool colourful = m_board->clues.ColourCount() > 1;
    switch (c.rule) {
    case Rule::EmptyLine:
        return "В " + in + " нет чисел: все " + (line.side ? "её" : "его") + " клетки пусты";
    case Rule::NoColour: {
        // The crossing lines have the cells' own numbers along this line.
        std::vector<int> crosses;
        for (int i : c.cells) crosses.push_back(line.side ? X(line, i) : Y(line, i));
        if (c.cells.size() == 1)
            return name + ", клетка " + Ranges(c.cells) + ": у неё и у " + (line.side ? "столбца " : "строки ") +
                   Ranges(crosses) + " нет блоков общего цвета, клетка пуста";
        return name + ", клетки " + Ranges(c.cells) + ": у каждой из них и у " +
               (line.side ? "её столбца" : "её строки") + " нет блоков общего цвета, клетки пусты";
    }
    case Rule::Overlap: {
        const PuzzleClues::Line& blocks = *line.blocks;
        const PuzzleClues::Block& b = blocks[size_t(c.block)];
        int same = 0, order = 0;
        // Tells equal blocks apart by their place among blocks of the same length, colour and
        // kind. In the clue 3 1 3 the last block becomes "3 (2-й из 2)"; the 1 needs no such note.
        for (size_t j = 0; j < blocks.size(); ++j)
            if (blocks[j].length == b.length && blocks[j].colour == b.colour && blocks[j].hidden == b.hidden) {
                ++same;
                if (int(j) <= c.block) ++order;
            }
        std::string block = "Блок " + (b.hidden ? std::string("«?»") : std::to_string(b.length));
        if (same > 1) block += " (" + std::to_string(order) + "-й из " + std::to_string(same) + ")";
        std::string s = block + " в " + in + ": при любом его положении " + CellsAre(filled, true);
        if (colourful) s += " " + ColourWord(b.colour);
        return s;
    }
    case Rule::Complete:
        return name + ": " + PaintedFor(c.runLength) + " " + Count(c.runLength, "клетка", "клетки", "клеток") +
               " подряд, длиннее блока в " + (line.side ? "ней" : "нём") + " нет, значит " + CellsAre(empty, false);
    case Rule::Gap: {
        // Only one side can be the edge here, since GapRule leaves out a stretch that spans the
        // whole line.
        const std::string between = c.edgeBefore || c.edgeAfter ? "между краем и крестиком " : "между крестиками ";
        return name + ": " + between + Count(c.gap, "клетка", "клетки", "клеток") +
               ", а самый короткий блок \xE2\x80\x94 " + std::to_string(c.shortest) +
               (c.gap == 1 ? ", значит она пуста" : ", значит они пусты");
    }
    case Rule::Reach:
        return name + ": ни один блок не достаёт до " + (empty.size() == 1 ? "клетки " : "клеток ") + Ranges(empty) +
               (empty.size() == 1 ? ", она пуста" : ", они пусты");
    default: {
        // Either group may be empty but not both, so the comma appears only between two parts.
        std::string s = name + ": при любой расстановке чисел, не спорящей с отмеченным, ";
        if (!filled.empty()) s += CellsAre(filled, true);
        if (!filled.empty() && !empty.empty()) s += ", ";
        if (!empty.empty()) s += CellsAre(empty, false);
        return s;
    }
    }
}

// ---- A tried cell -------------------------------------------------------------------------

bool Tutor::TriedCell(Step& step)
{
    // Looks for an open cell where all values but one lead to a line whose numbers no longer fit.
    // Each value is set on a working grid, followed through the lines and taken back, so the
    // reader's board stays untouched. Returns false when there is no such cell, when a limit is
    // reached or when the search is stopped.
    const int w = m_board->width, h = m_board->height;
    std::vector<uint16_t> base(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int8_t c = m_board->Cell(x, y);
            base[size_t(y) * w + x] = c == 0 ? OpenMask(x, y) : MaskOf(c);
        }
    m_work = 0;
    // Each line narrowed counts against the work a press may take.
    const auto stop = [this] {
        ++m_work;
        return Cancelled();
    };
    m_grid.Start(m_board->clues, std::move(base));
    m_grid.EnqueueAll();
    // The grid first takes in all that line logic gives, so each trial starts from there. If that
    // fails or is stopped, no trial can prove anything.
    if (!m_grid.Propagate(stop)) return false;
    // The line the numbers no longer fit in, as side and index.
    const auto failed = [&](int& side, int& index) {
        const int line = m_grid.FailedLine();
        if (line < 0) return;
        side = line < h ? 1 : 0;
        index = line < h ? line : line - h;
    };
    // The cells in the lines with the fewest open cells first.
    std::vector<int> openInRow(size_t(h), 0), openInColumn(size_t(w), 0);
    std::vector<int> cells;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (m_board->Cell(x, y) == 0) {
                ++openInRow[y];
                ++openInColumn[x];
                cells.push_back(y * w + x);
            }
    // The fewer open cells in its row and column together, the sooner a cell is tried. The stable
    // sort keeps reading order among equals, so the same board tries its cells in the same order.
    std::stable_sort(cells.begin(), cells.end(), [&](int a, int b) {
        return openInRow[a / w] + openInColumn[a % w] < openInRow[b / w] + openInColumn[b % w];
    });
    const bool colourful = m_board->clues.ColourCount() > 1;
    int probes = 0;
    for (int cell : cells) {
        const int x = cell % w, y = cell / w;
        const uint16_t mask = OpenMask(x, y);
        uint16_t survivors = 0;
        int8_t failedValue = 0;
        int failSide = -1, failIndex = -1;
        // The filled values first: "if you fill it" reads most naturally.
        for (int bit = 1; bit <= 16; ++bit) {
            const uint16_t value = uint16_t(1u << (bit & 15));
            if (!(mask & value)) continue;
            // Probes count values, not cells. Reaching a limit ends the whole search, not just
            // this cell.
            if (++probes > kProbeLimit || m_work > probeWork || Cancelled()) return false;
            // A value line logic over the whole board already rules out is
            // tried too, to name the line that cannot take it.
            const bool allowed = (m_grid.Cell(cell) & value) != 0;
            const size_t mark = m_grid.Mark();
            m_grid.Set(cell, value);
            m_grid.EnqueueCrossing(cell);
            // Propagate stands first so that it runs even for a value that isn't allowed; it is
            // what yields the failed line to name.
            const bool fits = m_grid.Propagate(stop) && allowed;
            int fs = -1, fi = -1;
            failed(fs, fi);
            m_grid.Undo(mark);
            // A stopped propagation must not pass for a value that fails, so this comes before the
            // result is used.
            if (Cancelled()) return false;
            if (fits) {
                survivors |= value;
            } else if (fs >= 0 && failSide < 0) {
                failSide = fs;
                failIndex = fi;
                failedValue = ValueOf(value);
            }
        }
        // Needs a line to name and exactly one value left. If empty and colours 1 and 2 are
        // possible and both colours fail, the survivors are 1 and the cell is empty; the sentence
        // names the first value that failed, colour 1.
        if (failSide < 0 || !Single(survivors)) continue;
        step.kind = Kind::TriedCell;
        step.rule = Rule::Tried;
        step.cellX = x;
        step.cellY = y;
        step.side = failSide;
        step.index = failIndex;
        step.changes = {{x, y, ValueOf(survivors)}};
        std::string tried = failedValue < 0 ? "Если оставить эту клетку пустой"
                                            : "Если закрасить эту клетку" +
                                                  (colourful ? " " + ColourWord(failedValue) : std::string());
        const int8_t left = ValueOf(survivors);
        const std::string so = left < 0 ? "пуста"
                                        : "закрашена" + (colourful ? " " + ColourWord(left) : std::string());
        step.sentence = tried + ", в " + LineName(failSide, failIndex, true) + " не поместятся числа, значит она " + so;
        return true;
    }
    return false;
}

std::string Tutor::ColourWord(int colour) const
{
    const std::vector<uint32_t>& palette = m_board->palette;
    // Colour 0 and numbers beyond the palette have no shade to name, so the number itself is
    // given.
    if (colour <= 0 || size_t(colour) >= palette.size()) return "цветом " + std::to_string(colour);
    const std::string name = NearestColourName(palette[size_t(colour)]);
    const int count = m_board->clues.ColourCount();
    // Two palette colours can fall on the same nearest name. The number is then added, so that
    // colours 2 and 5, both red, read "красным (2)" and "красным (5)".
    for (int k = 1; k <= count && size_t(k) < palette.size(); ++k)
        if (k != colour && name == NearestColourName(palette[size_t(k)]))
            return name + " (" + std::to_string(colour) + ")";
    return name;
}
