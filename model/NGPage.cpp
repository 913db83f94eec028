/*
 * Reads a crossword page, derives its clues from the solution and turns user actions into board
 * commands. A reader fills the page, PrepareForPlay then creates the empty grid and the clue
 * lines, and edits follow. Callers mostly speak in display coordinates, while the board, solution
 * and contest cells stay in model coordinates; ToModel and ToDisplay translate between them
 * according to IsRotated. Edits go through ApplyCell or ApplyPath and end in Commit, which makes
 * them one undo step.
 */
#include "model/NGPage.h"
#include "base/Cp1251.h"
#include "base/TextNumber.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>

namespace {

const char* Value(const pugi::xml_node& node, const char* attr, const char* def)
{
    const pugi::xml_attribute a = node.attribute(attr);
    // The default stands in for a missing attribute only; one that is present but empty gives an
    // empty string.
    return a ? a.value() : def;
}

wxString Text(const pugi::xml_node& node, const char* attr, const char* def)
{
    return Cp1251::Text(Value(node, attr, def));
}

int Number(const pugi::xml_node& node, const char* attr, const char* def)
{
    // Clamped before the cast, so an oversized number stays large and positive and fails the range
    // checks instead of wrapping round to a small or negative one.
    return int(std::min<int64_t>(TextNumber::LeadingUnsigned(Value(node, attr, def)), INT32_MAX));
}

bool Flag(const pugi::xml_node& node, const char* attr, const char* def)
{
    // Nothing but exactly "1" counts as set; "true" reads as false.
    return std::strcmp(Value(node, attr, def), "1") == 0;
}

// Two characters each carrying four bits as '0' + value.
int TwoChar(const char* text, size_t length, size_t at)
{
    // Characters past the end count as 0. The digits go on after '9' in character order, so ';' is
    // 11 and "1;" gives 1 * 16 + 11 = 27.
    auto digit = [&](size_t i) { return i < length ? int(static_cast<unsigned char>(text[i])) - '0' : 0; };
    return digit(at) * 16 + digit(at + 1);
}

int ComponentForDisplay(int c)
{
    // Dark and middle values are raised by 32 up to 255, the brightest lowered by 16: 0 becomes
    // 32, 230 becomes 255 and 255 becomes 239.
    if (c > 239) return c - 16;
    return std::min(c + 32, 255);
}

} // namespace

void CellRect::Include(int cx, int cy)
{
    // An empty rectangle has no position of its own; merging with its x and y would stretch the
    // result towards them.
    if (IsEmpty()) {
        *this = {cx, cy, 1, 1};
        return;
    }
    // The far edges are taken before x and y move. A 1 by 1 rectangle at (2, 3) that includes (5,
    // 1) gets right 6 and bottom 4, and so becomes (2, 1) with width 4 and height 3.
    const int right = std::max(x + width, cx + 1), bottom = std::max(y + height, cy + 1);
    x = std::min(x, cx);
    y = std::min(y, cy);
    width = right - x;
    height = bottom - y;
}

// ---- Readers ---------------------------------------------------------------

