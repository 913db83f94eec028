/*
 * Turns pointer and key events into strokes and writes them to the page. Press chooses a stroke
 * from the cell's value, PointTo grows the path, and Release hands the stroke's value to Apply,
 * which writes cells, provisional marks or a link; the keys end in the same Release. The front of
 * m_path is the anchor and its back is the cursor, and both input ways share it. The page is held
 * by reference, so it must outlive the session, and the constructor already changes it for digital
 * and link boards.
 */
#include "play/PlaySession.h"
#include "solver/NGCalc.h"

#include <algorithm>
#include <cstdlib>

PlaySession::PlaySession(NGPage& page, Kind kind) : m_page(page), m_kind(kind)
{
    if (kind == Kind::Digital) BuildLayout();
    if (kind != Kind::Link) return;
    const int w = Width(), h = Height();
    m_linkNumbers.assign(size_t(w) * size_t(h), 0);
    for (const LinkCell& c : page.linkCells)
        if (c.x >= 0 && c.y >= 0 && c.x < w && c.y < h) m_linkNumbers[size_t(c.x) + size_t(w) * c.y] = uint8_t(c.number);
    page.rowDepth = page.columnDepth = 0; // no clue areas
}

void PlaySession::BuildLayout()
{
    // The layout comes out the same for the same page, so ClearAll can call this again and get
    // back the same digits and revealed cells.
    m_layout = DigitalLayout::Build(m_page);
    m_page.RevealCells(m_layout.revealed);
}

// ---- Where things are -------------------------------------------------------------------

int PlaySession::RowDepth() const
{
    if (m_kind != Kind::Ordinary) return 0;
    // The page stores its depths for the unrotated picture, so a quarter turn swaps them.
    return m_page.IsRotated() ? m_page.columnDepth : m_page.rowDepth;
}

int PlaySession::ColumnDepth() const
{
    if (m_kind != Kind::Ordinary) return 0;
    return m_page.IsRotated() ? m_page.rowDepth : m_page.columnDepth;
}

PlaySession::Area PlaySession::AreaAt(int x, int y) const
{
    const int w = Width(), h = Height();
    if (x >= 0 && y >= 0 && x < w && y < h) return Area::Cells;
    // With a depth of 3, y from -3 to -1 is in the clue area and -4 is outside.
    if (x >= 0 && x < w && y < 0 && y >= -ColumnDepth()) return Area::ColumnClues;
    if (y >= 0 && y < h && x < 0 && x >= -RowDepth()) return Area::RowClues;
    return Area::Outside;
}

int PlaySession::LinkNumber(int x, int y) const
{
    if (m_kind != Kind::Link || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    return m_linkNumbers[size_t(x) + size_t(Width()) * y];
}

bool PlaySession::ValidLinkStart() const
{
    if (m_path.empty()) return false;
    auto [x, y] = m_path.front();
    return LinkNumber(x, y) >= 1 && m_page.BoardCell(x, y) == 0;
}

// ---- The pointer and strokes -------------------------------------------------------------

bool PlaySession::PointTo(int x, int y)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        // Leaving the board is reported once. The path is kept, so a stroke that comes back
        // continues from its last cell.
        if (!m_onBoard) return false;
        m_onBoard = false;
        return true;
    }
    if (!m_onBoard)
        m_onBoard = true;
    else if (!m_path.empty() && m_path.back() == Cell{x, y})
        return false;
    // Between strokes only the cursor counts: a press starts the path anew,
    // and a path grown while hovering would cost each move more.
    if (m_stroke == Stroke::None)
        m_path.assign(1, {x, y});
    else
        ExtendPath(m_path, x, y);
    return true;
}

int8_t PlaySession::ValueAt(int x, int y) const
{
    if (m_marksMode) {
        auto found = m_marks.find(Key(x, y));
        // An empty mark is stored as 255, which becomes -1 here, the same value as a cross. A
        // stored 0 is a cleared mark and lets the board's cell show through.
        if (found != m_marks.end() && found->second != 0) return int8_t(found->second);
    }
    return m_page.BoardCell(x, y);
}

int8_t PlaySession::AnchorValue() const
{
    if (m_path.empty()) return 0;
    return ValueAt(m_path.front().first, m_path.front().second);
}

void PlaySession::Press(int x, int y, bool primary, bool pickColour)
{
    // The path is reset first because AnchorValue and PressClue read the pressed cell from its
    // front.
    m_path.assign(1, {x, y});
    const Area area = AreaAt(x, y);
    if (area == Area::Outside) return;
    if (area != Area::Cells) {
        PressClue(area);
        return;
    }
    const int8_t v = AnchorValue();
    if (pickColour) {
        SetColour(v);
        return;
    }
    // The pressed cell alone decides the stroke; the other cells it covers are then written with
    // the same value, whatever they hold.
    if (primary)
        m_stroke = v < 1 ? Stroke::Paint : Stroke::Clear;
    else
        m_stroke = v != -1 ? Stroke::Cross : Stroke::Clear;
}

