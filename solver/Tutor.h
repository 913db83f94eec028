#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/PuzzleClues.h"
#include "solver/LineDeduction.h"
#include "solver/LinePropagator.h"

class NGPage;

// The next step a person would take on the board as it stands, with its
// reason in one Russian sentence: one line before a tried cell, a rule about
// one block before a rule about the whole line, the line with the fewest open
// cells first. Works in display coordinates (rows and columns as the reader
// sees them); every step holds for every picture the clues allow.
class Tutor {
public:
    struct Board {
        int width = 0, height = 0;
        PuzzleClues clues;           // the lines as displayed, as the reader sees them
        std::vector<int8_t> cells;   // row by row: a colour, −1 marked empty, 0 open
        std::vector<int8_t> picture; // row by row: the crossword's picture (0 empty); empty when unknown
        std::vector<uint32_t> palette; // colour k as 0xBBGGRR, for its name; empty: named by number
        int8_t Cell(int x, int y) const { return cells[size_t(y) * size_t(width) + size_t(x)]; }
    };
    enum class Kind { Line, TriedCell, Mistakes, Solved, Stuck, Cancelled };
    enum class Rule { EmptyLine, NoColour, Gap, Overlap, Complete, Reach, WholeLine, Tried, None };
    struct Change {
        int x, y;
        int8_t value; // a colour or −1
    };
    struct Step {
        Kind kind = Kind::Stuck;
        Rule rule = Rule::None;
        // The line the step is about: 0 column, 1 row (for a tried cell, the
        // line whose numbers no longer fit); −1 when none.
        int side = -1, index = -1;
        int cellX = -1, cellY = -1; // the tried cell
        // Overlap: the block (in line order), its length and its leftmost and
        // rightmost starts.
        int block = -1, length = 0, leftmost = -1, rightmost = -1;
        std::vector<Change> changes;
        int mistakes = 0;
        std::string sentence; // UTF-8
    };

    // The board of an ordinary page as the reader sees it.
    static Board FromPage(const NGPage& page);
    // Cells that disagree with the picture: filled with another colour, or
    // marked empty where the picture is filled.
    static int Mistakes(const Board& board);
    Step Next(const Board& board);
    // The simplest step one line gives on its own (Stuck when none).
    Step Explain(const Board& board, int side, int index);
    static void Apply(Board& board, const Step& step);
    // Back to the newest state of the page's history with no wrong cell, as
    // one new step that undo takes back (with no such state, the wrong cells
    // are cleared); clue marks, marks mode and the title stay. False when no
    // cell is wrong.
    // `beforeCommit` runs inside the step (the hint engine's marks join it).
    static bool ReturnToLastGood(NGPage& page, const std::function<void()>& beforeCommit = {});
    // Sets the step's cells on the page as one step of its history;
    // `beforeCommit` runs inside the step (the hint engine's marks join it).
    static void Apply(NGPage& page, const Step& step, const std::function<void()>& beforeCommit = {});
    // "1 ошибка", "3 ошибки", "5 ошибок".
    static std::string Count(int n, const char* one, const char* few, const char* many);

    // Cell values tried at most when no line alone advances, and line steps
    // spent on them at most: a press answers within a fraction of a second
    // even on the largest board.
    static constexpr int kProbeLimit = 20000;
    static constexpr long kProbeWork = 20000;
    // The line steps this tutor may spend on tried cells (the tool that
    // prints a whole path gives it more time than a press on the board).
    long probeWork = kProbeWork;
    // Set from another thread, ends the search for a step (Kind::Cancelled)
    // between lines.
    const std::atomic<bool>* cancel = nullptr;

private:
    struct LineRef {
        int side, index, n;
        const PuzzleClues::Line* blocks;
        bool mixed;
    };
    struct Candidate {
        int rank = 99; // lower is simpler
        Rule rule = Rule::None;
        std::vector<int> cells; // positions along the line
        std::vector<int8_t> values;
        int block = -1, leftmost = -1, rightmost = -1, gap = 0, shortest = 0;
        bool edgeBefore = false, edgeAfter = false;
        int runLength = 0;
    };

    void Prepare(const Board& board);
    LineRef Line(int side, int index) const;
    int X(const LineRef& line, int i) const { return line.side ? i : line.index; }
    int Y(const LineRef& line, int i) const { return line.side ? line.index : i; }
    uint16_t OpenMask(int x, int y) const;
    void Masks(const LineRef& line, std::vector<uint16_t>& masks) const;
    bool BestOfLine(const LineRef& line, Candidate& best, bool& fits);
    void BlockRules(const LineRef& line, const std::vector<uint16_t>& masks, Candidate& best);
    void GapRule(const LineRef& line, Candidate& best) const;
    Step LineStep(const LineRef& line, const Candidate& c) const;
    bool TriedCell(Step& step);
    std::string Sentence(const LineRef& line, const Candidate& c) const;
    // "красным": how a colour of the board is named after "закрашена"
    // (two colours of one name are told apart by their numbers).
    std::string ColourWord(int colour) const;
    static Step Stopped();
    bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

    // What a line gave when its cells were last looked at: a step changes
    // one line and its crossings, so the others need no second look. Kept
    // for the clues they were made with.
    struct LineMemo {
        std::vector<int8_t> cells;
        bool known = false, fits = true, advances = false;
        Candidate best;
    };
    bool Remembered(const LineRef& line, const std::vector<int8_t>& cells, Candidate& best, bool& fits, bool& advances);

    const Board* m_board = nullptr;
    std::vector<LineMemo> m_memo[2];
    PuzzleClues m_memoClues;
    std::vector<uint16_t> m_colours[2]; // per side and line: the colours of its blocks
    LineDeduction m_kernel;
    LinePropagator m_grid; // the tried cells' line logic over the board
    std::vector<LineDeduction::Range> m_ranges;
    long m_work = 0; // line steps of the tried cells so far
};