bool NGPage::ReadElement(const pugi::xml_node& element, int number)
{
    // Everything is read into a separate page that replaces this one at the end, so a failed read
    // leaves the object unchanged.
    NGPage page;
    page.pageNumber = number;
    page.difficulty = Number(element, "difficult", "1");
    page.name = page.title = Text(element, "name", "");
    page.author = Text(element, "author", "");
    page.colourCount = Number(element, "usedcolcount", "1");
    const char* colours = Value(element, "usedcolors", "");
    if (*colours) {
        size_t token = 0;
        // Tokens are separated by '-' and fill the slots from 0: "0-255-65280" sets the first
        // three. Slot 0 is overwritten later by PrepareForPlay.
        for (const char* start = colours;; ) {
            if (token >= page.colours.size()) return false; // more than 16 colour tokens
            page.colours[token++] = uint32_t(TextNumber::LeadingUnsigned(start) & 0xFFFFFF);
            start = std::strchr(start, '-');
            if (!start) break;
            ++start;
        }
    }
    page.contestKind = Number(element, "konkurs", "0");
    // An unknown kind is treated as no contest, which keeps the table lookup in UsedContestCells
    // in range.
    if (page.contestKind > 3) page.contestKind = 0;
    const char* ciphers = Value(element, "ciphers", "00000000000000000000");
    const size_t cipherLength = std::strlen(ciphers);
    // Four characters per cell, two for x and two for y: a string beginning "010:" puts the first
    // cell at (1, 10).
    for (size_t g = 0; g < 5; ++g)
        page.contestCells[g] = {TwoChar(ciphers, cipherLength, g * 4), TwoChar(ciphers, cipherLength, g * 4 + 2)};
    page.contestLetters = Text(element, "letters", "АААА");
    page.digitalAllowed = Flag(element, "Xa3aPable", "1");
    page.hintsAllowed = Flag(element, "helpful", "1");
    page.realTime = Flag(element, "realtime", "0");
    // Has to follow the reading of digitalAllowed, since a real-time page overrules that
    // attribute.
    if (page.realTime) page.digitalAllowed = false;
    page.trid = Flag(element, "trid", "0");
    page.width = Number(element, "sizex", "0");
    page.height = Number(element, "sizey", "0");
    // Checked before the children are read, because the grid allocation and the bounds of lines
    // and link cells depend on the size.
    if (page.width < 1 || page.height < 1 || page.width > kMaxSide || page.height > kMaxSide) return false;
    // More than ten columns wider than high: 41 by 30 is wide, 40 by 30 is not.
    page.wide = page.width > page.height + 10;

    bool haveText = false;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            const char* text = child.value();
            const size_t cells = size_t(page.width) * page.height;
            // One digit per cell, row by row, so a 3 by 2 page needs at least 6 characters. Any
            // surplus is ignored.
            if (std::strlen(text) < cells) return false; // a multi-byte character fails as a digit below
            page.solution = Grid(page.width, page.height);
            for (int y = 0; y < page.height; ++y)
                for (int x = 0; x < page.width; ++x, ++text) {
                    const int value = int(static_cast<unsigned char>(*text)) - '0';
                    if (value < 0 || value > kMaxColours) return false;
                    page.solution.At(x, y) = int8_t(value);
                }
            haveText = true;
        } else if (type == pugi::node_element && std::strcmp(child.name(), "line") == 0) {
            LineSpec lineSpec;
            const int line = Number(child, "number", "0"), dest = Number(child, "dest", "0");
            // Side 0 holds columns, so its line numbers are bounded by the width, those of side 1
            // by the height.
            const int lines = dest == 0 ? page.width : page.height;
            if (dest > 1 || line >= lines) continue; // outside the page: ignored
            lineSpec.number = uint8_t(line);
            lineSpec.side = uint8_t(dest);
            lineSpec.mixed = uint8_t(std::min(Number(child, "mixed", "0"), 255));
            const char* aster = Value(child, "aster", "");
            const size_t asterLength = std::strlen(aster);
            // Each pair of characters is one hidden position; a single character left over at the
            // end is ignored.
            for (size_t i = 0; i + 1 < asterLength; i += 2)
                if (const int p = TwoChar(aster, asterLength, i); p >= 0 && p <= 255) lineSpec.hidden.push_back(uint8_t(p));
            if (lineSpec.mixed) page.mixed = true;
            page.board.lineSpecs.push_back(std::move(lineSpec));
        } else if (type == pugi::node_element && std::strcmp(child.name(), "phil") == 0) {
            LinkCell cell{Number(child, "x", "0"), Number(child, "y", "0"), Number(child, "number", "0")};
            // A link page is never turned. This holds even when the cell itself lies outside the
            // page and is dropped below.
            page.wide = false;
            if (cell.x < page.width && cell.y < page.height) page.linkCells.push_back(cell);
        }
    }
    // Without a text child there is no solution, and a page is useless without one.
    if (!haveText || !page.Validate()) return false;
    *this = std::move(page);
    return true;
}

