#pragma once
#include "library/PuzzleImport.h"

class wxWindow;

// Runs solving work off the GUI thread. A short job passes unseen; a long
// one shows a progress dialog whose Cancel button stops it.
class SolveWait {
public:
    static void Run(wxWindow* parent, const PuzzleImport::Work& work);
    static constexpr int kQuietMs = 300; // no dialog for work shorter than this
};
