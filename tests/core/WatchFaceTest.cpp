#include <gtest/gtest.h>

#include "app/WatchFace.h"

TEST(WatchFace, DigitsWithoutLeadingZerosAndBlankFromAnHour)
{
    const std::pair<long, std::vector<int>> cases[] = {
        {0, {-1, -1, -1, -1}}, {7, {-1, -1, -1, 7}}, {59, {-1, -1, 5, 9}}, {60, {-1, 1, 0, 0}},
        {65, {-1, 1, 0, 5}},   {600, {1, 0, 0, 0}},  {3599, {5, 9, 5, 9}}, {3600, {}},
    };
    for (auto& [elapsed, digits] : cases) EXPECT_EQ(WatchFace::Digits(elapsed), digits) << elapsed;

    // Width 50: d = 3, s = 6. "7" in position 3: e = 3 * 10 + 4 * 2 = 38;
    // segments 2, 3 (right side) and 4 (top) of mask 28.
    const auto seven = WatchFace::Shapes(7, 50, 25);
    EXPECT_EQ(seven, (std::vector<WatchFace::Rect>{{6 + 37, 3, 2, 8}, {6 + 37, 3 + 6, 2, 8}, {37, 3, 8, 2}}));
    EXPECT_TRUE(WatchFace::Shapes(0, 50, 25).empty());
    EXPECT_TRUE(WatchFace::Shapes(3600, 50, 25).empty());
    // From a minute on the colon is drawn after the units of the minutes.
    const auto minute = WatchFace::Shapes(60, 50, 25);
    const int e1 = 1 * 10 + 4 * 1; // position 1
    EXPECT_NE(std::find(minute.begin(), minute.end(), WatchFace::Rect{e1 + 3 + 6, 25 / 2 - 3, 2, 2}), minute.end());
    EXPECT_NE(std::find(minute.begin(), minute.end(), WatchFace::Rect{e1 + 3 + 6, 25 / 2 + 1, 2, 2}), minute.end());
}
