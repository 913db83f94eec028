#pragma once
#include <cstdint>
#include <wx/string.h>

#include "model/NonPuzzle.h"
#include "solver/PuzzleGenerator.h"

// Crosswords the generator makes for the reader: random ones on request and
// the crossword of the day, which every reader gets the same on the same
// day. They go into personal issues of their own, appended, a new issue
// when one is full.
class RandomCrosswords {
public:
    static constexpr const char* kRandomIssue = "Случайные кроссворды";
    static constexpr const char* kDayIssue = "Кроссворды дня";

    // The generator's picture as a crossword: black first, then colours far
    // apart, the level as its difficulty.
    static bool Puzzle(const PuzzleGenerator::Options& options, const PuzzleGenerator::Result& made,
                       const wxString& title, NonPuzzle& puzzle, wxString& why);
    static wxString RandomTitle(const PuzzleGenerator::Options& options);

    // The day's crossword: the date is the seed; the size and the level go
    // with the day of the week, small and simple on Monday, large on Sunday.
    // `day` is yyyymmdd.
    static PuzzleGenerator::Options OfDay(int day);
    static wxString DayTitle(int day);
    // yyyymmdd of a day title, 0 for another title.
    static int DayOf(const wxString& title);

    struct Place {
        wxString path;
        int page = -1;
    };
    // The crossword at the end of the first issue named `issueTitle` (then
    // "…, 2", "…, 3") that has room; a new one when none has.
    static Place Add(const NonPuzzle& puzzle, const char* issueTitle, const wxString& userDir, wxString& why);
    // Where a crossword of this title already is in those issues (page -1: nowhere).
    static Place Find(const wxString& title, const char* issueTitle, const wxString& userDir);
};
