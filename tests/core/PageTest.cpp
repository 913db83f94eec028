/*
 * Page XML, or the bytes of an older record, goes in, and the tests then read the page's fields or
 * drive its edits. Most pages come from Prepared, which parses and then prepares for play; clues
 * and display colours are checked after that second step. Line(0, x) is a column's clue and
 * Line(1, y) a row's, each stored from the end of the line backwards. Edits go through the page,
 * which commits undo steps, or straight to the board, where the test calls Commit itself. In the
 * grid 0 is undecided, -1 marked empty, and a positive value a colour.
 */
#include <gtest/gtest.h>

#include "model/NGBaseCommand.h"
#include "model/PlayKit.h"
#include "common/PageXml.h"
#include "base/Cp1251.h"
#include "model/NGPage.h"
#include "settings/NGOptions.h"

namespace {

// An ASSERT needs a void function, so this one uses EXPECT: when parsing fails the test is marked
// failed with the XML shown, but goes on with whatever the page holds.
NGPage Prepared(const std::string& xml)
{
    NGPage page;
    EXPECT_TRUE(PageFromXml(xml, page)) << xml;
    page.PrepareForPlay();
    return page;
}

// Keeps the stored order, so the first length belongs to the run nearest the line's end. Colours
// and marks are dropped, which lets a test compare lengths alone.
std::vector<int> Lengths(const ClueLine& line)
{
    std::vector<int> out;
    for (auto& n : line.numbers) out.push_back(n.length);
    return out;
}

} // namespace

TEST(PageModel, CluesAreComputedFromTheEndOfEachLine)
{
    // Every row and column is one run of five cells of colour 1, hence a single number {5, 1, 0}
    // everywhere and a depth of 1 on both sides.
    NGPage full = Prepared(PageXml("sizex=\"5\" sizey=\"5\"", std::string(25, '1')));
    EXPECT_EQ(full.rowDepth, 1);
    EXPECT_EQ(full.columnDepth, 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(full.board.Line(0, i).numbers, (std::vector<ClueNumber>{{5, 1, 0}}));
        EXPECT_EQ(full.board.Line(1, i).numbers, (std::vector<ClueNumber>{{5, 1, 0}}));
    }

    // The runs are 11 at columns 1 and 2, then 22 at columns 4 and 5. Stored from the end, the run
    // of colour 2 comes first although it is read last. The row holds two numbers, so rowDepth is
    // 2; with a single row no column can hold more than one.
    NGPage row = Prepared(PageXml("sizex=\"7\" sizey=\"1\" usedcolcount=\"2\"", "0110220"));
    EXPECT_EQ(row.board.Line(1, 0).numbers, (std::vector<ClueNumber>{{2, 2, 0}, {2, 1, 0}}));
    EXPECT_EQ(row.rowDepth, 2);
    EXPECT_EQ(row.columnDepth, 1);
    EXPECT_TRUE(row.board.Line(0, 0).numbers.empty());
    // Addresses are compared, not contents: a line beyond the board, or a side other than 0 and 1,
    // must give the board's own emptyLine by reference, so callers need no range check before
    // reading it.
    EXPECT_EQ(&row.board.Line(1, 5), &row.board.emptyLine);
    EXPECT_EQ(&row.board.Line(2, 0), &row.board.emptyLine);
}

