/*
 * Keeps an indexed-colour grid and lets it be edited with undo and redo. An edit takes a snapshot
 * of the whole picture, changes the members directly and hands the snapshot to Commit, which
 * decides whether anything really changed and records the step. Undo and Redo move whole pictures
 * between two stacks through Restore. Cell values stay within 0 to the number of colours, so each
 * edit that takes values or colours checks them or empties the cells that no longer fit.
 */
#include "library/EditorPicture.h"

#include <algorithm>
#include <cstdlib>

EditorPicture::EditorPicture(int width, int height)
    : m_width(std::clamp(width, 1, kMaxSide)), m_height(std::clamp(height, 1, kMaxSide)),
      m_cells(size_t(m_width) * m_height, 0)
{
    MarkSaved(); // an empty grid holds nothing to lose
}

// The revision goes up here too, never back to its earlier number: an undone picture must also
// look new to whoever compares revisions.
void EditorPicture::Restore(const State& s)
{
    ++m_revision;
    m_width = s.width;
    m_height = s.height;
    m_cells = s.cells;
    m_colours = s.colours;
}

// Compares by content, so a stroke over cells already of that colour leaves no step and keeps the
// redo stack.
bool EditorPicture::Commit(const State& before)
{
    if (before.width == m_width && before.height == m_height && before.cells == m_cells &&
        before.colours == m_colours)
        return false;
    ++m_revision;
    m_undo.push_back(before);
    // Past 200 steps the oldest picture is dropped.
    if (m_undo.size() > kHistory) m_undo.erase(m_undo.begin());
    m_redo.clear();
    return true;
}

bool EditorPicture::Resize(int width, int height)
{
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    const State before = Snapshot();
    std::vector<uint8_t> cells(size_t(width) * height, 0);
    // The top left corner is kept. Copying comes before m_width changes, because At() finds cells
    // by the old width.
    for (int y = 0; y < std::min(height, m_height); ++y)
        for (int x = 0; x < std::min(width, m_width); ++x) cells[size_t(y) * width + x] = At(x, y);
    m_width = width;
    m_height = height;
    m_cells = std::move(cells);
    return Commit(before);
}

bool EditorPicture::SetColours(const std::vector<uint32_t>& colours)
{
    if (colours.empty() || colours.size() > size_t(kMaxColours)) return false;
    const State before = Snapshot();
    m_colours = colours;
    // Going from 5 colours to 3 empties cells of 4 and 5; undo brings them back from the snapshot.
    for (uint8_t& c : m_cells)
        if (c > m_colours.size()) c = 0;
    return Commit(before);
}

bool EditorPicture::Run(int x0, int y0, int x1, int y1, uint8_t value)
{
    // From (2,3) to (7,5) the spans are 5 and 2, so row 3 is painted from 2 to 7. Equal spans give
    // a row.
    if (std::abs(x1 - x0) >= std::abs(y1 - y0)) y1 = y0;
    else x1 = x0;
    return Rectangle(x0, y0, x1, y1, value);
}

bool EditorPicture::Rectangle(int x0, int y0, int x1, int y1, uint8_t value)
{
    if (value > m_colours.size()) return false;
    const State before = Snapshot();
    // Corners may come in any order and lie outside the grid; only the part inside is painted.
    for (int y = std::max(std::min(y0, y1), 0); y <= std::min(std::max(y0, y1), m_height - 1); ++y)
        for (int x = std::max(std::min(x0, x1), 0); x <= std::min(std::max(x0, x1), m_width - 1); ++x)
            m_cells[size_t(y) * m_width + x] = value;
    return Commit(before);
}

bool EditorPicture::Fill(int x, int y, uint8_t value)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || value > m_colours.size()) return false;
    const uint8_t old = At(x, y);
    // Without this the loop below would never end: painted cells would still match the old value.
    if (old == value) return false;
    const State before = Snapshot();
    std::vector<int> stack{y * m_width + x};
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        // A cell can be pushed by several neighbours before its turn; later copies are skipped
        // here.
        if (m_cells[size_t(at)] != old) continue;
        m_cells[size_t(at)] = value;
        const int cx = at % m_width, cy = at / m_width;
        if (cx > 0) stack.push_back(at - 1);
        if (cx + 1 < m_width) stack.push_back(at + 1);
        if (cy > 0) stack.push_back(at - m_width);
        if (cy + 1 < m_height) stack.push_back(at + m_width);
    }
    return Commit(before);
}

bool EditorPicture::Replace(int width, int height, const std::vector<uint8_t>& cells,
                            const std::vector<uint32_t>& colours)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || cells.size() != size_t(width) * height ||
        colours.empty() || colours.size() > size_t(kMaxColours))
        return false;
    // Everything is checked before the first member changes, so a refused picture leaves the
    // present one whole.
    for (uint8_t c : cells)
        if (c > colours.size()) return false;
    const State before = Snapshot();
    m_width = width;
    m_height = height;
    m_cells = cells;
    m_colours = colours;
    return Commit(before);
}

bool EditorPicture::Undo()
{
    if (m_undo.empty()) return false;
    m_redo.push_back(Snapshot());
    Restore(m_undo.back());
    m_undo.pop_back();
    return true;
}

bool EditorPicture::Redo()
{
    if (m_redo.empty()) return false;
    m_undo.push_back(Snapshot());
    Restore(m_redo.back());
    m_redo.pop_back();
    return true;
}

bool EditorPicture::ToPuzzle(const wxString& title, const wxString& author, NonPuzzle& puzzle, wxString& why) const
{
    // Built aside, so the caller's puzzle stays untouched when FromParts refuses.
    NonPuzzle p;
    p.width = m_width;
    p.height = m_height;
    p.title = title.empty() ? wxString::FromUTF8("Без названия") : title;
    p.author = author;
    if (!NonPuzzle::FromParts(p, m_colours, nullptr, &m_cells, why)) return false;
    puzzle = std::move(p);
    return true;
}
