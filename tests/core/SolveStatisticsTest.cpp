#include <gtest/gtest.h>

#include "base/RussianText.h"
#include "common/TempDir.h"
#include "model/SolveStatistics.h"

using Record = SolveStatistics::Record;

// Records with commas, quotes and line breaks in their names come back as
// they went, through the file and through appending.
TEST(SolveStatistics, RecordsComeBackAsTheyWent)
{
    TempDir dir;
    const wxString path = SolveStatistics::PathIn(dir.wx());
    const std::vector<Record> records = {
        {"2026-12-14 09:05", Ru("Японский 2.8"), Ru("ДоМьК"), 13, 15, 1, 754, 2, 3, 0},
        {"2026-12-15 21:40", Ru("Кроссворды дня"), Ru("Кроссворд дня 15.12.2026"), 15, 15, 1, 61, 0, 0, 20261215},
        {"2026-12-16 07:00", Ru("Мои, \"лучшие\""), Ru("две\nстроки, \"кавычки\""), 100, 100, 3, 86400, 100, 7, 0},
    };
    wxString why;
    for (const Record& r : records) ASSERT_TRUE(SolveStatistics::Append(path, r, why)) << why;
    EXPECT_EQ(SolveStatistics::Load(path), records);
    EXPECT_EQ(SolveStatistics::Parse(SolveStatistics::Csv(records)), records);
    const SolveStatistics::Totals t = SolveStatistics::Sum(records);
    EXPECT_EQ(t.solved, 3);
    EXPECT_EQ(t.seconds, 754 + 61 + 86400);
    EXPECT_EQ(t.tutorSteps, 102);
    EXPECT_EQ(t.undone, 10);
    EXPECT_EQ(t.days, 1);
    EXPECT_TRUE(SolveStatistics::Load(dir.wx() + "/none.csv").empty());
}

// A damaged file gives the good lines and skips the others: fields
// missing or too many, numbers out of range or not numbers, a quote that
// never closes (nothing after it is taken).
TEST(SolveStatistics, DamagedLinesAreSkipped)
{
    const std::string good = "2026-12-14 09:05,A,B,5,5,1,10,0,0,0\n";
    struct Case {
        const char* name;
        std::string text;
        size_t kept;
    } cases[] = {
        {"header only", "solved,issue,crossword,width,height,level,seconds,tutor_steps,undone,day\n", 0},
        {"no line break at the end", "2026-12-14 09:05,A,B,5,5,1,10,0,0,0", 1},
        {"windows line ends", "x,A,B,5,5,1,10,0,0,0\r\nx,A,B,5,5,1,10,0,0,0\r\n", 2},
        {"a field short", good + "x,A,B,5,5,1,10,0,0\n" + good, 2},
        {"a field more", good + "x,A,B,5,5,1,10,0,0,0,0\n", 1},
        {"negative", "x,A,B,-5,5,1,10,0,0,0\n" + good, 1},
        {"huge", "x,A,B,5,5,1,99999999999999999999,0,0,0\n" + good, 1},
        {"letters", "x,A,B,5,5,one,10,0,0,0\n" + good, 1},
        {"an open quote", good + "x,\"A,B,5,5,1,10,0,0,0\n" + good, 1},
        {"binary", std::string("\0\xff,\n,,,,\n", 9) + good, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(SolveStatistics::Parse(c.text).size(), c.kept) << c.name;
}

// Names that are no UTF-8 (a file edited in a Windows program, bytes
// beyond Unicode, NULs) are read as Windows-1251 and come back the same
// when written and read again.
TEST(SolveStatistics, NamesThatAreNoUtf8ReadAsWindowsText)
{
    static constexpr char kNul[] = "x,a\0b,\xC0\x80,5,5,1,10,0,0,0\n";
    const std::string text = std::string("x,\xCD\xEE\xEC\xE5\xF0,B,5,5,1,10,0,0,0\n") +
                             "x,\xF4\xA1\xA1\xA1,\xED\xA0\x80,5,5,1,10,0,0,0\n" + std::string(kNul, sizeof kNul - 1);
    const std::vector<Record> records = SolveStatistics::Parse(text);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].issue, Ru("Номер"));
    for (const Record& r : records) EXPECT_FALSE(r.issue.empty() || r.title.empty());
    EXPECT_EQ(SolveStatistics::Parse(SolveStatistics::Csv(records)), records);
}

// The streak counts the days in a row whose crossword of the day is solved,
// up to today, or up to yesterday while today's is open; across a month's
// and a year's end; a gap ends it; other crosswords do not count.
TEST(SolveStatistics, TheStreakOfDays)
{
    auto solved = [](std::vector<int> days) {
        std::vector<Record> records;
        for (int d : days) records.push_back({"", "", "", 10, 10, 1, 60, 0, 0, d});
        records.push_back({"", "", "", 10, 10, 1, 60, 0, 0, 0});
        return records;
    };
    struct Case {
        std::vector<int> days;
        int today, streak;
    } cases[] = {
        {{}, 20261218, 0},
        {{20261218}, 20261218, 1},
        {{20261216, 20261217}, 20261218, 2},             // today's still open
        {{20261215, 20261217, 20261218}, 20261218, 2},   // a gap
        {{20261130, 20261201, 20261202}, 20261202, 3},   // across a month
        {{20261231, 20270101}, 20270101, 2},             // across a year
        {{20240228, 20240229, 20240301}, 20240301, 3},   // a leap day
        {{20261216}, 20261218, 0},                       // two days ago
        {{20261218, 20261218, 20261217}, 20261218, 2},   // solved twice
    };
    for (const Case& c : cases) EXPECT_EQ(SolveStatistics::Streak(solved(c.days), c.today), c.streak) << c.today;
}