TEST(PageModel, LineSpecsSortAndHideNumbers)
{
    // Row 0 reads 3 1 2 from the start.
    const std::string text = "11101011";
    // fromStart is in reading order, the reverse of storage, with 255 in place of a hidden
    // number's length. mixed is the flag expected on the stored line, which stays 0 when the
    // element is ignored.
    struct Case {
        std::string children;
        std::vector<int> fromStart;
        int mixed;
    };
    // Aster positions are pairs of characters counted from the line's start, after sorting. With
    // mixed and "00" the sorted 1 2 3 becomes 255 2 3; hiding before the sort would have hidden
    // the 3 instead. "0002" names positions 0 and 2, so unsorted 3 1 2 becomes 255 1 255.
    const Case cases[] = {
        {"", {3, 1, 2}, 0},
        {"<line number=\"0\" dest=\"1\" mixed=\"1\"/>", {1, 2, 3}, 1},
        {"<line number=\"0\" dest=\"1\" mixed=\"1\" aster=\"00\"/>", {255, 2, 3}, 1},
        {"<line number=\"0\" dest=\"1\" aster=\"0002\"/>", {255, 1, 255}, 0},
        {"<line number=\"0\" dest=\"1\" aster=\"03\"/>", {3, 1, 2}, 0},      // position beyond the count
        {"<line number=\"0\" dest=\"1\" mixed=\"2\"/>", {3, 1, 2}, 0},       // only 1 sorts
        {"<line number=\"0\" dest=\"2\" mixed=\"1\"/>", {3, 1, 2}, 0},       // bad side: ignored
        {"<line number=\"1\" dest=\"1\" mixed=\"1\"/>", {3, 1, 2}, 0},       // no such row: ignored
        {"<line number=\"0\" dest=\"1\" aster=\"0\"/>", {3, 1, 2}, 0},       // a lone character is no number
    };
    for (const Case& c : cases) {
        NGPage page = Prepared(PageXml("sizex=\"8\" sizey=\"1\"", text, c.children));
        std::vector<int> stored = Lengths(page.board.Line(1, 0));
        std::vector<int> fromStart(stored.rbegin(), stored.rend());
        EXPECT_EQ(fromStart, c.fromStart) << c.children;
        EXPECT_EQ(page.board.Line(1, 0).mixed, c.mixed) << c.children;
    }
}

TEST(PageModel, AttributesTakeTheirDefaultsAndFlags)
{
    // With just a size given, every other attribute has to fall back to a usable value, and the
    // title shown equals the name.
    NGPage plain = Prepared(PageXml("sizex=\"2\" sizey=\"1\"", "10"));
    EXPECT_EQ(plain.difficulty, 1);
    EXPECT_EQ(plain.colourCount, 1);
    EXPECT_EQ(plain.contestKind, 0);
    EXPECT_EQ(plain.contestLetters, wxString::FromUTF8("АААА"));
    EXPECT_TRUE(plain.digitalAllowed);
    EXPECT_TRUE(plain.hintsAllowed);
    EXPECT_FALSE(plain.realTime);
    EXPECT_EQ(plain.title, plain.name);

    // Each contest cell takes four characters, two for x and two for y, as base 16 digits counted
    // up from '0', so ':' is 10 and '?' is 15. The second cell ":?01" is therefore x = 10 * 16 +
    // 15 = 175, y = 1, kept although the page is two cells wide. "4x" reads as 4: the digits
    // before the first other character count.
    NGPage flags = Prepared(PageXml("sizex=\"2\" sizey=\"1\" realtime=\"1\" helpful=\"yes\" trid=\"1\" difficult=\"4x\" "
                                    "name=\"К\xD0\x82\xD0\x82\" konkurs=\"2\" letters=\"БВГД\" "
                                    "ciphers=\"0100:?01000000000000000\"",
                                    "10"));
    EXPECT_TRUE(flags.realTime);
    EXPECT_FALSE(flags.digitalAllowed);
    EXPECT_FALSE(flags.hintsAllowed);
    EXPECT_TRUE(flags.trid);
    EXPECT_EQ(flags.difficulty, 4);
    EXPECT_EQ(flags.name, wxString::FromUTF8("КЂЂ"));
    EXPECT_EQ(flags.contestCells[0], std::make_pair(1, 0));
    EXPECT_EQ(flags.contestCells[1], std::make_pair(10 * 16 + 15, 1));

    // An unknown contest kind does not refuse the page; it is read as kind 0, no contest.
    NGPage kind = Prepared(PageXml("sizex=\"2\" sizey=\"1\" konkurs=\"7\"", "10"));
    EXPECT_EQ(kind.contestKind, 0);
}

