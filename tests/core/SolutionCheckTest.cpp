/*
 * Tests three signs of a solved crossword: the board compared with the picture, the typed keyword
 * compared with the page's name, and the titles that the solved count goes by. WithBoard makes
 * small pages from text for the first two. An accepted keyword is written into the page's title,
 * and a changed title is what SolvedCount takes for a solved page.
 */
#include <gtest/gtest.h>

#include "common/IssueFiles.h"
#include "settings/NGOptions.h"
#include "common/PageXml.h"
#include "common/Puzzles.h"
#include "common/RecordingSink.h"
#include "model/NGNumber.h"
#include "model/SolutionCheck.h"

namespace {

// Board as text: '.' undecided, 'x' marked, digits colours.
NGPage WithBoard(const std::string& solution, const std::string& board, int width)
{
    // Rows follow one another in the text, so width must divide its length: 4 cells at width 2
    // make 2 rows, and index 3 is column 1, row 1.
    const int height = int(solution.size()) / width;
    NGPage page = Puzzles::FromElement(PageXml("sizex=\"" + std::to_string(width) + "\" sizey=\"" +
                                                   std::to_string(height) + "\" usedcolcount=\"3\"",
                                               solution));
    for (size_t i = 0; i < board.size(); ++i) {
        const char c = board[i];
        page.board.grid.At(int(i) % width, int(i) / width) = c == '.' ? 0 : c == 'x' ? -1 : int8_t(c - '0');
    }
    return page;
}

} // namespace

TEST(SolutionCheck, StrictAndCommonVariants)
{
    struct Case {
        const char* solution;
        const char* board;
        int strict;
        int common;
    };
    // 0 means accepted, 1 a wrong cell, 2 a cell still undecided. In the last case, rows 1x and ..
    // against 11 and 00, Strict gives 2 for the open cells, while Common passes over them and
    // gives 1 for the cross.
    const Case cases[] = {
        {"1100", "11xx", 0, 0},
        {"1100", "11x.", 2, 0}, // an undecided empty cell matters only in the strict check
        {"1100", "1.xx", 2, 2},
        {"1100", "1xxx", 1, 1}, // marked where the picture is
        {"1100", "x1xx", 1, 1},
        {"2300", "22xx", 1, 1}, // wrong colour
        {"2300", "23..", 2, 0},
        {"1100", "111x", 1, 1},
        {"1100", "1x..", 2, 1},
    };
    for (const Case& c : cases) {
        NGPage page = WithBoard(c.solution, c.board, 2);
        EXPECT_EQ(SolutionCheck::Strict(page), c.strict) << c.board;
        EXPECT_EQ(SolutionCheck::Common(page), c.common) << c.board;
    }
}

TEST(SolutionCheck, KeywordIsComparedOverTheNamesLength)
{
    struct Case {
        const char* name;
        const char* entry;
        bool accepted;
    };
    // Ђ in a name takes any letter: in кит, к and т lie 32 above К and Т, and и falls on the open
    // position.
    const Case cases[] = {
        {"КЂТ", "КОТ", true},
        {"КЂТ", "кит", true},     // lower case of capital Cyrillic letters
        {"КЂТ", "КОД", false},    // the third position fails
        {"КЂТ", "КО", false},     // shorter than the name: never read past it
        {"КЂТ", "КОТЫ", true},    // longer: only the name's length counts
        {"А 1Ђ", "а!2Я", true},   // blanks, digits and ASCII accept anything
        {"ЁЖ", "ёж", false},      // Ё is not 32 below ё
        {"ЖЂ", "Ж\xD0\x82", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SolutionCheck::KeywordMatches(wxString::FromUTF8(c.name), wxString::FromUTF8(c.entry)), c.accepted)
            << c.name << " / " << c.entry;

    NGPage page = WithBoard("1", "1", 1);
    page.name = page.title = wxString::FromUTF8("КЂТ");
    RecordingSink sink;
    EXPECT_FALSE(SolutionCheck::AcceptKeyword(page, wxString::FromUTF8("КОД"), sink));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "Ошибка в ключевом слове!");
    EXPECT_EQ(sink.shown[0].caption, "Ошибка");
    EXPECT_EQ(page.title, page.name);
    // The title takes the first three letters as typed, so котик leaves кот in lower case.
    EXPECT_TRUE(SolutionCheck::AcceptKeyword(page, wxString::FromUTF8("котик"), sink));
    EXPECT_EQ(page.title, wxString::FromUTF8("кот"));
}

TEST(SolutionCheck, SolvedCountFollowsTheTitles)
{
    RecordingSink sink;
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    ASSERT_TRUE(issue.Load(info, true));
    // Starting at -1 shows up a count that was never written, which 0 would hide.
    int solved = -1, total = -1;
    SolutionCheck::SolvedCount(issue, solved, total);
    EXPECT_EQ(solved, 0);
    EXPECT_EQ(total, int(issue.pages.size()));
    issue.pages[2].title = "x";
    SolutionCheck::SolvedCount(issue, solved, total);
    EXPECT_EQ(solved, 1);
}
