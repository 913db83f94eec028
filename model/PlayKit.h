#pragma once
#include <functional>

class CommandFactory;
class NGNumber;

// What an issue is played with, given by whoever opens it: the model reads
// no option store and knows nothing above itself. board/EditCommands makes
// the program's kit; tests make their own.
struct PlayKit {
    const CommandFactory* commands = nullptr; // the edit commands of the boards
    bool digital = false;                     // the digital mode (its own progress file)
    bool rotate = false;                      // wide crosswords shown turned (ordinary mode only)
    // Counts the solved crosswords for the issue's status line (the solution
    // check, above the model); unset, the status line is left as it was.
    std::function<void(const NGNumber& issue, int& solved, int& total)> countSolved;
};