void PlaySession::PressClue(Area area)
{
    auto [cx, cy] = m_path.front();
    const bool column = area == Area::ColumnClues;
    // Numbers are counted outward from the grid: y = -1 is index 0 and y = -3 is index 2.
    const int side = column ? 0 : 1, line = column ? cx : cy, index = column ? -cy - 1 : -cx - 1;
    const ClueLine clue = m_page.GetClueLine(side, line);
    // A line with fewer numbers than the area is deep has empty places, and a press there does
    // nothing.
    if (index < 0 || index >= int(clue.numbers.size())) return;
    if (m_rules.hintLevel == 0)
        m_page.ToggleNumberMark(side, line, index);
    else if (m_page.colourCount >= 2 && clue.numbers[index].colour >= 1)
        m_page.currentColour = clue.numbers[index].colour;
}

int8_t PlaySession::StrokeValue() const
{
    switch (m_stroke) {
    case Stroke::Paint: return int8_t(m_page.currentColour);
    case Stroke::Cross: return -1;
    default: return 0;
    }
}

CellRect PlaySession::StrokeRect(bool rectangle) const
{
    if (m_path.empty()) return {};
    return StrokeRect(m_path.front(), m_path.back(), rectangle, Width(), Height());
}

bool PlaySession::Release(bool rectangle, bool fill)
{
    if (m_stroke == Stroke::None) return false;
    // Read before the stroke is reset, since StrokeValue gives 0 for Stroke::None.
    const int8_t value = StrokeValue();
    m_stroke = Stroke::None;
    const CellRect r = Apply(value, rectangle, fill);
    // Clearing never asks for the keyword, even on a board that still counts as finished.
    return !r.IsEmpty() && value != 0 && Finished();
}

CellRect PlaySession::Apply(int8_t value, bool rectangle, bool fill)
{
    if (m_kind == Kind::Link) return ApplyLink(value);
    if (m_marksMode) {
        const CellRect r = StrokeRect(rectangle);
        // Marks stay off the page and out of its history until AcceptMarks. A cross, -1, is stored
        // as 255.
        for (int x = r.x; x < r.x + r.width; ++x)
            for (int y = r.y; y < r.y + r.height; ++y) m_marks[Key(x, y)] = uint8_t(value);
        return r;
    }
    // Commits are held until the hints or the layout's colours are in, so that they join the
    // stroke in one step of the history.
    m_page.HoldCommits();
    const CellRect r = ApplyCells(value, rectangle, fill);
    if (m_kind == Kind::Digital) {
        // A painted cell always holds its own colour from the layout.
        for (int x = r.x; x < r.x + r.width; ++x)
            for (int y = r.y; y < r.y + r.height; ++y)
                if (m_page.BoardCell(x, y) == 1 && m_layout.Colour(x, y) != 1)
                    m_page.SetCell(x, y, int8_t(m_layout.Colour(x, y)));
    } else {
        Hint(r);
    }
    m_page.ReleaseCommits();
    return r;
}

CellRect PlaySession::ApplyCells(int8_t value, bool rectangle, bool fill)
{
    const CellRect r = StrokeRect(rectangle);
    if (r.IsEmpty()) return r;
    // The filled area can be much larger than the one cell, so its own rectangle goes back to
    // Apply for the hints and colours.
    if (r.width == 1 && r.height == 1 && fill) return m_page.FloodFill(r.x, r.y, value);
    m_page.FillRect(value, r.x, r.y, r.width, r.height);
    return r;
}

