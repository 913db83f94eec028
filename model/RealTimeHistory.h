#pragma once
#include <string>
#include <vector>

class NGPage;

// The ".rt" history: every page's start moment and undo/redo steps with their
// times, for issues that hold a real-time page.
class RealTimeHistory {
public:
    // Ensures each page's start moment and clears its board's modified flag.
    static std::string Write(std::vector<NGPage>& pages);
    // Steps are appended to the pages' stacks without being executed; a page
    // number outside the issue is ignored. False when the text does not parse.
    static bool Read(const std::string& xml, std::vector<NGPage>& pages);
};