bool NGPage::ReadRecord(const uint8_t*& data, const uint8_t* end, int number)
{
    constexpr size_t kFixed = 1 + 32 + 128 + 1 + 48 + 1 + 10 + 4 + 1 + 1 + 1;
    // The fixed part is 228 bytes. This one check covers each read up to and including the height.
    if (end < data || size_t(end - data) < kFixed) return false;
    const uint8_t* p = data;
    NGPage page;
    page.pageNumber = number;
    page.difficulty = *p++;
    page.name = page.title = Cp1251::Decode(reinterpret_cast<const char*>(p), 32);
    p += 32;
    page.author = Cp1251::Decode(reinterpret_cast<const char*>(p), 128);
    p += 128;
    page.colourCount = *p++;
    // A record stores twelve colours; the remaining slots keep their defaults.
    for (int k = 0; k < 12; ++k, p += 4) page.colours[k] = (p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24) & 0xFFFFFF;
    page.contestKind = *p++;
    if (page.contestKind > 127) page.contestKind = 0;
    if (page.contestKind > 3) page.contestKind = 0;
    for (int g = 0; g < 5; ++g, p += 2) page.contestCells[g] = {p[0], p[1]};
    page.contestLetters.clear();
    // Each letter is stored as its distance from U+0410: 0 gives "А" and 1 gives "Б".
    for (int i = 0; i < 4; ++i) page.contestLetters += wxUniChar(0x0410 + *p++);
    const uint8_t flags = *p++;
    // Bits 0 and 1 are prohibitions, hence the negation.
    page.digitalAllowed = !(flags & 1);
    page.hintsAllowed = !(flags & 2);
    // Real time needs bit 2 set and bit 3 clear; it then overrules the digital permission read
    // above.
    if ((flags & 12) == 4) page.realTime = true, page.digitalAllowed = false;
    page.trid = (flags & 16) != 0;
    page.width = *p++;
    page.height = *p++;
    if (page.width < 1 || page.height < 1) return false;
    page.wide = page.width > page.height + 10;
    page.solution = Grid(page.width, page.height);
    // One byte covers five cells, rounded up: 12 cells take 3 bytes per colour.
    const size_t groups = (size_t(page.width) * page.height + 4) / 5;
    // Dividing the bytes left by the group count tells how many whole colour layers are there. The
    // size check above guarantees at least one group, so there is no division by zero.
    if (page.colourCount > kMaxColours || size_t(end - p) / groups < size_t(page.colourCount)) return false;
    // The colours follow one another as separate bit layers. Where two layers set the same cell,
    // the later colour wins.
    for (int k = 1; k <= page.colourCount; ++k)
        for (size_t j = 0; j < groups; ++j) {
            const uint8_t bits = *p++;
            const size_t s = 5 * j;
            // With a width of 10, group 3 starts at cell 15, which is row 1, column 5; its bits 0
            // to 4 stand for columns 5 to 9.
            const int row = int(s / page.width), column = int(s % page.width);
            for (int i = 0; i < 5; ++i)
                if ((bits >> i & 1) && column + i < page.width) page.solution.At(column + i, row) = int8_t(k);
        }
    if (!page.Validate()) return false;
    // The caller's pointer moves only after success, so a refused record leaves it at the record's
    // start.
    data = p;
    *this = std::move(page);
    return true;
}

bool NGPage::Validate() const
{
    // The match between solution and page size lets later code index the solution with page
    // coordinates without further checks.
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && colourCount >= 1 &&
           colourCount <= kMaxColours && solution.Width() == width && solution.Height() == height;
}

// ---- Prepare for play -------------------------------------------------------

