/*
 * Makes puzzles for tests from .non files, random pictures and hand-drawn rows. Files and random
 * pictures both pass through the text of a page element, which PageFromXml reads into a page
 * before PrepareForPlay readies it. RandomElement stops at the text, which FromElement then turns
 * into a page. Drawn builds a NonPuzzle from cells instead, without any page.
 */
#include "common/Puzzles.h"

#include <sstream>
#include <gtest/gtest.h>
#include "model/PlayKit.h"
#include "common/PageXml.h"
#include "common/TempDir.h"
#include "model/NGPage.h"
#include "model/NonPuzzle.h"
#include "model/PuzzleClues.h"

#include <algorithm>
#include <filesystem>

std::vector<std::string> Puzzles::SharedFiles()
{
    std::vector<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(NG_PUZZLES_DIR))
        if (e.path().extension() == ".non") files.push_back(e.path().string());
    // Directory iteration has no specified order; sorting gives tests the same sequence on each
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

bool Puzzles::FromNon(const std::string& path, NGPage& page)
{
    NonPuzzle puzzle;
    wxString why;
    if (!NonPuzzle::Parse(TempDir::ReadFile(path), puzzle, why)) return false;
    if (!PageFromXml(puzzle.PageElement(), page)) return false;
    page.PrepareForPlay();
    return true;
}

std::string Puzzles::RandomElement(std::mt19937& rng, int width, int height, int colours, const std::string& lineElements)
{
    // Blobs of colour rather than noise, so that lines have runs of several cells.
    std::vector<int> cells(size_t(width) * height, 0);
    // There is one blob for every 12 cells, so a 10 × 10 picture gets 8. Later blobs paint over
    // earlier ones, and a picture under 12 cells stays empty.
    for (int blob = 0; blob < width * height / 12; ++blob) {
        const int x0 = int(rng() % width), y0 = int(rng() % height);
        const int w = 1 + int(rng() % 5), h = 1 + int(rng() % 4);
        // About one blob in five has colour 0 and cuts a gap into what is already painted.
        const int colour = rng() % 5 == 0 ? 0 : 1 + int(rng() % colours);
        for (int y = y0; y < std::min(height, y0 + h); ++y)
            for (int x = x0; x < std::min(width, x0 + w); ++x) cells[size_t(y) * width + x] = colour;
    }
    std::string text;
    // Each cell becomes one character, so colours above 9 would leave the digits.
    for (int v : cells) text += char('0' + v);
    std::string attrs = "sizex=\"" + std::to_string(width) + "\" sizey=\"" + std::to_string(height) +
                        "\" usedcolcount=\"" + std::to_string(colours) + "\"";
    return PageXml(attrs, text, lineElements);
}

NGPage Puzzles::FromElement(const std::string& xml)
{
    NGPage page;
    PageFromXml(xml, page);
    page.PrepareForPlay();
    return page;
}

std::string Puzzles::BoardRow(const NGPage& page, int y)
{
    std::string s;
    for (int x = 0; x < page.DisplayWidth(); ++x) {
        const int v = page.BoardCell(x, y);
        s += v < 0 ? 'x' : char('0' + v);
    }
    return s;
}

std::string Puzzles::HardNon(bool withGoal)
{
    // Knotty of the solver survey: no solver here decides it in minutes, on
    // any machine (a random puzzle stopped being hard when the solver grew quicker).
    std::string text = "title \"Hard\"\n";
    std::istringstream in(TempDir::ReadFile(std::string(NG_SURVEY_DIR) + "/knotty.non"));
    for (std::string line; std::getline(in, line);) {
        // The file's own title is dropped because "Hard" is already written above, and the author
        // line goes with it.
        if (line.rfind("title ", 0) == 0 || line.rfind("by ", 0) == 0) continue;
        if (line.rfind("goal ", 0) == 0 && !withGoal) continue;
        text += line + "\n";
    }
    return text;
}

NonPuzzle Puzzles::Drawn(const wxString& title, const std::vector<std::string>& rows, const std::vector<uint32_t>& colours)
{
    NonPuzzle p;
    // The first row sets the width, so there must be at least one row, and the rows should be
    // equally long.
    p.width = int(rows[0].size());
    p.height = int(rows.size());
    std::vector<uint8_t> cells;
    for (const std::string& row : rows)
        for (char c : row) cells.push_back(uint8_t(c - '0'));
    wxString why;
    EXPECT_TRUE(NonPuzzle::FromParts(p, colours, nullptr, &cells, why)) << why;
    p.title = title;
    return p;
}