TEST(PageModel, WideOnlyWhenWiderByMoreThanTen)
{
    // The difference has to exceed ten: 21 - 10 = 11 is wide, 20 - 10 = 10 is not, and a tall page
    // never qualifies here. A phil element keeps even 25 x 10 from being wide.
    const std::tuple<int, int, const char*, bool> cases[] = {
        {25, 10, "", true}, {21, 10, "", true}, {20, 10, "", false}, {10, 30, "", false},
        {25, 10, "<phil x=\"1\" y=\"1\" number=\"3\"/>", false},
    };
    for (auto [w, h, children, wide] : cases) {
        // PrepareForPlay is left out on purpose of the check: wide must already be set once the
        // XML has been read.
        NGPage page;
        ASSERT_TRUE(PageFromXml(PageXml("sizex=\"" + std::to_string(w) + "\" sizey=\"" + std::to_string(h) + "\"",
                                        std::string(w * h, '0'), children),
                                page));
        EXPECT_EQ(page.wide, wide) << w << "x" << h;
    }
}

TEST(PageModel, DisplayColoursChangeEachComponentAlone)
{
    // (r, g, b) -> display (r, g, b); 224..239 clamps at 255 without carrying.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0x000000, 0x202020}, {0xF0F0F0, 0xE0E0E0}, {0xEF00E5, 0xFF20FF}, {0x10FFDF, 0x30EFFF}, {0xE0E0E0, 0xFFFFFF},
    };
    for (auto [raw, shown] : cases) {
        // The same raw value is listed for colours 1 and 2, so both entries must come out alike;
        // the leading 5 shows up in neither of them.
        NGPage page = Prepared(PageXml("sizex=\"1\" sizey=\"1\" usedcolcount=\"2\" usedcolors=\"5-" +
                                           std::to_string(raw) + "-" + std::to_string(raw) + "\"",
                                       "1"));
        EXPECT_EQ(page.colours[1], shown) << std::hex << raw;
        EXPECT_EQ(page.colours[2], shown) << std::hex << raw;
        EXPECT_EQ(page.colours[0], 0xEFEFEFu);
    }
    // Without usedcolcount the page has one colour, and the listed 255 does not reach it: 0x0000FF
    // would be shown as 0x2020EF, while the expected 0x202020 is black shifted.
    NGPage black = Prepared(PageXml("sizex=\"1\" sizey=\"1\" usedcolors=\"0-255\"", "1"));
    EXPECT_EQ(black.colours[1], 0x202020u);
}

TEST(PageModel, ReaderRefusesWhatLiesOutsideTheFormat)
{
    // Three by two needs six characters, each a value from 0 to 15 counted from '0'. The accepted
    // rows sit next to the refused ones to pin the limits: '?' against '@', and sixteen listed
    // colours against seventeen.
    const std::string ok = "sizex=\"3\" sizey=\"2\"";
    const std::pair<std::string, bool> cases[] = {
        {PageXml(ok, "101010"), true},
        {PageXml(ok, "1010100000"), true},             // longer text: the rest unused
        {PageXml(ok, "10101"), false},                 // too short
        {PageXml(ok, ""), false},                      // no character data
        {PageXml("sizex=\"0\" sizey=\"2\"", ""), false},
        {PageXml("sizey=\"2\"", "10"), false},
        {PageXml("sizex=\"256\" sizey=\"1\"", std::string(256, '0')), false},
        {PageXml("sizex=\"99999999999\" sizey=\"1\"", "0"), false},
        {PageXml(ok, "10101@"), false},                // value 16
        {PageXml(ok, "1010 1"), false},                // below '0'
        {PageXml(ok, "10101?"), true},                 // value 15
        {PageXml(ok + " usedcolors=\"1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16\"", "101010"), true},
        {PageXml(ok + " usedcolors=\"1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17\"", "101010"), false},
        {PageXml(ok + " usedcolcount=\"0\"", "101010"), false},
        {PageXml(ok + " usedcolcount=\"16\"", "101010"), false},
    };
    for (auto& [xml, accepted] : cases) {
        NGPage page;
        // A marker to show that refusal leaves the caller's page as it was: the reader may not
        // store the name before the whole text has passed its checks.
        page.name = "untouched";
        EXPECT_EQ(PageFromXml(xml, page), accepted) << xml;
        if (!accepted) { EXPECT_EQ(page.name, "untouched") << xml; }
    }
}