void NGPage::PrepareForPlay()
{
    currentColour = 1;
    // Slot 0 is the background and skips the conversion below, which starts at slot 1.
    colours[0] = 239 | 239 << 8 | 239 << 16;
    // A page with one colour is played in black whatever its file says; the loop then turns it
    // into (32, 32, 32).
    if (colourCount == 1) colours[1] = 0;
    for (int k = 1; k <= colourCount && k < 16; ++k) {
        const uint32_t c = colours[k];
        // Meant to run once per load: the result is written over the source, so a second pass
        // would turn 32 into 64.
        colours[k] = uint32_t(ComponentForDisplay(c & 0xFF)) | uint32_t(ComponentForDisplay(c >> 8 & 0xFF)) << 8 |
                     uint32_t(ComponentForDisplay(c >> 16 & 0xFF)) << 16;
    }
    PrepareBoard();
    // Set last, when the grid and clue lines that edits and history refer to exist.
    board.playable = true;
}

void NGPage::PrepareBoard()
{
    board.grid = Grid(width, height);
    BuildClues();
}

void NGPage::BuildClues()
{
    rowDepth = columnDepth = 0;
    board.clueSides[0].assign(width, ClueLine{});
    board.clueSides[1].assign(height, ClueLine{});
    auto scan = [&](int count, auto cell, ClueLine& line) {
        // Walks from the end of the line, so slot 0 holds the last number. Cells 1 1 0 2 give
        // length 1 of colour 2, then length 2 of colour 1. Neighbouring runs of different colours
        // become separate numbers even without a gap.
        for (int i = count - 1; i >= 0;) {
            const int8_t v = cell(i);
            int j = i;
            while (j >= 0 && cell(j) == v) --j;
            // Runs of empty cells are skipped. The length has to fit in a byte and stops at 254.
            if (v > 0) line.numbers.push_back({uint8_t(std::min(i - j, 254)), uint8_t(v), 0});
            i = j;
        }
    };
    for (int y = 0; y < height; ++y) {
        scan(width, [&](int x) { return solution.At(x, y); }, board.clueSides[1][y]);
        rowDepth = std::max(rowDepth, int(board.clueSides[1][y].numbers.size()));
    }
    for (int x = 0; x < width; ++x) {
        scan(height, [&](int y) { return solution.At(x, y); }, board.clueSides[0][x]);
        columnDepth = std::max(columnDepth, int(board.clueSides[0][x].numbers.size()));
    }
    // Applied after both scans, since the specs reorder and hide numbers that must exist first.
    // They don't change how many there are, so the depths stay valid.
    for (const LineSpec& lineSpec : board.lineSpecs) ApplyLineSpec(lineSpec);
}

PuzzleClues NGPage::ShownClues() const
{
    // The clues are built anew on a scratch page, so the result carries none of the user's marks
    // and also works before PrepareForPlay.
    NGPage shown;
    shown.width = width;
    shown.height = height;
    shown.solution = solution;
    shown.board.lineSpecs = board.lineSpecs;
    shown.BuildClues();
    return PuzzleClues::Shown(shown.board.clueSides);
}

void NGPage::ApplyLineSpec(const LineSpec& lineSpec)
{
    if (lineSpec.side > 1 || lineSpec.number >= board.clueSides[lineSpec.side].size()) return;
    ClueLine& line = board.clueSides[lineSpec.side][lineSpec.number];
    auto& numbers = line.numbers;
    // Sorting comes before hiding: hiding overwrites the length that is compared, and the hidden
    // positions refer to the sorted order. Stored lengths 1, 3, 2 become 3, 2, 1.
    if (lineSpec.mixed == 1) {
        line.mixed = 1;
        // Stored order runs from the end of the line: descending here reads
        // ascending from the start.
        std::stable_sort(numbers.begin(), numbers.end(),
                         [](const ClueNumber& a, const ClueNumber& b) { return int8_t(a.length) > int8_t(b.length); });
    }
    for (uint8_t p : lineSpec.hidden)
        if (p < numbers.size()) numbers[numbers.size() - 1 - p].length = ClueNumber::kHidden;
}

// ---- Display coordinates ----------------------------------------------------

