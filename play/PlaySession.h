#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "model/NGPage.h"
#include "model/SolutionCheck.h"
#include "play/DigitalLayout.h"

// A crossword being played, without a window: the pointer's path over the
// cells, the stroke a button makes and the commands it leaves on the board,
// the marks mode that keeps provisional cells aside, the hints after each
// stroke, the solved check and the clock. The canvas and the renderers turn
// the pointer and the keys into these calls and paint what it holds.
// Coordinates are the display's cells; clue numbers lie at negative ones
// (a row's numbers left of the grid, a column's above it).
class PlaySession {
public:
    enum class Kind { Ordinary, Digital, Link };
    enum class Stroke : uint8_t { None, Paint, Clear, Cross };
    enum class Area { Cells, ColumnClues, RowClues, Outside };
    using Cell = std::pair<int, int>;

    // What the reader chose in the settings.
    struct Rules {
        int hintLevel = 0;         // 0: the clue numbers are crossed out by hand
        bool crossEmptyMarks = false; // accepted empty marks become crosses
    };

    PlaySession(NGPage& page, Kind kind);
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    void SetRules(const Rules& rules) { m_rules = rules; }
    const Rules& rules() const { return m_rules; }
    NGPage& page() { return m_page; }
    const NGPage& page() const { return m_page; }
    Kind kind() const { return m_kind; }
    int Width() const { return m_page.DisplayWidth(); }
    int Height() const { return m_page.DisplayHeight(); }
    // How many cells deep the row and column clue areas are (none beside a
    // digital or link board).
    int RowDepth() const;
    int ColumnDepth() const;
    Area AreaAt(int x, int y) const;

    // The pointer moved to a cell (anywhere, even off the board): whether
    // what is shown changed. During a stroke the path grows cell by cell.
    bool PointTo(int x, int y);
    bool onBoard() const { return m_onBoard; }
    const std::vector<Cell>& path() const { return m_path; }
    Cell Cursor() const { return m_path.empty() ? Cell{-1, -1} : m_path.back(); }

    // A button pressed at a cell. On the board the primary button paints an
    // empty or crossed cell and clears a painted one, the other crosses or
    // clears a crossed one; with `pickColour` the cell's colour is taken
    // instead. On a clue number: crossed out by hand without hints, its
    // colour taken with them.
    void Press(int x, int y, bool primary, bool pickColour);
    Stroke stroke() const { return m_stroke; }
    // The value the current stroke writes: the colour, 0 or -1 (a cross).
    int8_t StrokeValue() const;
    // The cells from the press to the cursor: a straight line unless
    // `rectangle`.
    CellRect StrokeRect(bool rectangle) const;
    // The button released: the stroke is made (one step of the history,
    // hints after it; `fill` on a single cell fills its whole area). True
    // when it was a painting or crossing stroke that left the crossword
    // finished, so the keyword is asked for.
    bool Release(bool rectangle, bool fill);

    // The keyboard's cell cursor. Shown, it is the cursor (the pointer moves
    // it too); the keys move it over the cells and play the cell under it.
    bool keyCursor() const { return m_keyCursor; }
    // Shows it where the pointer last was on the board, else on the first cell.
    void ShowKeyCursor();
    // Hides it; a run still going on is made first.
    void HideKeyCursor();
    // One step; with `run` the cells passed join a run of the last key's
    // stroke (Shift held), made as one step when EndKeyRun comes.
    void MoveKeyCursor(int dx, int dy, bool run);
    // To the next undecided cell that way along the line (stays put when
    // there is none).
    void JumpKeyCursor(int dx, int dy);
    // To an end of the cursor's row (`column`: of its column).
    void KeyCursorToEnd(bool column, bool last);
    // The cell under the cursor painted with the current colour, crossed or
    // cleared: one step of the history, hints after it. True when the
    // crossword is finished by it (the keyword is asked for).
    bool KeyStroke(Stroke stroke);
    // Shift released: the run is made. The same answer as KeyStroke.
    bool EndKeyRun();
    bool keyRun() const { return m_keyCursor && m_stroke != Stroke::None; }

    // The current colour: 1..colours (ordinary crosswords only).
    void SetColour(int colour);
    void StepColour(bool forward);

    // Strokes on provisional marks, kept aside until accepted or dropped.
    void SetMarksMode(bool on);
    bool marksMode() const { return m_marksMode; }
    void AcceptMarks();
    void DropMarks();
    // Provisional marks by cell (x + 256 y): a colour, or 255 for empty.
    const std::map<uint16_t, uint8_t>& marks() const { return m_marks; }
    // What a cell shows: its provisional mark when there is one.
    int8_t ValueAt(int x, int y) const;

    // The hint engine over the lines through `rect` (all lines when empty),
    // as the rules ask.
    void Hint(const CellRect& rect);
    bool Undo();
    bool Redo();
    // Steps taken back in this session: the mistakes the reader undid.
    int undone() const { return m_undone; }
    void ClearAll();

    // Solved, solved with errors or not finished: an ordinary board needs
    // every cell decided; digital and link boards only the painted ones.
    SolutionCheck::Result Verdict() const;
    bool Finished() const { return Verdict() != SolutionCheck::NotFinished; }
    // Seconds of solving, counted until the board is the picture.
    void CountTime(long seconds);

    // The digital layout (digital crosswords).
    const DigitalLayout& layout() const { return m_layout; }
    // The number in a link cell, 0 in others.
    int LinkNumber(int x, int y) const;
    // Whether the path starts on a free numbered cell (link crosswords).
    bool ValidLinkStart() const;

    // From the anchor to the cursor, a straight line unless `rectangle`,
    // clipped to a grid of w × h.
    static CellRect StrokeRect(Cell anchor, Cell cursor, bool rectangle, int w, int h);
    // Extends a pointer path to (x, y) cell by cell (x first, then y) and
    // cuts the first loop found from its end.
    static void ExtendPath(std::vector<Cell>& path, int x, int y);

private:
    static uint16_t Key(int x, int y) { return uint16_t(x + 256 * y); }
    int8_t AnchorValue() const;
    void PressClue(Area area);
    CellRect Apply(int8_t value, bool rectangle, bool fill);
    CellRect ApplyCells(int8_t value, bool rectangle, bool fill);
    CellRect ApplyLink(int8_t value);
    void BuildLayout();
    void PlaceKeyCursor(int x, int y);

    NGPage& m_page;
    Kind m_kind;
    Rules m_rules;
    std::vector<Cell> m_path;
    bool m_onBoard = false;
    Stroke m_stroke = Stroke::None;
    bool m_marksMode = false;
    std::map<uint16_t, uint8_t> m_marks;
    DigitalLayout m_layout;
    std::vector<uint8_t> m_linkNumbers; // x + width * y
    bool m_keyCursor = false;
    int m_undone = 0;
    Stroke m_keyStroke = Stroke::Paint; // what a run of Shift+arrows does
};
