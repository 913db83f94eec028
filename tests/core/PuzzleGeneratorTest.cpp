#include <gtest/gtest.h>

#include "model/PuzzleClues.h"
#include "solver/NonogramSolver.h"
#include "solver/PuzzleGenerator.h"

namespace {

struct Case {
    int width, height, colours, level;
    bool symmetric;
};

} // namespace

// Every crossword made has exactly one solution, its own picture, and the
// tutor needs exactly the level asked for; the level said is that level.
TEST(PuzzleGenerator, OneSolutionAtTheLevelAskedFor)
{
    const Case cases[] = {
        {5, 5, 1, 1, false},   {10, 10, 1, 1, false}, {20, 15, 1, 1, true},  {10, 10, 1, 2, false},
        {15, 15, 1, 2, false}, {12, 12, 1, 3, true},  {10, 10, 1, 3, false}, {20, 20, 1, 3, false},
        {10, 10, 2, 1, false}, {10, 10, 3, 2, false}, {15, 15, 2, 3, false}, {14, 10, 6, 1, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> first;
        for (uint64_t seed : {1u, 2u}) {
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
            const PuzzleClues clues = PuzzleClues::FromPicture(made.picture, c.width, c.height);
            const NonogramSolver::Result solved = NonogramSolver().Solve(clues);
            EXPECT_EQ(solved.outcome, NonogramSolver::Outcome::Unique);
            EXPECT_EQ(solved.solution, made.picture);
            EXPECT_EQ(PuzzleGenerator::LevelOf(clues, made.picture, nullptr), c.level);
            int most = 0;
            for (uint8_t v : made.picture) most = std::max(most, int(v));
            EXPECT_LE(most, c.colours);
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
            o.seed = 1;
            EXPECT_EQ(PuzzleGenerator().Make(o).picture, first);
        }
    }
}

TEST(PuzzleGenerator, OptionsOutOfRangeAreRefusedWithTheReason)
{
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
        EXPECT_EQ(made.why, c.why);
    }
}

// A stop asked for ends the making at once, saying so.
TEST(PuzzleGenerator, AStopEndsIt)
{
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
    working.progress = [&](int pictures, int changes) {
        EXPECT_GE(pictures, 0);
        EXPECT_GE(changes, 0);
        if (++calls == 3) stop = true;
    };
    o.width = o.height = 20;
    o.level = 2;
    const PuzzleGenerator::Result stopped = working.Make(o, &stop);
    if (calls >= 3) {
        EXPECT_FALSE(stopped.ok);
        EXPECT_EQ(stopped.why, "остановлено");
        EXPECT_EQ(calls, 3);
    } else {
        EXPECT_TRUE(stopped.ok); // made before the third try
    }
}