bool NGPage::IsRotated() const
{
    // The single test behind all coordinate conversions, so a change of rotate takes effect at
    // once without touching the board.
    return wide && rotate && !IsLink();
}

PuzzleClues NGPage::DisplayedClues() const
{
    const PuzzleClues model = ShownClues();
    if (!IsRotated()) return model;
    // A display row is a model column; a display column a model row read backwards.
    PuzzleClues shown;
    shown.width = DisplayWidth();
    shown.height = DisplayHeight();
    shown.rows.resize(size_t(shown.height));
    shown.columns.resize(size_t(shown.width));
    shown.mixedRows.assign(size_t(shown.height), 0);
    shown.mixedColumns.assign(size_t(shown.width), 0);
    for (int dy = 0; dy < shown.height; ++dy) {
        const int x = ToModel(0, dy).first;
        // No reversal is needed for rows: going right on the display goes down the model column.
        if (size_t(x) < model.columns.size()) shown.rows[size_t(dy)] = model.columns[size_t(x)];
        shown.mixedRows[size_t(dy)] = model.ColumnMixed(x);
    }
    for (int dx = 0; dx < shown.width; ++dx) {
        const int y = ToModel(dx, 0).second;
        if (size_t(y) < model.rows.size()) shown.columns[size_t(dx)] = model.rows[size_t(y)];
        std::reverse(shown.columns[size_t(dx)].begin(), shown.columns[size_t(dx)].end());
        shown.mixedColumns[size_t(dx)] = model.RowMixed(y);
    }
    return shown;
}

std::pair<int, int> NGPage::ToModel(int dx, int dy) const
{
    // A quarter turn. On a page 40 wide and 25 high, display cell (3, 0) is model cell (39, 3),
    // and ToDisplay leads back to (3, 0). The two must stay exact inverses.
    return IsRotated() ? std::pair{width - 1 - dy, dx} : std::pair{dx, dy};
}

std::pair<int, int> NGPage::ToDisplay(int x, int y) const
{
    return IsRotated() ? std::pair{y, width - 1 - x} : std::pair{x, y};
}

int8_t NGPage::BoardCell(int x, int y) const
{
    auto [mx, my] = ToModel(x, y);
    return board.grid.Get(mx, my);
}

int8_t NGPage::SolutionCell(int x, int y) const
{
    auto [mx, my] = ToModel(x, y);
    return solution.Get(mx, my);
}

ClueLine NGPage::GetClueLine(int side, int line) const
{
    if (!IsRotated()) return board.Line(side, line);
    // Display row 0 is the last model column. Its numbers keep their order; those of a display
    // column are reversed below in a copy, so the board's own line is unaffected.
    if (side == 1) return board.Line(0, width - 1 - line);
    ClueLine turned = board.Line(1, line);
    std::reverse(turned.numbers.begin(), turned.numbers.end());
    return turned;
}

std::pair<int, int> NGPage::NumberAddress(int side, int line, int index) const
{
    if (IsRotated()) {
        // GetClueLine reversed this line, so the index is turned back first: with 3 numbers, index
        // 0 means slot 2 and the address is ~2 = -3.
        if (side == 0) return {~(int(board.Line(1, line).numbers.size()) - 1 - index), line};
        return {width - 1 - line, ~index};
    }
    // The complement makes slot 0 into -1, so a clue address has one negative coordinate and can't
    // be confused with a cell. Its place tells the side: y for columns, x for rows.
    return side == 0 ? std::pair{line, ~index} : std::pair{~index, line};
}

// ---- Edits -----------------------------------------------------------------

void NGPage::ApplyDisplay(int dx, int dy, int8_t value)
{
    auto [x, y] = ToModel(dx, dy);
    // Leaves the step open; the caller commits once all its cells are done.
    if (board.grid.Contains(x, y)) board.ApplyCell(x, y, value);
}

void NGPage::Commit()
{
    // While commits are held, several edits collect in the same open step, and ReleaseCommits
    // closes it as one undo.
    if (holdCommits) return;
    board.CommitStep();
    modified = true;
}