// A link is drawn from a free number along free cells to the same number,
// as many cells long as the number says; any other stroke draws nothing.
// Clearing removes the path through the cell the stroke ends on.
CellRect PlaySession::ApplyLink(int8_t value)
{
    if (value <= 0) {
        if (!m_path.empty()) m_page.board.ApplyPath({m_path.back()}, 0);
        return CellRect{0, 0, 1, 1};
    }
    if (ValidLinkStart()) {
        const size_t k = m_path.size();
        const Cell a = m_path.front(), z = m_path.back();
        // Both ends must carry the path's length: two 4s need a path of four cells. For a 1 the
        // single cell is both ends.
        bool ok = int(k) == LinkNumber(a.first, a.second) && int(k) == LinkNumber(z.first, z.second);
        for (size_t i = 0; ok && i < k; ++i) {
            auto [x, y] = m_path[i];
            // Only the two ends may be numbered, and every cell must still be free.
            if (i != 0 && i + 1 != k && LinkNumber(x, y) != 0) ok = false;
            if (m_page.BoardCell(x, y) != 0) ok = false;
        }
        if (ok) {
            for (auto [x, y] : m_path) m_page.board.ApplyCell(x, y, value);
            m_page.board.ApplyPath(m_path, 1);
            if (!m_page.holdCommits) m_page.Commit();
        }
    }
    // After this Cursor() gives (-1, -1), so the keyboard methods save their cell beforehand and
    // put it back.
    m_path.clear();
    // Not the cells drawn: Release only needs a rectangle that is not empty to go on to its
    // finished check.
    return CellRect{0, 0, 1, 1};
}

// ---- The keyboard ----------------------------------------------------------------------------

void PlaySession::PlaceKeyCursor(int x, int y)
{
    // The inner max keeps the upper bound from going below 0 on an empty board, as std::clamp
    // requires.
    x = std::clamp(x, 0, std::max(Width() - 1, 0));
    y = std::clamp(y, 0, std::max(Height() - 1, 0));
    m_onBoard = true;
    if (m_stroke == Stroke::None)
        m_path.assign(1, {x, y});
    else
        ExtendPath(m_path, x, y);
}

void PlaySession::ShowKeyCursor()
{
    if (m_keyCursor || Width() <= 0 || Height() <= 0) return;
    m_keyCursor = true;
    const Cell at = m_onBoard && !m_path.empty() ? m_path.back() : Cell{0, 0};
    PlaceKeyCursor(at.first, at.second);
}

void PlaySession::HideKeyCursor()
{
    if (!m_keyCursor) return;
    // Done while m_keyCursor is still set, because EndKeyRun restores the cursor's cell only then.
    EndKeyRun();
    m_keyCursor = false;
}

void PlaySession::MoveKeyCursor(int dx, int dy, bool run)
{
    if (!m_keyCursor) return;
    const Cell at = Cursor();
    if (run && m_stroke == Stroke::None) {
        // The run starts on the cell the cursor leaves, as a press there would.
        m_path.assign(1, at);
        // From here on the stroke is active, so PlaceKeyCursor extends the path instead of
        // restarting it, and nothing is written until the run ends.
        m_stroke = m_keyStroke;
    }
    PlaceKeyCursor(at.first + dx, at.second + dy);
}

void PlaySession::JumpKeyCursor(int dx, int dy)
{
    // A zero step would never leave the cell, so the search below might not end.
    if (!m_keyCursor || (dx == 0 && dy == 0)) return;
    auto [x, y] = Cursor();
    for (int cx = x + dx, cy = y + dy; cx >= 0 && cy >= 0 && cx < Width() && cy < Height(); cx += dx, cy += dy)
        if (ValueAt(cx, cy) == 0) {
            PlaceKeyCursor(cx, cy);
            return;
        }
}

void PlaySession::KeyCursorToEnd(bool column, bool last)
{
    if (!m_keyCursor) return;
    auto [x, y] = Cursor();
    if (column)
        y = last ? Height() - 1 : 0;
    else
        x = last ? Width() - 1 : 0;
    PlaceKeyCursor(x, y);
}

bool PlaySession::KeyStroke(Stroke stroke)
{
    if (!m_keyCursor || stroke == Stroke::None) return false;
    // A run still going on is written as its own step before the path is replaced.
    EndKeyRun();
    m_keyStroke = stroke;
    const Cell at = Cursor();
    m_path.assign(1, at);
    m_stroke = stroke;
    const bool finished = Release(false, false);
    m_path.assign(1, at); // a link stroke leaves no path
    return finished;
}

bool PlaySession::EndKeyRun()
{
    if (m_stroke == Stroke::None) return false;
    const Cell at = Cursor();
    const bool finished = Release(false, false);
    if (m_keyCursor) m_path.assign(1, at); // a link stroke leaves no path
    return finished;
}

// ---- Colours and marks ---------------------------------------------------------------------

void PlaySession::SetColour(int colour)
{
    // Values outside the range are ignored, so picking from an empty cell (0) or a crossed one
    // (-1) keeps the current colour.
    if (m_kind == Kind::Ordinary && colour >= 1 && colour <= m_page.colourCount) m_page.currentColour = colour;
}

void PlaySession::StepColour(bool forward)
{
    if (m_kind != Kind::Ordinary) return;
    int& c = m_page.currentColour;
    // Wraps at both ends: with three colours, forward from 3 gives 1 and back from 1 gives 3.
    c = forward ? (c >= m_page.colourCount ? 1 : c + 1) : (c <= 1 ? m_page.colourCount : c - 1);
}

