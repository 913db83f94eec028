#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <wx/string.h>

#include "base/LongWork.h"
#include "model/NonPuzzle.h"
#include "solver/NonogramSolver.h"

class MessageSink;

// Puzzles from open formats (".non", webpbn's XML) made into a personal
// issue of the library: the puzzles of the chosen files become the pages of
// one new issue in the section "Мои кроссворды". A puzzle given by its clues
// alone is solved first; one without a solution or with several is refused
// and the library stays as it was.
class PuzzleImport {
public:
    // Reading and solving may take long: the program runs the work off its
    // own thread behind its progress window; without a runner it runs here.
    using Runner = LongWork::Runner;
    // What the program's progress window says while it works, shown only
    // for work longer than kQuietMs.
    static constexpr const char* kWorkTitle = "Решение кроссворда";
    static constexpr const char* kWorkMessage = "Программа решает кроссворды из файла: ищет решение,\n"
                                                "проверяет, что оно единственное, и оценивает сложность.\n"
                                                "На один кроссворд — не больше минуты.";
    static constexpr int kQuietMs = 300;

    static constexpr size_t kMaxFileSize = size_t(16) << 20;
    static constexpr double kRatingSeconds = 2; // a puzzle with its picture is rated for at most this
    static constexpr double kSolveSeconds = 60; // a puzzle without one is solved for at most this ("минута")

    // A file "Добавить" reads as puzzles rather than as an issue.
    static bool IsPuzzleFile(const wxString& path);
    // Those files for a file dialog: "*.non;*.nonpack;...".
    static wxString Patterns();
    // A file chooser's pattern for names ending in `.extension` written in any case.
    static wxString AnyCase(const wxString& extension);
    // The file's puzzles: .non (also several joined by "====") or XML by its
    // content. False with the reason (in Russian) when it cannot be read.
    static bool Read(const wxString& path, std::vector<NonPuzzle>& puzzles, wxString& why);
    static bool Parse(const std::string& bytes, std::vector<NonPuzzle>& puzzles, wxString& why);
    // One chosen file, read once (bounded, never waiting on a pipe or a
    // device) and told by its content, whatever its name says.
    struct Chosen {
        enum class Kind { Refused, Issue, Puzzles };
        wxString path;
        Kind kind = Kind::Refused;
        std::string bytes;              // an issue file as it is
        std::vector<NonPuzzle> puzzles; // a puzzle file's puzzles
        wxString refusal;               // why it is not taken, for the reader
        bool added = false;             // its puzzles go into the new issue
    };
    static Chosen Take(const wxString& path);
    // What "Добавить" and a file given to the program do: issue files are
    // imported one by one, puzzle files together become one personal issue
    // (none when one of them is refused); anything else is refused with its
    // name. Answers the path of the last issue added, or empty (refusals
    // said to the user, a cancel silently).
    static wxString AddFiles(const std::vector<wxString>& files, const wxString& userDir, MessageSink& sink,
                             const Runner& runner = {});
    // Solves the puzzle: rates it, and gives it its picture when it came
    // without one and has exactly one. A puzzle with its picture is rated
    // for at most kRatingSeconds (then 5 stars); one without is solved for
    // at most `seconds`, within the solver's memory budget.
    static NonogramSolver::Result Settle(NonPuzzle& puzzle, const std::atomic<bool>& cancel,
                                         double seconds = kSolveSeconds,
                                         size_t memoryBytes = NonogramSolver::kMemoryBudget);
    // Why a puzzle without its picture is not taken, after "Кроссворд «…»".
    static wxString Unsettled(const NonogramSolver::Result& result, double seconds);
    // Stars for what solving needed: line logic 1, probing 2, a search 3 to
    // 5 by its size.
    static int Difficulty(const NonogramSolver::Result& result);

private:
    static bool SolveAll(std::vector<Chosen>& files, std::vector<NonPuzzle>& pages, std::vector<wxString>& refusals,
                         LongWork::Control& control);
    static wxString WritePersonalIssue(const std::vector<NonPuzzle>& pages, const wxString& firstFile,
                                       const wxString& userDir, MessageSink& sink);
};