void NGPage::ReleaseCommits()
{
    holdCommits = false;
    board.CommitStep();
    modified = true;
}

void NGPage::SetCell(int x, int y, int8_t value)
{
    auto [mx, my] = ToModel(x, y);
    if (!board.grid.Contains(mx, my)) return;
    board.ApplyCell(mx, my, value);
    Commit();
}

void NGPage::FillRect(int8_t value, int x, int y, int columns, int rows)
{
    // Clipped to the displayed page, so a rectangle may start at negative coordinates or reach
    // beyond the edge.
    for (int i = std::max(x, 0); i < std::min(x + columns, DisplayWidth()); ++i)
        for (int j = std::max(y, 0); j < std::min(y + rows, DisplayHeight()); ++j) ApplyDisplay(i, j, value);
    Commit();
}

CellRect NGPage::FloodFill(int x, int y, int8_t value)
{
    // The fill runs in model coordinates, but the changed area is collected in display coordinates
    // for the caller.
    CellRect changed;
    auto [sx, sy] = ToModel(x, y);
    if (!board.grid.Contains(sx, sy)) return changed;
    const int8_t from = board.grid.At(sx, sy);
    // Also needed for the loop to end: a filled cell is recognised by no longer holding `from`.
    if (from == value) return changed;
    std::vector<std::pair<int, int>> stack{{sx, sy}};
    while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        // Several neighbours can push the same cell before it is filled; the later copies are
        // dropped here.
        if (board.grid.At(cx, cy) != from) continue;
        board.ApplyCell(cx, cy, value);
        auto [dx, dy] = ToDisplay(cx, cy);
        changed.Include(dx, dy);
        const std::pair<int, int> next[] = {{cx - 1, cy}, {cx, cy - 1}, {cx + 1, cy}, {cx, cy + 1}};
        for (auto [nx, ny] : next)
            if (board.grid.Contains(nx, ny) && board.grid.At(nx, ny) == from) stack.emplace_back(nx, ny);
    }
    Commit();
    return changed;
}

void NGPage::ToggleNumberMark(int side, int line, int index)
{
    auto [x, y] = NumberAddress(side, line, index);
    // -1 asks for a toggle, which the command resolves against the present mark.
    board.ApplyCell(x, y, -1);
    Commit();
}

void NGPage::ClearLineMarks(int side, int line)
{
    // Turning a line changes the order of its numbers and not their count, so these indices suit
    // NumberAddress.
    const int count = int(GetClueLine(side, line).numbers.size());
    for (int i = 0; i < count; ++i) {
        auto [x, y] = NumberAddress(side, line, i);
        board.ApplyCell(x, y, 0);
    }
    Commit();
}

void NGPage::RevealCells(const std::vector<std::pair<int, int>>& cells)
{
    for (auto [dx, dy] : cells) {
        auto [x, y] = ToModel(dx, dy);
        // Written straight to the grid without a command, so a reveal is no undo step and revision
        // has to be raised by hand below.
        if (board.grid.Contains(x, y)) board.grid.At(x, y) = solution.At(x, y);
    }
    ++board.revision;
}

bool NGPage::Undo()
{
    if (!board.Undo()) return false;
    // Undoing is a change as well: the board now differs from what was last saved. When there was
    // nothing to undo, the flag stays as it was.
    modified = true;
    return true;
}

bool NGPage::Redo()
{
    if (!board.Redo()) return false;
    modified = true;
    return true;
}