namespace {

// Builds the old binary layout byte by byte: 228 bytes of header, then the cell groups of each
// colour in turn, colourGroups[0] being colour 1. The order of the appends is the format, so
// moving one shifts every field after it.
std::string Record(int width, int height, const std::vector<std::vector<uint8_t>>& colourGroups, uint8_t flags = 0)
{
    std::string r;
    r += char(3);                                             // difficulty
    // The encoding gives one byte per letter, so the name takes 4 bytes, and resize fills the
    // fixed 32-byte field with zeros. A name longer than the field would be cut.
    std::string name = Cp1251::Encode(wxString::FromUTF8("Кот\xD0\x82"));
    name.resize(32, '\0');
    r += name;
    std::string author = "Author";
    author.resize(128, '\0');
    r += author;
    r += char(colourGroups.size());
    // Twelve colour entries are written however many colours the record uses. The braces build the
    // string from single characters, so the zero byte of entry 0 is kept, where a C string would
    // end at it.
    for (int k = 0; k < 12; ++k) r += std::string{char(k), char(0x20), char(0x30), char(0x7F)};
    r += char(2);                                             // contest kind
    // Five contest cells of two bytes each, from (1, 0) to (5, 0).
    r += std::string{1, 0, 2, 0, 3, 0, 4, 0, 5, 0};
    r += std::string{0, 1, 2, 3};
    r += char(flags);
    r += char(width);
    r += char(height);
    for (auto& g : colourGroups) r.append(g.begin(), g.end());
    return r;
}

// The page's reader moves p forward by reference, and used receives the distance covered, on
// failure too. That lets a test check where reading stopped as well as whether it succeeded.
bool ReadRecord(const std::string& bytes, NGPage& page, size_t* used = nullptr)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint8_t* start = p;
    bool ok = page.ReadRecord(p, start + bytes.size(), 1);
    if (used) *used = size_t(p - start);
    return ok;
}

} // namespace

TEST(PageModel, OldRecordGroupsNeverContinueIntoTheNextRow)
{
    // 12 x 2: groups start at cells 0, 5, 10 (row 0, columns 10..14), 15 ...
    std::vector<uint8_t> colour1(5, 0), colour2(5, 0);
    colour1[2] = 0x1F; // columns 10, 11 and three ignored bits (12..14)
    colour1[3] = 0x01; // cell 15 = row 1, column 3
    colour2[0] = 0x02; // column 1 colour 2
    colour1[0] = 0x03; // columns 0, 1 colour 1, column 1 overwritten by colour 2
    NGPage page;
    size_t used = 0;
    const std::string rec = Record(12, 2, {colour1, colour2}, 4 | 16);
    // The extra bytes prove that reading stops at the record's own end, 228 + 10 = 238 bytes, so
    // records can follow one another in one buffer.
    ASSERT_TRUE(ReadRecord(rec + "tail", page, &used));
    EXPECT_EQ(used, rec.size());
    std::string row0, row1;
    for (int x = 0; x < 12; ++x) row0 += char('0' + page.solution.At(x, 0)), row1 += char('0' + page.solution.At(x, 1));
    EXPECT_EQ(row0, "120000000011");
    EXPECT_EQ(row1, "000100000000");
    EXPECT_EQ(page.name, wxString::FromUTF8("КотЂ"));
    EXPECT_EQ(page.author, "Author");
    EXPECT_EQ(page.difficulty, 3);
    EXPECT_EQ(page.contestLetters, wxString::FromUTF8("АБВГ"));
    EXPECT_TRUE(page.realTime);
    EXPECT_FALSE(page.digitalAllowed);
    EXPECT_TRUE(page.trid);
    // Entry 1 holds the bytes 01 20 30 7F, lowest first; the fourth is masked off, leaving
    // 0x302001. The page was not prepared for play, so the display shift has not been applied.
    EXPECT_EQ(page.colours[1], 0x7F302001u & 0xFFFFFF);

    const std::tuple<std::string, bool, const char*> cases[] = {
        {rec.substr(0, rec.size() - 1), false, "truncated groups"},
        {rec.substr(0, 100), false, "truncated header"},
        {Record(0, 2, {}), false, "width 0"},
        {Record(5, 1, std::vector<std::vector<uint8_t>>(16, std::vector<uint8_t>(1))), false, "16 colours"},
        {Record(5, 1, {{0x1F}}), true, "one group"},
    };
    for (auto& [bytes, accepted, what] : cases) {
        NGPage p;
        // Starts at a value no case yields, so the 0 expected after a refusal shows that the read
        // position was put back to the record's start, even when the header had been read in full.
        size_t consumed = 99;
        EXPECT_EQ(ReadRecord(bytes, p, &consumed), accepted) << what;
        if (!accepted) { EXPECT_EQ(consumed, 0u) << what; }
    }
}

