#include <gtest/gtest.h>

#include "solver/LineLogic.h"

namespace {

// Cells as text: '.' undecided, 'x' marked empty, '1'..'9' a colour.
std::vector<int8_t> Cells(const std::string& text)
{
    std::vector<int8_t> cells;
    for (char c : text) cells.push_back(c == '.' ? 0 : c == 'x' ? -1 : int8_t(c - '0'));
    return cells;
}

// Blocks as text: "3 2" or "3:2 1:1" (length:colour), "?" a hidden number.
std::vector<LineLogic::Block> Blocks(const std::string& text)
{
    std::vector<LineLogic::Block> blocks;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string token = text.substr(at, end - at);
        LineLogic::Block b;
        if (token[0] == '?') {
            b.hidden = true;
            b.colour = token.size() > 2 ? token[2] - '0' : 1;
        } else {
            b.length = std::stoi(token);
            const size_t colon = token.find(':');
            if (colon != std::string::npos) b.colour = std::stoi(token.substr(colon + 1));
        }
        blocks.push_back(b);
        at = end + 1;
    }
    return blocks;
}

std::string Closed(const LineLogic::Result& r, size_t n)
{
    std::string s(n, '-');
    for (int i : r.close) s[i] = 'x';
    return s;
}

std::string Crossed(const LineLogic::Result& r)
{
    std::string s;
    for (uint8_t c : r.crossed) s += c ? '1' : '0';
    return s;
}

} // namespace

TEST(LineLogic, ConfirmsAndClosesByLevel)
{
    struct Case {
        const char* cells;
        const char* blocks;
        int level;
        bool colourful;
        const char* crossed;
        const char* closed;
    };
    const Case cases[] = {
        // The documented examples.
        {"111.......", "3 2", 1, false, "10", "----------"},
        {"111.......", "3 2", 2, false, "10", "---x------"},
        {"...1111...", "4", 3, false, "1", "xxx----xxx"},
        {"...11.....", "2 2", 3, false, "00", "----------"},
        {"11.11.....", "2 2", 3, false, "11", "--x--xxxxx"},
        {"11.11.....", "2 2", 2, false, "11", "--x--x----"},
        // A row the numbers cannot match: nothing at all.
        {"1111......", "3", 3, false, "0", "----------"},
        {"1.1.1.....", "1 1", 3, false, "00", "----------"},
        // Marks narrow the places down.
        {"xxx1.xxxxx", "2", 3, false, "0", "----------"},
        {"xxx11xxxxx", "2", 3, false, "1", "----------"},
        {"..x1x.....", "1 3", 3, false, "10", "xx--------"},
        // Colours may touch; the same colour may not.
        {"1122......", "2:1 2:2 1:1", 2, true, "110", "----------"}, // next colour differs: no mark
        {"11..2.....", "2:1 1:1 1:2", 2, true, "101", "--x--x----"},
        {"11.2......", "2:1 1:1 1:2", 2, true, "000", "----------"}, // no room for the middle one
        {"..........", "10", 3, false, "0", "----------"},
        {"1111111111", "10", 3, false, "1", "----------"},
        // A hidden number ends only at a mark.
        {"111x......", "?", 3, false, "1", "----xxxxxx"},
        {"111.......", "?", 3, false, "0", "----------"},
        {".....x111x", "2 ?", 3, false, "01", "----------"},
        {".....x111.", "2 ?", 3, false, "00", "----------"},
    };
    LineLogic logic;
    for (const Case& c : cases) {
        const auto cells = Cells(c.cells);
        const auto& r = logic.Examine(cells, Blocks(c.blocks), false, c.colourful, c.level);
        EXPECT_EQ(Crossed(r), c.crossed) << c.cells << " / " << c.blocks << " level " << c.level;
        EXPECT_EQ(Closed(r, cells.size()), c.closed) << c.cells << " / " << c.blocks << " level " << c.level;
    }
}

TEST(LineLogic, MixedLinesMatchRunsToNumbers)
{
    struct Case {
        const char* cells;
        const char* blocks;
        int level;
        const char* crossed;
        const char* closed;
    };
    const Case cases[] = {
        {"...111....", "1 2 3", 3, "001", "--x---x---"},        // only 3 fits a run of three
        {"1x11x111..", "1 2 3", 3, "111", "--------xx"},
        {"..11......", "1 2 3", 2, "000", "----------"},        // 2 or 3 could be it
        {"x11x......", "1 2 3", 2, "010", "----------"},
        {"x11x1x111x", "1 2 3", 3, "111", "----------"},
    };
    LineLogic logic;
    for (const Case& c : cases) {
        const auto cells = Cells(c.cells);
        const auto& r = logic.Examine(cells, Blocks(c.blocks), true, false, c.level);
        EXPECT_EQ(Crossed(r), c.crossed) << c.cells << " / " << c.blocks;
        EXPECT_EQ(Closed(r, cells.size()), c.closed) << c.cells << " / " << c.blocks;
    }
}

TEST(LineLogic, LongLinesStayPolynomial)
{
    // 150 cells, 40 numbers of 2 with a gap each: forced only at the very
    // end. An enumerating search would never finish.
    std::string cells(150, '.');
    std::string blocks;
    for (int i = 0; i < 40; ++i) blocks += (i ? " " : "") + std::string("2");
    LineLogic logic;
    const auto& r = logic.Examine(Cells(cells), Blocks(blocks), false, false, 3);
    EXPECT_FALSE(r.contradiction);
    EXPECT_EQ(Crossed(r), std::string(40, '0'));
    for (int i = 0; i < 40; ++i) cells.replace(i * 3, 2, "11");
    const auto& full = logic.Examine(Cells(cells), Blocks(blocks), false, false, 3);
    EXPECT_EQ(Crossed(full), std::string(40, '1'));
    EXPECT_EQ(full.close.size(), 150u - 80u);
}
