/*
 * Checks that crosswords made at random are sound and that they are filed and found again
 * correctly. The generator's result is not taken at its word: clues are rebuilt from the picture,
 * solved by the separate solver and graded again. The later tests turn a result into a puzzle, add
 * it to issues in a temporary folder and derive the options of a daily crossword from its date.
 * Making depends on the seed, so the same options must give the same picture.
 */
#include <gtest/gtest.h>

#include "model/PuzzleClues.h"
#include "solver/NonogramSolver.h"
#include "solver/PuzzleGenerator.h"
#include "base/RussianText.h"
#include "common/Puzzles.h"
#include "common/TempDir.h"
#include "library/PersonalIssue.h"
#include "library/RandomCrosswords.h"

namespace {

// One row of the generator's table; symmetric asks for a picture whose left half mirrors the
// right.
struct Case {
    int width, height, colours, level;
    bool symmetric;
};

} // namespace

// Every crossword made has exactly one solution, its own picture, and the
// tutor needs exactly the level asked for; the level said is that level.
TEST(PuzzleGenerator, OneSolutionAtTheLevelAskedFor)
{
    // Each level appears with one colour and with several. Some sizes are not square, so that
    // mixing up x and y would show.
    const Case cases[] = {
        {5, 5, 1, 1, false},   {10, 10, 1, 1, false}, {20, 15, 1, 1, true},  {10, 10, 1, 2, false},
        {15, 15, 1, 2, false}, {12, 12, 1, 3, true},  {10, 10, 1, 3, false}, {20, 20, 1, 3, false},
        {10, 10, 2, 1, false}, {10, 10, 3, 2, false}, {15, 15, 2, 3, false}, {14, 10, 6, 1, true},
    };
#ifdef NG_SANITIZED
    // Every case's paths with one seed: the sanitizers make a crossword 25
    // times slower; the normal build compares two seeds and a repeat.
    const uint64_t seeds[] = {1u};
#else
    // Seed 1 has to stay first: its picture is kept and the next seed's is compared with it.
    const uint64_t seeds[] = {1u, 2u};
#endif
    for (const Case& c : cases) {
        std::vector<uint8_t> first;
        for (uint64_t seed : seeds) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " colours " << c.colours << " level "
                                            << c.level << " seed " << seed);
            PuzzleGenerator::Options o;
            o.width = c.width;
            o.height = c.height;
            o.colours = c.colours;
            o.level = c.level;
            o.seed = seed;
            o.symmetric = c.symmetric;
            PuzzleGenerator generator;
            const PuzzleGenerator::Result made = generator.Make(o);
            ASSERT_TRUE(made.ok) << made.why;
            EXPECT_EQ(made.level, c.level);
            ASSERT_EQ(made.picture.size(), size_t(c.width * c.height));
            // Only the picture is used from here on, so a wrong claim by the generator about
            // uniqueness or level cannot hide itself.
            const PuzzleClues clues = PuzzleClues::FromPicture(made.picture, c.width, c.height);
            const NonogramSolver::Result solved = NonogramSolver().Solve(clues);
            EXPECT_EQ(solved.outcome, NonogramSolver::Outcome::Unique);
            EXPECT_EQ(solved.solution, made.picture);
            EXPECT_EQ(PuzzleGenerator::LevelOf(clues, made.picture, nullptr), c.level);
            // Cell values are colour numbers, so the largest may not exceed the colours asked for.
            // Using fewer is accepted.
            int most = 0;
            for (uint8_t v : made.picture) most = std::max(most, int(v));
            EXPECT_LE(most, c.colours);
            // Cell x pairs with width - 1 - x: in a row of 14, cell 0 must equal cell 13.
            if (c.symmetric) {
                for (int y = 0; y < c.height; ++y)
                    for (int x = 0; x < c.width; ++x)
                        ASSERT_EQ(made.picture[size_t(y * c.width + x)], made.picture[size_t(y * c.width + c.width - 1 - x)]);
            }
            // Another seed, another crossword; the same seed again, the same.
            if (seed == 1) {
                first = made.picture;
                continue;
            }
            EXPECT_NE(made.picture, first);
            // The other options stay as they were. A new generator with seed 1 must repeat the
            // first picture, so nothing may depend on the generator object or on what was made in
            // between.
            o.seed = 1;
            EXPECT_EQ(PuzzleGenerator().Make(o).picture, first);
        }
    }
}