TEST(PageModel, ApplyCellMergesOneCommandPerTarget)
{
    NGPage page = Prepared(PageXml("sizex=\"3\" sizey=\"2\"", "110011"));
    NGBoard& b = page.board;
    b.ApplyCell(0, 0, 0); // already 0
    EXPECT_TRUE(b.CurrentStep().commands.empty());
    // Setting a cell and setting it back cancels out: the pending command goes away, and Commit on
    // an empty step adds nothing to the undo stack.
    b.ApplyCell(0, 0, 1);
    b.ApplyCell(0, 0, 0);
    EXPECT_TRUE(b.CurrentStep().commands.empty());
    page.Commit();
    EXPECT_TRUE(b.undoStack.empty());

    // Two edits of one cell leave one command with the last value. A negative x addresses a clue
    // number, not a cell: ~0 is -1 and means number 0 of row y, and the value -1 toggles its mark.
    // The step thus holds two commands, one for the cell and one for the mark.
    b.ApplyCell(1, 1, 1);
    b.ApplyCell(1, 1, -1);
    b.ApplyCell(~0, 0, -1); // toggle number 0 of row 0
    ASSERT_EQ(b.CurrentStep().commands.size(), 2u);
    EXPECT_EQ(b.Line(1, 0).numbers[0].marked, 1);
    b.ApplyCell(~0, 0, -1); // toggled back: the command leaves the step
    EXPECT_EQ(b.CurrentStep().commands.size(), 1u);
    EXPECT_EQ(b.Line(1, 0).numbers[0].marked, 0);
    b.ApplyCell(9, 9, 1); // outside: nothing
    EXPECT_EQ(b.CurrentStep().commands.size(), 1u);
    page.Commit();
    ASSERT_EQ(b.undoStack.size(), 1u);
    EXPECT_EQ(b.grid.At(1, 1), -1);
    EXPECT_TRUE(page.IsModified());
}