void NGPage::ClearAll()
{
    // Works on model lines directly, so addresses are formed here without NumberAddress. Cells,
    // marks and paths share the step committed at the end, and one undo can bring them back.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) board.ApplyCell(x, y, 0);
    for (int side = 0; side < 2; ++side)
        for (size_t line = 0; line < board.clueSides[side].size(); ++line)
            for (size_t i = 0; i < board.clueSides[side][line].numbers.size(); ++i) {
                const int l = int(line), n = ~int(i);
                if (side == 0)
                    board.ApplyCell(l, n, 0);
                else
                    board.ApplyCell(n, l, 0);
            }
    // Empty paths are dropped outright, so that the loop below issues removals for real paths
    // only.
    std::erase_if(board.paths, [](const CellPath& path) { return path.empty(); });
    // Each removal takes one path away; the bound keeps any other oddity finite.
    for (size_t left = board.paths.size(); left > 0 && !board.paths.empty(); --left) {
        // A copy, because the removal alters the vector that a reference would point into.
        const CellPath last = board.paths.back();
        board.ApplyPath(last, 0);
    }
    Commit();
}

// ---- Contest, thumbnail, star ---------------------------------------------------

int NGPage::UsedContestCells() const
{
    // Indexed by contest kind: none, five, four and five cells. Kind 2 has four because it labels
    // them with letters.
    static constexpr int kUsed[] = {0, 5, 4, 5};
    return contestKind >= 0 && contestKind <= 3 ? kUsed[contestKind] : 0;
}

wxUniChar NGPage::ContestLabel(int i) const
{
    if (contestKind != 2) return wxUniChar('1' + i);
    // A page with too few letters gets a blank label instead of a read past the end of the string.
    return size_t(i) < contestLetters.length() ? contestLetters[i] : wxUniChar(' ');
}

std::vector<ContestCell> NGPage::ContestCells() const
{
    std::vector<ContestCell> cells;
    for (int i = 0; i < UsedContestCells(); ++i) {
        auto [x, y] = contestCells[i];
        // Cells outside the page are left out, while the others keep the label of their original
        // position.
        if (!solution.Contains(x, y)) continue;
        auto [dx, dy] = ToDisplay(x, y);
        cells.push_back({dx, dy, ContestLabel(i)});
    }
    return cells;
}

wxString NGPage::ContestAnswer() const
{
    wxString answer;
    if (contestKind == 2) answer = contestLetters;
    for (int i = 0; i < UsedContestCells(); ++i) {
        auto [x, y] = contestCells[i];
        // One sign per used cell, after the letters for kind 2: "АБВГ" with the first and third
        // cell filled gives "АБВГ+-+-".
        answer += board.grid.Get(x, y) > 0 ? '+' : '-';
    }
    return answer;
}

RgbImage NGPage::Thumbnail() const
{
    // Small pages are drawn at double size: 55 by 75 gives 110 by 150 pixels, while 56 by 20 stays
    // 56 by 20. The picture keeps the model orientation even if the page is shown turned.
    const int scale = (width <= 55 && height <= 75) ? 2 : 1;
    RgbImage image(width * scale, height * scale, 255);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const int8_t v = board.grid.At(x, y);
            if (v <= 0) continue;
            // The mask keeps the index within the 16 colour slots.
            const uint32_t c = colours[v & 15];
            for (int i = 0; i < scale; ++i)
                for (int j = 0; j < scale; ++j) {
                    uint8_t* px = image.Pixel(x * scale + i, y * scale + j);
                    px[0] = c & 0xFF, px[1] = c >> 8 & 0xFF, px[2] = c >> 16 & 0xFF;
                }
        }
    return image;
}

void NGPage::CountPlayTime(long seconds, bool solved)
{
    if (solvedSeconds != kUnsolved) return; // solved: its time is kept as it was
    // Negative or zero intervals, as after a clock change, don't reduce the time.
    if (seconds > 0) playedSeconds += seconds;
    if (solved) {
        // With 100 seconds played, a call with 20 and solved fixes the time at 120; later calls
        // return at the top.
        solvedSeconds = playedSeconds;
        modified = true; // the time it took belongs in the file
    }
}

void NGPage::OpenedSolved()
{
    // For a page that is already solved when opened but has no recorded time. A time that was
    // recorded is kept.
    if (solvedSeconds == kUnsolved) solvedSeconds = kSolvedUntimed;
}