TEST(PuzzleGenerator, OptionsOutOfRangeAreRefusedWithTheReason)
{
    // Each row has just one option out of range, one step beyond a limit, so the reason expected
    // is unambiguous: 4 and 101 for size, 0 and 7 for colours, 0 and 4 for level.
    const struct {
        int width, height, colours, level;
        const char* why;
    } cases[] = {
        {4, 10, 1, 1, "ширина и высота — от 5 до 100 клеток"},
        {10, 101, 1, 1, "ширина и высота — от 5 до 100 клеток"},
        {10, 10, 0, 1, "цветов — от 1 до 6"},
        {10, 10, 7, 1, "цветов — от 1 до 6"},
        {10, 10, 1, 0, "сложность — от 1 до 3"},
        {10, 10, 1, 4, "сложность — от 1 до 3"},
    };
    for (const auto& c : cases) {
        PuzzleGenerator::Options o;
        o.width = c.width;
        o.height = c.height;
        o.colours = c.colours;
        o.level = c.level;
        const PuzzleGenerator::Result made = PuzzleGenerator().Make(o);
        EXPECT_FALSE(made.ok);
        // The text is compared whole, so changing the wording of a reason means changing it here.
        EXPECT_EQ(made.why, c.why);
    }
}

// A stop asked for ends the making at once, saying so.
TEST(PuzzleGenerator, AStopEndsIt)
{
    // Already set before Make is called, so no crossword may come out even if the first try would
    // succeed.
    std::atomic<bool> stop{true};
    PuzzleGenerator::Options o;
    o.width = o.height = 40;
    o.level = 3;
    const PuzzleGenerator::Result made = PuzzleGenerator().Make(o, &stop);
    EXPECT_FALSE(made.ok);
    EXPECT_EQ(made.why, "остановлено");

    // Asked for while it works (as a progress window's Cancel does): the
    // next try does not begin.
    stop = false;
    PuzzleGenerator working;
    int calls = 0;
    // Called from inside Make as it works. The third call sets the flag, and the count must then
    // stay at 3, which shows that no further try was begun.
    working.progress = [&](int pictures, int changes) {
        EXPECT_GE(pictures, 0);
        EXPECT_GE(changes, 0);
        if (++calls == 3) stop = true;
    };
    o.width = o.height = 20;
    o.level = 2;
    const PuzzleGenerator::Result stopped = working.Make(o, &stop);
    // Either end is right: the generator may find a crossword in fewer than three calls, and then
    // the flag was never set and the result is good.
    if (calls >= 3) {
        EXPECT_FALSE(stopped.ok);
        EXPECT_EQ(stopped.why, "остановлено");
        EXPECT_EQ(calls, 3);
    } else {
        EXPECT_TRUE(stopped.ok); // made before the third try
    }
}