TEST(PageModel, UndoRedoRoundTripsBoardAndStacks)
{
    NGPage page = Prepared(PageXml("sizex=\"4\" sizey=\"3\" usedcolcount=\"2\"", "112200221100"));
    // Each of these four calls commits a step of its own. FillRect takes the value first, so it
    // puts 2 into the two by two block at (1, 1), as one step. The mark goes to number 1 of row 0,
    // which is the run 11, since the run 22 is stored first.
    page.SetCell(0, 0, 1);
    page.FillRect(2, 1, 1, 2, 2);
    page.ToggleNumberMark(1, 0, 1);
    page.SetCell(3, 2, -1);
    // Copies, not references, since the undos below change the board itself.
    const Grid after = page.board.grid;
    const auto clues = page.board.clueSides;
    ASSERT_EQ(page.board.undoStack.size(), 4u);

    for (int i = 0; i < 4; ++i) EXPECT_TRUE(page.Undo());
    EXPECT_FALSE(page.Undo());
    EXPECT_EQ(page.board.grid, Grid(4, 3));
    EXPECT_EQ(page.board.redoStack.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(page.Redo());
    EXPECT_FALSE(page.Redo());
    EXPECT_EQ(page.board.grid, after);
    EXPECT_EQ(page.board.clueSides, clues);
    EXPECT_EQ(page.board.undoStack.size(), 4u);

    // The undo gives the redo stack an entry first; without it the check that a new edit empties
    // the stack would pass for nothing.
    page.Undo();
    page.SetCell(2, 2, 1); // a new step empties the redo stack
    EXPECT_TRUE(page.board.redoStack.empty());

    // Hold commits gathers several edits into one step.
    const size_t steps = page.board.undoStack.size();
    page.HoldCommits();
    page.SetCell(0, 1, 1);
    page.SetCell(0, 2, 1);
    EXPECT_EQ(page.board.undoStack.size(), steps);
    page.ReleaseCommits();
    EXPECT_EQ(page.board.undoStack.size(), steps + 1);
    EXPECT_EQ(page.board.undoStack.back().commands.size(), 2u);
}

TEST(PageModel, StartMomentComesFromTheHistory)
{
    NGPage page = Prepared(PageXml("sizex=\"2\" sizey=\"1\"", "10"));
    EditStep step;
    // A step that claims a minute of play, in milliseconds, pushed directly so the test need not
    // wait. The start must then lie 60000 ms before now; the upper bound leaves ten seconds for a
    // slow machine.
    step.elapsed = 60000;
    page.board.undoStack.push_back(step);
    page.board.EnsureStartMoment();
    const wxTimeSpan age = wxDateTime::UNow() - page.board.startMoment;
    EXPECT_GE(age.GetMilliseconds().GetValue(), 60000);
    EXPECT_LT(age.GetMilliseconds().GetValue(), 70000);
}

TEST(PageModel, FloodFillIsIterativeAndBounded)
{
    // The largest board accepted, 65025 cells. A fill that called itself for each cell could
    // exhaust the stack here. The two coloured cells do not split the area, as the fill passes
    // below them through row 2, so one step holds 65023 commands.
    NGPage page = Prepared(PageXml("sizex=\"255\" sizey=\"255\"", std::string(255 * 255, '0')));
    page.SetCell(100, 0, 1);
    page.SetCell(100, 1, 1);
    const CellRect rect = page.FloodFill(0, 0, -1); // the whole board but two cells
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.width, 255);
    EXPECT_EQ(rect.height, 255);
    EXPECT_EQ(page.BoardCell(254, 254), -1);
    EXPECT_EQ(page.BoardCell(100, 1), 1);
    EXPECT_EQ(page.board.undoStack.back().commands.size(), 255u * 255u - 2u);

    const size_t steps = page.board.undoStack.size();
    EXPECT_TRUE(page.FloodFill(3, 3, -1).IsEmpty()); // same value: nothing happens
    EXPECT_EQ(page.board.undoStack.size(), steps);
    EXPECT_TRUE(page.FloodFill(300, 3, 1).IsEmpty());

    // Starting on a coloured cell spreads over its connected cells of the same value, here the two
    // set above, and the returned rectangle is their bounding box.
    const CellRect two = page.FloodFill(100, 0, 2);
    EXPECT_EQ(two.x, 100);
    EXPECT_EQ(two.y, 0);
    EXPECT_EQ(two.width, 1);
    EXPECT_EQ(two.height, 2);
}

TEST(PageModel, RotatedViewTurnsCellsAndClues)
{
    // 13 x 2, wide. Row 0: 1101111000001 ; row 1: 0000000000011.
    NGPage page = Prepared(PageXml("sizex=\"13\" sizey=\"2\"", "1101111000001" "0000000000011"));
    // 13 - 2 = 11 makes the page wide, but that alone does not turn the view; it turns once rotate
    // is set. From then on the page's methods take display coordinates, while board.grid and
    // board.Line stay in model coordinates.
    EXPECT_FALSE(page.IsRotated());
    EXPECT_EQ(page.DisplayWidth(), 13);
    page.rotate = true;
    ASSERT_TRUE(page.IsRotated());
    EXPECT_EQ(page.DisplayWidth(), 2);
    EXPECT_EQ(page.DisplayHeight(), 13);
    // Display (dx, dy) is model (12 - dy, dx).
    EXPECT_EQ(page.SolutionCell(0, 0), 1);  // model (12, 0)
    EXPECT_EQ(page.SolutionCell(0, 10), 0); // model (2, 0)
    EXPECT_EQ(page.SolutionCell(1, 1), 1);  // model (11, 1)
    EXPECT_EQ(page.SolutionCell(1, 2), 0);  // model (10, 1)

    // Display column 0 is model row 0 read from its left end: stored order
    // from the bottom of the display column means from the model's start.
    EXPECT_EQ(Lengths(page.GetClueLine(0, 0)), (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(Lengths(page.board.Line(1, 0)), (std::vector<int>{1, 4, 2}));
    // Display row 0 is model column 12.
    EXPECT_EQ(Lengths(page.GetClueLine(1, 0)), (std::vector<int>{2}));
    EXPECT_TRUE(page.GetClueLine(1, 13).numbers.empty());

    page.SetCell(1, 0, 1); // model (12, 1)
    EXPECT_EQ(page.board.grid.At(12, 1), 1);
    // Turning reverses the number order of model rows, so with three numbers display index 0 is
    // stored index 3 - 1 - 0 = 2. The mark must land there and still read back as index 0 through
    // the display.
    page.ToggleNumberMark(0, 0, 0); // display number 0 = stored number 2 of model row 0
    EXPECT_EQ(page.board.Line(1, 0).numbers[2].marked, 1);
    EXPECT_EQ(page.GetClueLine(0, 0).numbers[0].marked, 1);
    page.ClearLineMarks(0, 0);
    EXPECT_EQ(page.board.Line(1, 0).numbers[2].marked, 0);

    // Every board cell but model (12, 1) is undecided: the rectangle covers the
    // whole display.
    const CellRect r = page.FloodFill(0, 5, -1);
    EXPECT_EQ(page.BoardCell(0, 5), -1);
    EXPECT_EQ(page.board.grid.At(0, 1), -1);
    EXPECT_EQ(page.board.grid.At(12, 1), 1);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.width, 2);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.height, 13);
}

