#pragma once
#include <wx/string.h>

class MessageSink;
class NGNumber;
class NGPage;

// Compares a board with its solution and takes the keyword.
class SolutionCheck {
public:
    enum Result { Solved = 0, SolvedWithErrors = 1, NotFinished = 2 };

    // Ordinary mode: every cell must be decided.
    static int Strict(const NGPage& page);
    // Digital mode and link puzzles: undecided cells the picture leaves empty do not matter.
    static int Common(const NGPage& page);
    // Compares the entry with the name; on a mismatch says so and returns false.
    static bool AcceptKeyword(NGPage& page, const wxString& entry, MessageSink& sink);
    static bool KeywordMatches(const wxString& name, const wxString& entry);
    // A crossword with hidden letters is solved when its keyword has been
    // accepted; one without (nothing to enter) when its board is solved.
    // The crossword selection and the issue list both count by this.
    static bool PageSolved(const NGPage& page);
    static void SolvedCount(const NGNumber& issue, int& solved, int& total);
};