// Random crosswords go to "Случайные кроссворды" until it holds 255, then to
// "Случайные кроссворды, 2"; a crossword is found again by its title; other
// personal issues are left alone.
TEST(RandomCrosswords, AppendedUntilAnIssueIsFullThenANewOne)
{
    TempDir dir;
    const wxString userDir = dir.wx();
    wxString why;
    NonPuzzle mine = Puzzles::Drawn(Ru("Мой"), {"10", "01"});
    // Made first and under a name of its own, to show that adding random crosswords neither fills
    // nor changes it.
    ASSERT_FALSE(PersonalIssue::Create({mine}, Ru("Мои"), userDir, why).empty()) << why;
    PuzzleGenerator::Options o;
    o.width = o.height = 5;
    o.level = 1;
    PuzzleGenerator::Result made = PuzzleGenerator().Make(o);
    ASSERT_TRUE(made.ok) << made.why;
    NonPuzzle puzzle;
    ASSERT_TRUE(RandomCrosswords::Puzzle(o, made, RandomCrosswords::RandomTitle(o), puzzle, why)) << why;
    EXPECT_EQ(puzzle.difficulty, made.level);
    RandomCrosswords::Place first;
    // One puzzle is added again and again under new titles, which spares making 255 of them. Pages
    // count from 0, so R0 to R254 fill pages 0 to 254 of one file.
    for (int i = 0; i < PersonalIssue::kMaxPages; ++i) {
        puzzle.title = wxString::Format("R%d", i);
        const RandomCrosswords::Place at = RandomCrosswords::Add(puzzle, RandomCrosswords::kRandomIssue, userDir, why);
        ASSERT_EQ(at.page, i) << why;
        if (i == 0) first = at;
        ASSERT_EQ(at.path, first.path);
    }
    puzzle.title = "R255";
    // The 256th finds the issue full, so it opens a new file and becomes page 0 there.
    const RandomCrosswords::Place next = RandomCrosswords::Add(puzzle, RandomCrosswords::kRandomIssue, userDir, why);
    ASSERT_EQ(next.page, 0) << why;
    EXPECT_NE(next.path, first.path);
    std::vector<wxString> names;
    for (const PersonalIssue::Entry& e : PersonalIssue::List(userDir)) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<wxString>{PersonalIssue::IssueName(Ru("Мои")),
                                            PersonalIssue::IssueName(Ru("Случайные кроссворды")),
                                            PersonalIssue::IssueName(Ru("Случайные кроссворды, 2"))}));
    // Searching starts from the base issue name and still reaches the second issue, where R255 is.
    // A title that exists only in another personal issue is not found, which gives page -1.
    const RandomCrosswords::Place found = RandomCrosswords::Find("R254", RandomCrosswords::kRandomIssue, userDir);
    EXPECT_EQ(found.path, first.path);
    EXPECT_EQ(found.page, 254);
    EXPECT_EQ(RandomCrosswords::Find("R255", RandomCrosswords::kRandomIssue, userDir).path, next.path);
    EXPECT_EQ(RandomCrosswords::Find(Ru("Мой"), RandomCrosswords::kRandomIssue, userDir).page, -1);
}

// The crossword of the day: the date is the seed, Monday small and simple,
// Sunday large; its title gives the date back and nothing else does.
TEST(RandomCrosswords, TheCrosswordOfTheDay)
{
    // Days are numbers of the form year * 10000 + month * 100 + day. 14 December 2026 is a Monday
    // and the 20th a Sunday.
    const PuzzleGenerator::Options monday = RandomCrosswords::OfDay(20261214), sunday = RandomCrosswords::OfDay(20261220);
    EXPECT_EQ(monday.seed, 20261214u);
    EXPECT_LT(monday.width * monday.height, sunday.width * sunday.height);
    EXPECT_LE(monday.level, RandomCrosswords::OfDay(20261219).level);
    EXPECT_EQ(RandomCrosswords::OfDay(20261221).width, monday.width) << "a week later the same kind";
    // Counting up by one works because the whole week lies within one month. Check returns an
    // empty text for options the generator accepts.
    for (int day = 20261214; day <= 20261220; ++day)
        EXPECT_TRUE(PuzzleGenerator::Check(RandomCrosswords::OfDay(day)).empty()) << day;
    EXPECT_EQ(RandomCrosswords::DayTitle(20260105), Ru("Кроссворд дня 05.01.2026"));
    // Only the exact form with two-digit day and month is read back. Missing zeros, month 13,
    // another kind of title or one character too many all give 0, meaning no day.
    struct Case {
        const char* title;
        int day;
    } cases[] = {{"Кроссворд дня 05.01.2026", 20260105}, {"Кроссворд дня 31.12.1999", 19991231},
                 {"Кроссворд дня 5.1.2026", 0},         {"Кроссворд дня 05.13.2026", 0},
                 {"Случайный 15x15, №3", 0},             {"Кроссворд дня 05.01.2026!", 0}};
    for (const Case& c : cases) EXPECT_EQ(RandomCrosswords::DayOf(Ru(c.title)), c.day) << c.title;
}
