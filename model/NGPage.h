#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include <wx/string.h>

#include "model/LinkCell.h"
#include "model/NGBoard.h"
#include "model/PuzzleClues.h"
#include "base/RgbImage.h"

namespace pugi { class xml_node; }

struct ContestCell {
    int x;
    int y;
    wxUniChar label;
};

struct CellRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    void Include(int cx, int cy);
};

// One crossword of an issue: its solution, colours and kind flags, the clue
// numbers derived from the solution and the user's solving state.
// Page-level operations take display coordinates (turned in the rotated view).
class NGPage {
public:
    static constexpr int kMaxSide = 255; // a cell coordinate is one byte in the files
    static constexpr int kMaxColours = 15;

    int width = 0;
    int height = 0;
    int rowDepth = 0;
    int columnDepth = 0;
    int colourCount = 1;
    int currentColour = 1;
    Grid solution;
    std::array<uint32_t, 16> colours{};
    int difficulty = 1;
    int pageNumber = 0;
    wxString name;
    wxString author;
    wxString title;
    int contestKind = 0;
    std::array<std::pair<int, int>, 5> contestCells{};
    wxString contestLetters = wxString::FromUTF8("АААА");
    bool digitalAllowed = true;
    bool hintsAllowed = true;
    bool realTime = false;
    bool trid = false;
    bool mixed = false;
    bool wide = false;
    // The reader wants wide crosswords turned (and the mode allows it).
    bool rotate = false;
    NGBoard board;
    bool modified = false;
    bool holdCommits = false;
    // Steps the tutor took for the reader on this crossword; kept with the progress.
    int tutorSteps = 0;
    // Seconds spent solving, over every sitting; once solved, the time it
    // took stays as it was. Kept with the progress.
    static constexpr long kUnsolved = -1, kSolvedUntimed = -2;
    long playedSeconds = 0;
    long solvedSeconds = kUnsolved; // or kSolvedUntimed: solved before its time was kept
    // Adds a sitting's seconds while the crossword is unsolved; `solved`
    // (the board is the picture now) stops the clock at its time.
    void CountPlayTime(long seconds, bool solved);
    // A crossword opened already solved with no time kept (an older
    // progress file): its time stays unknown, not the seconds of this look.
    void OpenedSolved();
    std::vector<LinkCell> linkCells;

    // Readers: false when the data lies outside the format; the page is then
    // left as it was.
    bool ReadElement(const pugi::xml_node& element, int number);
    bool ReadRecord(const uint8_t*& data, const uint8_t* end, int number);

    // Builds the display colours, the board and the clue lines, and lets
    // the board take changes.
    void PrepareForPlay();
    // Only the empty board and its clue lines: what the progress records of
    // the page are read into.
    void PrepareBoard();
    // The clues as the reader sees them (hidden numbers, mixed lines), in
    // model coordinates; needs no preparation.
    PuzzleClues ShownClues() const;
    // The same as the reader sees them: rows and columns of the display
    // (a rotated page's display rows are its model columns).
    PuzzleClues DisplayedClues() const;

    // Display geometry.
    bool IsRotated() const;
    bool IsLink() const { return !linkCells.empty(); }
    int DisplayWidth() const { return IsRotated() ? height : width; }
    int DisplayHeight() const { return IsRotated() ? width : height; }
    std::pair<int, int> ToModel(int dx, int dy) const;
    std::pair<int, int> ToDisplay(int x, int y) const;

    int8_t BoardCell(int x, int y) const;
    int8_t SolutionCell(int x, int y) const;
    void SetCell(int x, int y, int8_t value);
    void FillRect(int8_t value, int x, int y, int columns, int rows);
    CellRect FloodFill(int x, int y, int8_t value);
    void ToggleNumberMark(int side, int line, int index);
    void ClearLineMarks(int side, int line);
    ClueLine GetClueLine(int side, int line) const;
    // Clue command address of a display number (see the command addressing).
    std::pair<int, int> NumberAddress(int side, int line, int index) const;
    void RevealCells(const std::vector<std::pair<int, int>>& cells);
    bool Undo();
    bool Redo();
    void Commit();
    void HoldCommits() { holdCommits = true; }
    void ReleaseCommits();
    void ClearAll();
    bool IsModified() const { return modified || board.modified; }

    std::vector<ContestCell> ContestCells() const;
    wxString ContestAnswer() const;
    RgbImage Thumbnail() const;
    static const RgbImage& DifficultyStar();
    int UsedContestCells() const;
    // The label of contest cell i: its letter for kind 2, else '1' + i.
    wxUniChar ContestLabel(int i) const;

private:
    void ApplyDisplay(int dx, int dy, int8_t value);
    void BuildClues();
    void ApplyLineSpec(const LineSpec& lineSpec);
    bool Validate() const;
};
