// Random and mutated page elements and records: the readers must refuse or
// accept without touching memory outside the data (run under the sanitizers).
#include <gtest/gtest.h>
#include <random>

#include "common/PageXml.h"
#include "model/PlayKit.h"
#include "model/NGPage.h"

namespace {

// Pairs any name with any value, so most attributes are wrong for their name; a name may also
// occur twice in one element.
std::string RandomAttr(std::mt19937& rng)
{
    static const char* names[] = {"sizex", "sizey", "usedcolcount", "usedcolors", "konkurs", "ciphers",
                                  "letters", "difficult", "name", "realtime", "Xa3aPable"};
    static const char* values[] = {"0", "1", "5", "15", "16", "255", "256", "-3", "99999999999", "",
                                   "1-2-3", "0?0?0?0?0?0?0?0?0?0?", "??", "abc", "1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17"};
    return std::string(names[rng() % std::size(names)]) + "=\"" + values[rng() % std::size(values)] + "\" ";
}

std::string RandomChildren(std::mt19937& rng)
{
    std::string out;
    // The cast to int comes before the subtraction because rng() is unsigned: 3 - 10 would
    // otherwise wrap to a huge number instead of giving -7.
    for (int i = rng() % 4; i > 0; --i) {
        if (rng() % 2)
            out += "<line number=\"" + std::to_string(int(rng() % 300) - 10) + "\" dest=\"" + std::to_string(rng() % 3) +
                   "\" mixed=\"" + std::to_string(rng() % 3) + "\" aster=\"" + std::string(rng() % 7, char('0' + rng() % 20)) +
                   "\"/>";
        else
            out += "<phil x=\"" + std::to_string(rng() % 300) + "\" y=\"" + std::to_string(rng() % 300) + "\" number=\"3\"/>";
    }
    return out;
}

// Plays on an accepted page, since bad data that passed the reader may only do harm once the page
// is used.
void Exercise(NGPage& page)
{
    page.PrepareForPlay();
    page.SetCell(0, 0, 1);
    page.FloodFill(page.DisplayWidth() / 2, page.DisplayHeight() / 2, -1);
    // Pages can be a single cell wide or high, so some of these line numbers lie beyond the page.
    for (int side = 0; side < 2; ++side)
        for (int line = 0; line < 3; ++line) page.ClearLineMarks(side, line);
    page.ToggleNumberMark(0, 0, 0);
    (void)page.ContestAnswer();
    (void)page.ContestCells();
    (void)page.Thumbnail();
    page.ClearAll();
    // Drains the whole history; the test ends only if Undo finally returns false.
    while (page.Undo()) {
    }
}

} // namespace

TEST(PageFuzz, RandomElementsNeverCrash)
{
    // A fixed seed lets a failing run be repeated.
    std::mt19937 rng(12345);
    int accepted = 0;
    for (int i = 0; i < 1500; ++i) {
        std::string attrs;
        for (int a = rng() % 8; a > 0; --a) attrs += RandomAttr(rng);
        const int w = 1 + rng() % 12, h = 1 + rng() % 12;
        // Three elements in four get a plausible size, perhaps after a random one already added.
        if (rng() % 4) attrs += "sizex=\"" + std::to_string(w) + "\" sizey=\"" + std::to_string(h) + "\" ";
        // The length runs from 0 to w * h + 3, so for 2 by 3 it is 0 to 9 characters for 6 cells:
        // too short, exact or too long.
        std::string text(rng() % (w * h + 4), '0');
        for (char& c : text) c = char('0' + rng() % 17);
        NGPage page;
        if (PageFromXml(PageXml(attrs, text, RandomChildren(rng)), page)) {
            ++accepted;
            Exercise(page);
        }
    }
    // Guards against a reader that refuses everything, which would leave Exercise unused.
    EXPECT_GT(accepted, 10);
}

TEST(PageFuzz, MutatedRecordsNeverCrash)
{
    std::mt19937 rng(777);
    std::string base(1 + 32 + 128 + 1 + 48 + 1 + 10 + 4 + 1, '\0');
    // 161 is 1 + 32 + 128, the byte right after the first three fields.
    base[161] = 2; // two colours
    base += char(7);
    base += char(4);
    base += std::string(2 * 6, '\x15');
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string bytes = base;
        for (int m = rng() % 6; m > 0; --m) bytes[rng() % bytes.size()] = char(rng());
        // One record in three is cut short, possibly to nothing.
        if (rng() % 3 == 0) bytes.resize(rng() % bytes.size());
        NGPage page;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
        const uint8_t* end = p + bytes.size();
        if (page.ReadRecord(p, end, 1)) {
            ++accepted;
            // Accepting a record must not leave the read position past its end.
            EXPECT_LE(p, end);
            Exercise(page);
        }
    }
    // No byte is changed in one case of six and no cut made in two of three, so about 333 of the
    // 3000 records are the intact base.
    EXPECT_GT(accepted, 100);
}