TEST(PageModel, ClearAllRecordsCellsMarksThenPathsLastFirst)
{
    NGPage page = Prepared(PageXml("sizex=\"4\" sizey=\"2\"", "11000011", "<phil x=\"0\" y=\"0\" number=\"2\"/>"));
    page.SetCell(0, 0, 1);
    page.ToggleNumberMark(0, 0, 0);
    // Set directly, so the paths have no undo step of their own, and the step ClearAll commits is
    // the sole record from which Undo can restore them.
    page.board.paths = {{{0, 0}, {1, 0}}, {{2, 1}, {3, 1}}};
    page.ClearAll();
    const EditStep& step = page.board.undoStack.back();
    ASSERT_EQ(step.commands.size(), 4u);
    std::string xml;
    // Turning the commands into XML compares their kinds, order and values at once. back holds the
    // value before the clearing, and y = -1 is ~0, number 0 of column 0.
    for (auto& c : step.commands) xml += c->Xml();
    EXPECT_EQ(xml,
              "<dotcommand x=\"0\" y=\"0\" color=\"0\" back=\"1\" />\n"
              "<dotcommand x=\"0\" y=\"-1\" color=\"0\" back=\"1\" />\n"
              "<pathcommand color=\"0\">\n<dot x=\"2\" y=\"1\" />\n<dot x=\"3\" y=\"1\" />\n</pathcommand>\n"
              "<pathcommand color=\"0\">\n<dot x=\"0\" y=\"0\" />\n<dot x=\"1\" y=\"0\" />\n</pathcommand>\n");
    EXPECT_TRUE(page.board.paths.empty());
    page.Undo();
    EXPECT_EQ(page.board.paths.size(), 2u);
    EXPECT_EQ(page.board.grid.At(0, 0), 1);
    EXPECT_EQ(page.board.Line(0, 0).numbers[0].marked, 1);
}

TEST(PageModel, ContestAnswerReadsTheUsedCells)
{
    // Four characters per cell name (0, 0) to (4, 0), the whole row in order.
    const std::string ciphers = "ciphers=\"00000100020003000400\"";
    struct Case {
        int kind;
        const char* answer;
        size_t listed;
    };
    const Case cases[] = {{0, "", 0}, {1, "++--+", 5}, {2, "ЖЗИЙ++--", 4}, {3, "++--+", 5}};
    for (const Case& c : cases) {
        NGPage page = Prepared(PageXml("sizex=\"5\" sizey=\"1\" letters=\"ЖЗИЙ\" konkurs=\"" + std::to_string(c.kind) +
                                           "\" " + ciphers,
                                       "11111"));
        // The cells become 1, 2, 0, -1 and 1. Any colour reads as plus, undecided and marked empty
        // both as minus: "++--+". Kind 2 puts the four letters first and reads just the first four
        // cells. Labels are those letters for kind 2 and numbers from 1 for kind 1.
        page.SetCell(0, 0, 1);
        page.SetCell(1, 0, 2);
        page.SetCell(3, 0, -1);
        page.SetCell(4, 0, 1);
        EXPECT_EQ(page.ContestAnswer(), wxString::FromUTF8(c.answer)) << c.kind;
        const auto cells = page.ContestCells();
        ASSERT_EQ(cells.size(), c.listed);
        if (c.kind == 2) { EXPECT_EQ(cells[1].label, wxUniChar(0x0417)); }
        if (c.kind == 1) { EXPECT_EQ(cells[4].label, wxUniChar('5')); }
    }
    // A contest cell outside the grid reads empty and is not listed.
    NGPage outside = Prepared(PageXml("sizex=\"5\" sizey=\"1\" konkurs=\"1\" ciphers=\"0?0000000000000000000\"", "11111"));
    EXPECT_EQ(outside.ContestAnswer(), "-----");
    EXPECT_EQ(outside.ContestCells().size(), 4u);
}

