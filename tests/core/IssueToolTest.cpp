// The issue tool as a user runs it, and what it makes of open puzzle files.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "common/RecordingSink.h"
#include "common/TempDir.h"
#include "model/NGNumber.h"
#include "model/NonPuzzle.h"
#include "solver/SolutionCheck.h"

namespace fs = std::filesystem;

namespace {

int Ngrm(const std::string& arguments)
{
    const int status = std::system((std::string(NG_NGRM) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Puzzle(const char* name)
{
    return std::string(NG_PUZZLES_DIR) + "/" + name;
}

} // namespace

TEST(IssueTool, HiddenLettersAsTheNewspaperHidesThem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ДоМьК", "ДЂМЂК"},      {"Танцор", "ТЂнЂоЂ"}, {"Кот", "КЂт"},   {"Я", "Ђ"},
        {"Big cat", "BЂg ЂaЂ"}, {"", ""},              {"42", "42"},     {"Ёж-2", "ЁЂ-2"},
    };
    for (auto [name, hidden] : cases)
        EXPECT_EQ(NonPuzzle::HiddenLetters(wxString::FromUTF8(name)).utf8_string(), hidden) << name;
}

// Output by the library's rule: a folder gets N1-N2-N3.ngrm, a name the
// library would not take is refused; the crosswords made play like the
// newspaper's: hidden letters, nothing counted solved before it is.
TEST(IssueTool, FromNonNamesItsOutputAndHidesLetters)
{
    TempDir dir;
    const std::string puzzles = Puzzle("gnonograms-gnome.non") + " " + Puzzle("gnonograms-spade.non");
    EXPECT_EQ(Ngrm("from-non --n1 3 --n2 1 --n3 3000 --name Свои '" + dir.str() + "' " + puzzles), 0);
    EXPECT_TRUE(fs::exists(dir / "3-1-3000.ngrm"));
    EXPECT_EQ(Ngrm("from-non --n1 3 --n3 3001 '" + (dir / "dancer.ngrm") + "' " + puzzles), 2);
    EXPECT_FALSE(fs::exists(dir / "dancer.ngrm"));
    EXPECT_EQ(Ngrm("from-non --n1 3 --n3 3002 '" + (dir / "3-1-3002.txt") + "' " + puzzles), 2);
    EXPECT_EQ(Ngrm("from-non --n1 3 --n3 3003 '" + (dir / "my-3-3003.ngrm") + "' " + puzzles), 0);

    RecordingSink sink;
    NGNumber issue(sink);
    tcNumberInfo info;
    ASSERT_TRUE(issue.LoadFrom(wxString::FromUTF8(dir / "3-1-3000.ngrm"), info, true));
    ASSERT_EQ(issue.pages.size(), 2u);
    EXPECT_EQ(issue.pages[0].name.utf8_string(), "GЂoЂe");
    int solved = -1, total = 0;
    for (NGPage& page : issue.pages) page.PrepareForPlay();
    SolutionCheck::SolvedCount(issue, solved, total);
    EXPECT_EQ(solved, 0); // nothing is solved before it is played
    EXPECT_EQ(total, 2);
}

// One rule for "solved": the crossword selection and the issue list agree
// on every kind of crossword.
TEST(IssueTool, SolvedMeansTheKeywordOrTheBoard)
{
    TempDir dir;
    ASSERT_EQ(Ngrm("from-non --n1 3 --n3 3000 '" + dir.str() + "' " + Puzzle("gnonograms-gnome.non")), 0);
    RecordingSink sink;
    NGNumber issue(sink);
    tcNumberInfo info;
    ASSERT_TRUE(issue.LoadFrom(wxString::FromUTF8(dir / "3-1-3000.ngrm"), info, true));
    NGPage& page = issue.pages[0];
    page.PrepareForPlay();
    EXPECT_FALSE(SolutionCheck::PageSolved(page));
    page.title = "Gnome"; // the keyword accepted
    EXPECT_TRUE(SolutionCheck::PageSolved(page));

    // A name with nothing hidden (as older tools made them): solved with its board.
    page.name = page.title = "Gnome";
    EXPECT_FALSE(SolutionCheck::PageSolved(page));
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) page.board.grid.At(x, y) = page.solution.At(x, y) ? page.solution.At(x, y) : -1;
    EXPECT_TRUE(SolutionCheck::PageSolved(page));
}
