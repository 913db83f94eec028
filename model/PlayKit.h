#pragma once

// How an issue is played, as the reader chose it.
struct PlayKit {
    bool digital = false; // the digital mode (its own progress file)
    bool rotate = false;  // wide crosswords shown turned (ordinary mode only)
};