TEST(PageModel, ThumbnailShowsTheBoardDoubledWhenSmall)
{
    // Doubling needs both a width up to 55 and a height up to 75; one more in either direction
    // gives one pixel per cell.
    const std::tuple<int, int, int> cases[] = {{55, 75, 2}, {56, 75, 1}, {55, 76, 1}, {3, 2, 2}};
    for (auto [w, h, scale] : cases) {
        NGPage page = Prepared(PageXml("sizex=\"" + std::to_string(w) + "\" sizey=\"" + std::to_string(h) + "\"",
                                       std::string(w * h, '1')));
        page.SetCell(1, 0, 1);
        page.SetCell(0, 0, -1);
        const RgbImage img = page.Thumbnail();
        EXPECT_EQ(img.width, w * scale);
        EXPECT_EQ(img.height, h * scale);
        EXPECT_EQ(img.Pixel(0, 0)[0], 255);                 // marked empty: white
        EXPECT_EQ(img.Pixel(scale, 0)[0], 0x20);            // black shown as (32, 32, 32)
        // The last pixel of cell (1, 0): at scale 2 the cell covers x 2 to 3 and y 0 to 1, so this
        // is (3, 1) and shows that the whole block is painted.
        EXPECT_EQ(img.Pixel(scale * 2 - 1, scale - 1)[0], 0x20);
    }
}

TEST(PageModel, FillAndRevealNeverTouchCellsOutsideTheGrid)
{
    NGPage page = Prepared(PageXml("sizex=\"3\" sizey=\"3\" usedcolcount=\"2\"", "120000021"));
    // The value comes first, then a rectangle that overhangs the grid on all sides; it has to be
    // clipped to the nine cells.
    page.FillRect(-1, -5, -5, 100, 100);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_EQ(page.BoardCell(x, y), -1);
    // Revealing copies the solution over the marks for the listed cells inside the grid and skips
    // (-1, 0) and (3, 3). Reading outside gives 0, for the board as for the solution.
    page.RevealCells({{0, 0}, {1, 0}, {-1, 0}, {3, 3}, {2, 2}});
    EXPECT_EQ(page.BoardCell(0, 0), 1);
    EXPECT_EQ(page.BoardCell(1, 0), 2);
    EXPECT_EQ(page.BoardCell(2, 2), 1);
    EXPECT_EQ(page.BoardCell(-1, 0), 0);
    EXPECT_EQ(page.SolutionCell(5, 5), 0);
}

TEST(PageModel, DifficultyStarIsASixteenPixelStarWithAlpha)
{
    const RgbImage& star = NGPage::DifficultyStar();
    ASSERT_EQ(star.width, 16);
    ASSERT_EQ(star.alpha.size(), 256u);
    // Equal addresses mean that the image is kept and handed out by reference, not drawn anew for
    // each call.
    EXPECT_EQ(&star, &NGPage::DifficultyStar());
    EXPECT_EQ(star.alpha[0], 0);                 // top-left corner: outside
    // Alpha has one byte per pixel, row after row, so the index is y * 16 + x. The size is
    // asserted above because a shorter array would be read past its end here.
    EXPECT_EQ(star.alpha[8 * 16 + 8], 255);      // centre: inside
    EXPECT_GT(star.Pixel(8, 8)[0], 200);         // white fill
    EXPECT_EQ(star.alpha[15 * 16 + 8], 0);       // between the two lower points
}