void PlaySession::SetMarksMode(bool on)
{
    // Turning the mode off keeps the marks but hides them from ValueAt; only DropMarks discards
    // them.
    if (m_kind == Kind::Ordinary) m_marksMode = on;
}

void PlaySession::AcceptMarks()
{
    if (!m_marksMode) return;
    m_page.HoldCommits();
    const auto marks = m_marks;
    for (const auto& [key, value] : marks) {
        // Undoes Key: 770 is 2 + 256 * 3, so x = 2 and y = 3.
        const int x = key % 256, y = key / 256;
        if (value == 255) {
            if (m_rules.crossEmptyMarks) m_page.SetCell(x, y, -1);
        } else if (value != 0) {
            m_page.SetCell(x, y, int8_t(value));
        }
    }
    DropMarks();
    // Marks can lie anywhere, so the empty rectangle asks for all lines.
    Hint(CellRect{});
    m_page.ReleaseCommits();
}

void PlaySession::DropMarks()
{
    m_marks.clear();
    m_marksMode = false;
}

// ---- The board as a whole ------------------------------------------------------------------

void PlaySession::Hint(const CellRect& rect)
{
    if (m_kind != Kind::Ordinary || m_rules.hintLevel == 0 || !m_page.hintsAllowed) return;
    NGCalc engine(m_page);
    engine.Run(rect.IsEmpty() ? nullptr : &rect, m_rules.hintLevel);
}

bool PlaySession::Undo()
{
    if (m_kind == Kind::Link || m_marksMode) return false; // not offered for links; marks are dropped instead
    if (!m_page.Undo()) return false;
    // Counted only when the page really went back; Redo does not lower the count.
    ++m_undone;
    return true;
}

bool PlaySession::Redo()
{
    if (m_kind == Kind::Link || m_marksMode) return false;
    return m_page.Redo();
}

void PlaySession::ClearAll()
{
    m_page.ClearAll();
    if (m_kind == Kind::Digital) BuildLayout(); // the revealed cells come back
}

SolutionCheck::Result PlaySession::Verdict() const
{
    const int verdict = m_kind == Kind::Ordinary ? SolutionCheck::Strict(m_page) : SolutionCheck::Common(m_page);
    return SolutionCheck::Result(verdict);
}

void PlaySession::CountTime(long seconds)
{
    if (m_kind == Kind::Link) return;
    // The strict check serves digital boards here too, although Verdict uses the common one for
    // them.
    m_page.CountPlayTime(seconds, SolutionCheck::Strict(m_page) == SolutionCheck::Solved);
}

// ---- Geometry of strokes -------------------------------------------------------------------

CellRect PlaySession::StrokeRect(Cell anchor, Cell cursor, bool rectangle, int w, int h)
{
    auto [ax, ay] = anchor;
    auto [qx, qy] = cursor;
    if (!rectangle) {
        // The longer side wins and a tie goes vertical. From (2,2) to (6,3) the line is cells 2 to
        // 6 of row 2; from (2,2) to (4,4) it is rows 2 to 4 of column 2.
        if (std::abs(qy - ay) < std::abs(qx - ax))
            qy = ay;
        else
            qx = ax;
    }
    // The far edges are exclusive and clipped to the grid; a stroke wholly outside leaves the
    // rectangle empty.
    const int x0 = std::max(std::min(ax, qx), 0), y0 = std::max(std::min(ay, qy), 0);
    const int x1 = std::min(std::max(ax, qx) + 1, w), y1 = std::min(std::max(ay, qy) + 1, h);
    CellRect r;
    if (x1 > x0 && y1 > y0) r = {x0, y0, x1 - x0, y1 - y0};
    return r;
}

void PlaySession::ExtendPath(std::vector<Cell>& path, int x, int y)
{
    if (path.empty()) {
        path.emplace_back(x, y);
        return;
    }
    auto [cx, cy] = path.back();
    while (cx != x) path.emplace_back(cx += (x > cx ? 1 : -1), cy);
    while (cy != y) path.emplace_back(cx, cy += (y > cy ? 1 : -1));
    // Finds the last cell that also occurs earlier and drops what lies between: A B C D B becomes
    // A B. Going back along the path thus shortens it, and the anchor cell stays in front even
    // when the loop closes on it.
    for (size_t i = path.size(); i-- > 1;) {
        auto earlier = std::find(path.begin(), path.begin() + i, path[i]);
        if (earlier != path.begin() + i) {
            path.erase(earlier, path.begin() + i);
            break;
        }
    }
}
