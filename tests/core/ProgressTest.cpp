/*
 * Checks that what a player has done to an issue survives being written and read again, both as
 * exact bytes or text and as a full save and reload. Most tests build pages from small XML
 * strings, change them, encode them with ProgressFile, RealTimeHistory or SolvedStatus, and decode
 * the result into fresh pages built from the same XML. The fresh pages matter: a value found there
 * can only have come from the saved data. Two tests work in the shared user folder and with the
 * process-wide options, so the mode they set there has to be put back at the end.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "model/NGBaseCommand.h"
#include "model/PlayKit.h"
#include "common/IssueFiles.h"
#include "common/PageXml.h"
#include "common/RecordingSink.h"
#include "common/TempDir.h"
#include "model/NGNumber.h"
#include "model/ProgressFile.h"
#include "model/RealTimeHistory.h"
#include "model/SolvedStatus.h"
#include "settings/NGOptions.h"

namespace fs = std::filesystem;

namespace {

// A parse failure is recorded but does not stop the test, because a function that returns a value
// cannot use ASSERT; the page is then handed on as it is.
NGPage Prepared(const std::string& xml)
{
    NGPage page;
    EXPECT_TRUE(PageFromXml(xml, page));
    page.PrepareForPlay();
    return page;
}

// The loop variable is unsigned so that a byte such as FF prints as two digits and is not widened
// as a negative number. Each byte leaves a space behind it, the last one too, so expected strings
// end with a space. The buffer of 4 holds two digits, the space and the closing zero.
std::string Hex(const std::string& bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) snprintf(buf, sizeof buf, "%02X ", c), out += buf;
    return out;
}

// Flattens both stacks into one string, since the steps hold their commands through pointers and
// comparing those would compare addresses. The bar before each stack keeps a step that moved from
// undo to redo from looking the same.
std::string History(const NGPage& page)
{
    std::string out;
    for (auto* stack : {&page.board.undoStack, &page.board.redoStack}) {
        out += "|";
        for (const EditStep& step : *stack) {
            out += std::to_string(step.elapsed) + ":";
            for (auto& c : step.commands) out += c->Xml();
        }
    }
    return out;
}

} // namespace

TEST(ProgressFile, RecordLayoutByteByByte)
{
    std::vector<NGPage> pages;
    // The picture's rows are 11000, 00000 and 11111. The first two columns therefore have the
    // clues 1 1 and the rest a single 1, while no row has more than one number.
    pages.push_back(Prepared(PageXml("sizex=\"5\" sizey=\"3\" name=\"Ab\"", "110000000011111")));
    pages[0].board.grid.At(1, 0) = 1;
    pages[0].board.grid.At(0, 2) = -1;
    const std::string bytes = ProgressFile::Encode(pages);
    // Cells go row by row, one byte each: with a width of 5, (1, 0) is byte 1 and (0, 2) is byte 2
    // * 5 + 0 = 10, where -1 is written as FF.
    EXPECT_EQ(Hex(bytes.substr(0, 15)), "00 01 00 00 00 00 00 00 00 00 FF 00 00 00 00 ");
    // Every line takes the full depth of its side, so a column with one number still uses two
    // bytes: 15 + 10 + 3 + 32 = 60.
    EXPECT_EQ(bytes.size(), 15u + 5 * 2 + 3 * 1 + 32); // columns of depth 2, rows of depth 1, title
    // The length is given explicitly because the zero after "Ab" is part of what is compared.
    EXPECT_EQ(bytes.substr(bytes.size() - 32, 3), std::string("Ab\0", 3));

    // Crossed-out colour 1: 0x11 in a plain line, 0x10 in a mixed one; the
    // filler is 1 in a mixed line, 0 otherwise.
    std::vector<NGPage> marks;
    marks.push_back(Prepared(PageXml("sizex=\"6\" sizey=\"2\"", "101100" "110101", "<line number=\"1\" dest=\"1\" mixed=\"1\"/>")));
    NGPage& m = marks[0];
    m.board.clueSides[1][0].numbers[0].marked = 1;
    m.board.clueSides[1][1].numbers[0].marked = 1;
    const std::string mb = ProgressFile::Encode(marks);
    // Rows follow the 12 cell bytes and the six columns. With a row depth of 3 the six bytes read
    // here are both rows: 11 01 00 is the first (marked number, unmarked number, filler) and 10 00
    // 00 the mixed one.
    const size_t rows = 12 + 6 * m.columnDepth;
    ASSERT_EQ(m.rowDepth, 3);
    EXPECT_EQ(Hex(mb.substr(rows, 6)), "11 01 00 10 00 00 ");
}

TEST(ProgressFile, ShortFilesKeepOnlyCompleteRecords)
{
    std::vector<NGPage> pages;
    for (int i = 0; i < 3; ++i) pages.push_back(Prepared(PageXml("sizex=\"2\" sizey=\"2\" name=\"Т\xD0\x82\"", "1001")));
    for (auto& p : pages) p.board.grid.At(0, 0) = 1, p.title = wxString::FromUTF8("ТЫ");
    const std::string bytes = ProgressFile::Encode(pages);
    // Three equal pages give three equal records: 4 cells, 2 column numbers, 2 row numbers and 32
    // bytes of title, 40 in all.
    const size_t record = bytes.size() / 3;

    std::vector<NGPage> fresh;
    for (int i = 0; i < 3; ++i) fresh.push_back(Prepared(PageXml("sizex=\"2\" sizey=\"2\" name=\"Т\xD0\x82\"", "1001")));
    // Cut at 45 bytes, the second record still has all four of its cells, the 1 at (0, 0) among
    // them, yet nothing of it may reach the page, because the record as a whole is incomplete.
    EXPECT_EQ(ProgressFile::Decode(bytes.substr(0, record + 5), fresh), 1u);
    EXPECT_EQ(fresh[0].board.grid.At(0, 0), 1);
    EXPECT_EQ(fresh[0].title, wxString::FromUTF8("ТЫ"));
    EXPECT_EQ(fresh[1].board.grid.At(0, 0), 0); // missing bytes never become cells
    EXPECT_EQ(fresh[1].title, fresh[1].name);
}

TEST(ProgressFile, TitlesStayInTheirFieldAndMustMatchTheName)
{
    // A saved title is taken only if it is as long as the page's name. The field has 32 bytes and
    // one is kept for the closing zero, so 31 letters fit whole, while 40 are cut to 31 and no
    // longer match a name of 40.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        // name, title saved, title restored
        {"К\xD0\x82Т", "КОТ", "КОТ"},
        {"К\xD0\x82Т", "КРОТ", "К\xD0\x82Т"},                 // another length: the name again
        {std::string(40, 'N'), std::string(40, 'T'), std::string(40, 'N')}, // cut to 31: differs
        {std::string(31, 'N'), std::string(31, 'T'), std::string(31, 'T')},
    };
    for (auto& [name, title, restored] : cases) {
        std::vector<NGPage> pages;
        pages.push_back(Prepared(PageXml("sizex=\"1\" sizey=\"1\" name=\"" + name + "\"", "1")));
        pages[0].title = wxString::FromUTF8(title);
        const std::string bytes = ProgressFile::Encode(pages);
        // The record is 35 bytes for every title in the table; a longer title never pushes the
        // field beyond its 32 bytes.
        EXPECT_EQ(bytes.size(), 1u + 1 + 1 + 32);
        // Setting the title back to the name first means a restored title can only come from
        // Decode.
        pages[0].title = pages[0].name;
        ProgressFile::Decode(bytes, pages);
        EXPECT_EQ(pages[0].title.utf8_string(), restored) << title;
    }
}

TEST(ProgressFile, LinkPathsAndTheirCounts)
{
    std::vector<NGPage> pages;
    pages.push_back(Prepared(PageXml("sizex=\"200\" sizey=\"100\"", std::string(20000, '0'), "<phil x=\"0\" y=\"0\" number=\"1\"/>")));
    CellPath longPath;
    // All 17000 cells differ and lie inside the page, the last being (199, 84), so a shorter path
    // after reading is due to the limit on the count and not to cells being refused.
    for (int i = 0; i < 17000; ++i) longPath.emplace_back(i % 200, i / 200);
    pages[0].board.paths = {{{1, 1}, {1, 2}}, longPath};
    const std::string bytes = ProgressFile::Encode(pages);
    std::vector<NGPage> back;
    back.push_back(Prepared(PageXml("sizex=\"200\" sizey=\"100\"", std::string(20000, '0'), "<phil x=\"0\" y=\"0\" number=\"1\"/>")));
    ASSERT_EQ(ProgressFile::Decode(bytes, back), 1u);
    ASSERT_EQ(back[0].board.paths.size(), 2u);
    EXPECT_EQ(back[0].board.paths[0], (CellPath{{1, 1}, {1, 2}}));
    EXPECT_EQ(back[0].board.paths[1].size(), size_t(ProgressFile::kMaxCount)); // clamped, never a wrong count
}

// Paths without cells could come from a file and used to make "clear all"
// loop forever; they are dropped on reading and clearing ends on any board.
TEST(ProgressFile, PathsWithoutCellsAreDroppedAndClearAllEnds)
{
    const std::string link = "<phil x=\"0\" y=\"0\" number=\"1\"/>";
    auto fresh = [&] {
        std::vector<NGPage> pages;
        pages.push_back(Prepared(PageXml("sizex=\"4\" sizey=\"2\" realtime=\"1\"", "10000000", link)));
        return pages;
    };
    std::vector<NGPage> pages = fresh();
    pages[0].board.paths = {{{1, 1}}};
    std::string bytes = ProgressFile::Encode(pages);
    // The path record stands just before the title. Both counts take two bytes, low byte first,
    // and a cell takes one byte for x and one for y: 01 00, 01 00, 01 01.
    const size_t at = bytes.size() - 32 - 2 - 4; // the path record: count, length, one cell
    ASSERT_EQ(Hex(bytes.substr(at, 6)), "01 00 01 00 01 01 ");
    // The first text is two bytes shorter, as a path of length 0 has no cell after it. In the
    // second the only cell is (9, 9), outside the 4 by 2 page, so dropping it leaves the path
    // empty. The rest of the record must still be read in both.
    const std::string empties[] = {
        bytes.substr(0, at) + std::string("\x01\x00\x00\x00", 4) + bytes.substr(at + 6), // a count of 0
        bytes.substr(0, at) + std::string("\x01\x00\x01\x00\x09\x09", 6) + bytes.substr(at + 6), // outside
    };
    for (const std::string& empty : empties) {
        std::vector<NGPage> back = fresh();
        ASSERT_EQ(ProgressFile::Decode(empty, back), 1u);
        EXPECT_TRUE(back[0].board.paths.empty());
    }

    // A history element that carries no cells; replaying it used to add an empty path.
    std::vector<NGPage> played = fresh();
    // The first step holds only an unknown element, so it is dropped whole. The second keeps the
    // command with a dot and loses the one without, which leaves one step with one command.
    ASSERT_TRUE(RealTimeHistory::Read("<pages><page number=\"0\"><redo time=\"1\"><mystery color=\"1\"/></redo>"
                                      "<redo time=\"2\"><pathcommand color=\"1\"><dot x=\"1\" y=\"1\"/>"
                                      "</pathcommand><pathcommand color=\"1\"/></redo></page></pages>",
                                      played));
    ASSERT_EQ(played[0].board.redoStack.size(), 1u);
    EXPECT_EQ(played[0].board.redoStack[0].commands.size(), 1u);
    played[0].Redo();
    EXPECT_EQ(played[0].board.paths, (std::vector<CellPath>{{{1, 1}}}));

    // Even a board that holds an empty path some other way is cleared.
    played[0].board.paths.push_back({});
    // The empty path now lies between two real ones, so clearing has to get past it from whichever
    // end it starts.
    played[0].board.paths.push_back({{2, 0}});
    played[0].ClearAll();
    EXPECT_TRUE(played[0].board.paths.empty());
}

TEST(ProgressFile, HistoryIsWrittenLineByLineAndReadBack)
{
    std::vector<NGPage> pages;
    pages.push_back(Prepared(PageXml("sizex=\"3\" sizey=\"1\" realtime=\"1\"", "101")));
    NGPage& p = pages[0];
    // The start moment and the elapsed times are overwritten with fixed values, since the real
    // clock would make the expected text different at each run.
    p.board.startMoment = wxDateTime(5, wxDateTime::Jan, 2026, 10, 20, 30);
    p.SetCell(0, 0, 1);
    p.board.undoStack.back().elapsed = 1500;
    p.ToggleNumberMark(1, 0, 0);
    p.board.undoStack.back().elapsed = 2500;
    // Moves the number mark to the redo stack, so that both kinds of step appear in the text. The
    // cell change stays in undo.
    p.Undo();
    const std::string xml = RealTimeHistory::Write(pages);
    EXPECT_FALSE(p.board.modified);
    // A number mark is written as a dotcommand with a negative coordinate: x = -1, y = 0 is the
    // first number of row 0.
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pages>\n"
              "<page width=\"3\" height=\"1\" dx=\"2\" dy=\"1\" time=\"2026-01-05 10:20:30\" number=\"0\">\n"
              "<undo time=\"1500\">\n<dotcommand x=\"0\" y=\"0\" color=\"1\" back=\"0\" />\n</undo>\n"
              "<redo time=\"2500\">\n<dotcommand x=\"-1\" y=\"0\" color=\"1\" back=\"0\" />\n</redo>\n"
              "</page>\n</pages>\n");

    std::vector<NGPage> back;
    back.push_back(Prepared(PageXml("sizex=\"3\" sizey=\"1\" realtime=\"1\"", "101")));
    // Set beforehand so that the check below proves Read clears the flag.
    back[0].board.modified = true;
    EXPECT_TRUE(RealTimeHistory::Read(xml, back));
    EXPECT_EQ(History(back[0]), History(p));
    EXPECT_EQ(back[0].board.startMoment, p.board.startMoment);
    EXPECT_EQ(back[0].board.grid.At(0, 0), 0); // read, not executed
    EXPECT_FALSE(back[0].board.modified);
    // Replaying the step read from text puts the mark on the row's number, which shows that x = -1
    // is turned back into the right clue.
    back[0].Redo();
    EXPECT_EQ(back[0].board.Line(1, 0).numbers[0].marked, 1);

    // Pages outside the issue and broken text change nothing.
    std::vector<NGPage> other;
    other.push_back(Prepared(PageXml("sizex=\"3\" sizey=\"1\"", "101")));
    // The issue has one page, number 0. Pages 1 and -1 are passed over and reading still succeeds;
    // only text that is not well-formed XML makes Read return false.
    EXPECT_TRUE(RealTimeHistory::Read("<pages><page number=\"1\"><undo><dotcommand x=\"0\"/></undo></page>"
                                      "<page number=\"-1\"><undo/></page></pages>",
                                      other));
    EXPECT_TRUE(other[0].board.undoStack.empty());
    EXPECT_FALSE(RealTimeHistory::Read("<pages><page", other));
}

TEST(ProgressFile, SolvedStatusFileRules)
{
    TempDir dir;
    const std::string path = dir / "solution.sav";
    // The literal is split after the byte order mark because the digits 345 would otherwise be
    // taken into the last hex escape. A later line for the same number wins (12), a line without a
    // number goes under 0, and for "7abc" the leading digits count and the text starts after the
    // space.
    TempDir::WriteFile(path, "\xEF\xBB\xBF" "345 решено: 3 из 12\r\n12 x\r\nlonely\n12 решено: 1 из 2\n7abc тест\n");
    SolvedStatus s = SolvedStatus::Load(wxString::FromUTF8(path));
    EXPECT_EQ(s.Get(345), wxString::FromUTF8("решено: 3 из 12"));
    EXPECT_EQ(s.Get(12), wxString::FromUTF8("решено: 1 из 2"));
    EXPECT_EQ(s.Get(0), "lonely");
    EXPECT_EQ(s.Get(7), wxString::FromUTF8("тест"));
    ASSERT_TRUE(s.Save(wxString::FromUTF8(path)));
    // Saving sorts by number, ends every line with CR LF and writes no byte order mark; the line
    // that had no number gets its 0.
    EXPECT_EQ(TempDir::ReadFile(path), "0 lonely\r\n7 тест\r\n12 решено: 1 из 2\r\n345 решено: 3 из 12\r\n");
    EXPECT_TRUE(SolvedStatus::Load(wxString::FromUTF8(dir / "missing")).Texts().empty());
}

// The map is read from the file once; later saves add to it and never lose
// what another entry stored, and a file changed behind its back is not read
// again.
TEST(ProgressFile, SolvedStatusIsReadOncePerProcess)
{
    // The map is shared by the whole process, so its contents can depend on tests that ran
    // earlier. The checks rest on entry 6, which is stored here, and on 9, which only ever enters
    // the file.
    const std::string path = IssueFiles::UserDir() + "/solution.sav";
    TempDir::WriteFile(path, "5 решено: 1 из 3\r\n");
    SolvedStatus::Shared(GetOptions().UserDir());
    ASSERT_TRUE(SolvedStatus::Store(GetOptions().UserDir(), 6, wxString::FromUTF8("решено: 2 из 2")));
    const std::string written = TempDir::ReadFile(path);
    EXPECT_NE(written.find("6 решено: 2 из 2\r\n"), std::string::npos);
    TempDir::WriteFile(path, "9 чужое\r\n");
    EXPECT_EQ(SolvedStatus::Shared(GetOptions().UserDir()).Get(9), wxString());
    EXPECT_EQ(SolvedStatus::Shared(GetOptions().UserDir()).Get(6), wxString::FromUTF8("решено: 2 из 2"));
    // Store writes the whole map from memory over the file, so the line for 9 put there in between
    // is gone.
    ASSERT_TRUE(SolvedStatus::Store(GetOptions().UserDir(), 7, "x"));
    EXPECT_EQ(TempDir::ReadFile(path).find("9 "), std::string::npos);
}

TEST(ProgressFile, IssueRoundTripRestoresEverything)
{
    // The mode is set before anything is loaded because each mode has progress of its own.
    GetOptions().CurType = 0;
    const tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    const std::string base = IssueFiles::UserDir() + "/" + info.n1.utf8_string() + "-" + info.n2.utf8_string() + "-" +
                             info.n3.utf8_string();
    // Files left by an earlier run would make the checks for existence below meaningless and bring
    // old progress into the pages.
    fs::remove(base + ".pjs");
    fs::remove(base + ".pjs.rt");
    fs::remove(base + ".pjs.tutor");

    std::vector<Grid> boards;
    std::vector<std::array<std::vector<ClueLine>, 2>> clues;
    std::vector<std::vector<CellPath>> paths;
    std::vector<std::string> histories;
    size_t pageCount = 0;
    {
        RecordingSink sink;
        NGNumber issue(sink, GetOptions().UserDir());
        tcNumberInfo i = info;
        ASSERT_TRUE(issue.Load(i, true));
        ASSERT_TRUE(issue.OpenForPlay(IssueFiles::OptionsKit()));
        ASSERT_TRUE(issue.SaveProgress());
        EXPECT_FALSE(fs::exists(base + ".pjs")); // nothing edited: nothing written
        pageCount = issue.pages.size();
        for (NGPage& page : issue.pages) {
            // Paths and cells are set here directly, not through commands, so the page has to be
            // marked as modified by hand or its changes would not count as edits.
            if (page.IsLink()) {
                page.board.paths = {{{3, 0}, {2, 0}}, {{8, 2}}};
                page.board.grid.At(8, 2) = 1;
                page.modified = true;
                continue;
            }
            page.SetCell(0, 0, 1);
            page.SetCell(1, 0, -1);
            page.ToggleNumberMark(1, 0, 0);
            page.ToggleNumberMark(0, 1, 0);
            // Four edits and one undo leave three steps to undo and one to redo, the numbers
            // expected after loading.
            if (page.realTime) page.Undo();
        }
        issue.pages[0].title = wxString::FromUTF8("ДОМИК");
        issue.pages[1].tutorSteps = 12;
        // Copies are taken before the scope ends, since the pages go away with the issue.
        for (NGPage& page : issue.pages) {
            boards.push_back(page.board.grid);
            clues.push_back(page.board.clueSides);
            paths.push_back(page.board.paths);
        }
    } // closing the issue saves
    ASSERT_TRUE(fs::exists(base + ".pjs"));
    ASSERT_TRUE(fs::exists(base + ".pjs.rt"));
    // Read from the file with Load and not from the shared map, so this checks what was really
    // written.
    EXPECT_EQ(SolvedStatus::Load(SolvedStatus::PathIn(GetOptions().UserDir())).Get(int32_t(info.IdentifierNumber())),
              wxString::Format(wxString::FromUTF8("решено: 1 из %d"), int(pageCount)));

    RecordingSink sink;
    NGNumber again(sink, GetOptions().UserDir());
    tcNumberInfo i = info;
    ASSERT_TRUE(again.Load(i, true));
    ASSERT_TRUE(again.OpenForPlay(IssueFiles::OptionsKit()));
    for (size_t k = 0; k < again.pages.size(); ++k) {
        const NGPage& page = again.pages[k];
        EXPECT_EQ(page.board.grid, boards[k]) << k;
        EXPECT_EQ(page.board.clueSides, clues[k]) << k;
        EXPECT_EQ(page.board.paths, paths[k]) << k;
        if (page.realTime) {
            EXPECT_EQ(page.board.undoStack.size(), 3u);
            EXPECT_EQ(page.board.redoStack.size(), 1u);
        }
    }
    EXPECT_EQ(again.pages[0].title, wxString::FromUTF8("ДОМИК"));
    EXPECT_EQ(again.pages[1].title, again.pages[1].name);
    // The tutor's steps, beside the progress file.
    EXPECT_EQ(TempDir::ReadFile(base + ".pjs.tutor"), "1 12\n");
    EXPECT_EQ(again.pages[0].tutorSteps, 0);
    EXPECT_EQ(again.pages[1].tutorSteps, 12);

    // The digital mode keeps its own progress.
    GetOptions().CurType = 1;
    RecordingSink s2;
    // The same issue in the same folder opens with cell (0, 0) blank and the title unrevealed,
    // though both were saved in the other mode.
    NGNumber digital(s2, GetOptions().UserDir());
    tcNumberInfo i2 = info;
    ASSERT_TRUE(digital.Load(i2, true) && digital.OpenForPlay(IssueFiles::OptionsKit()));
    EXPECT_EQ(digital.pages[0].board.grid.At(0, 0), 0);
    EXPECT_EQ(digital.pages[0].title, digital.pages[0].name);
    // Later tests share these options.
    GetOptions().CurType = 0;
}

// The tutor's counts come from a file anyone could have changed: only lines
// "page steps" for a page of the issue with a sensible count are taken.
TEST(ProgressFile, TutorStepsFileTakesOnlyWhatMakesSense)
{
    // A bad line is skipped alone and reading goes on. In the fourth case a huge count, a third
    // field and a page that is no number are refused, and "2 4" is still taken despite its
    // carriage return.
    struct Case {
        std::string text;
        std::vector<int> steps;
    } cases[] = {
        {"0 3\n2 7\n", {3, 0, 7}},
        {"1 5", {0, 5, 0}},                          // no final line break
        {"3 9\n-1 4\n1 -2\n", {0, 0, 0}},          // no such page, negative numbers
        {"0 999999999999\n1 2 3\nx 1\n2 4\r\n", {0, 0, 4}},
        {"", {0, 0, 0}},
        {std::string(100000, '9'), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<NGPage> pages(3);
        ProgressFile::DecodeTutorSteps(c.text, pages);
        std::vector<int> got;
        for (const NGPage& p : pages) got.push_back(p.tutorSteps);
        EXPECT_EQ(got, c.steps) << c.text;
    }
    std::vector<NGPage> pages(3);
    pages[0].tutorSteps = 4;
    pages[2].tutorSteps = 1;
    // Page 1 has a count of 0 and is left out.
    EXPECT_EQ(ProgressFile::EncodeTutorSteps(pages), "0 4\n2 1\n");
}

// The time a crossword took: counted only while it is unsolved, stopped at
// the moment it is solved (later sittings and looks add nothing), kept in
// the steps file beside the counts; an older file's solved crossword stays
// untimed, and times no one could have spent are not taken.
TEST(ProgressFile, TheSolvingTimeIsCountedStoppedAndKept)
{
    std::vector<NGPage> pages(3);
    pages[0].CountPlayTime(60, false);
    // The sitting in which the crossword is solved still counts: 60 + 30 = 90. The 500 and 7
    // seconds after it add nothing.
    pages[0].CountPlayTime(30, true); // solved 1:30 in
    pages[0].CountPlayTime(500, true);
    pages[0].CountPlayTime(7, false); // a cell cleared after the end: the time stays
    EXPECT_EQ(pages[0].solvedSeconds, 90);
    EXPECT_TRUE(pages[0].modified);
    pages[1].CountPlayTime(42, false);
    pages[2].OpenedSolved();
    pages[2].CountPlayTime(5, true);
    EXPECT_EQ(pages[2].solvedSeconds, NGPage::kSolvedUntimed);
    pages[1].tutorSteps = 3;
    const std::string text = ProgressFile::EncodeTutorSteps(pages);
    // A time line holds the page, the seconds played and the seconds at which it was solved, with
    // -1 for unsolved and -2 for solved but untimed. Pages with steps come first, in lines without
    // a leading word.
    EXPECT_EQ(text, "1 3\ntime 0 90 90\ntime 1 42 -1\ntime 2 0 -2\n");

    std::vector<NGPage> read(3);
    ProgressFile::DecodeTutorSteps(text, read);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read[i].playedSeconds, pages[i].playedSeconds) << i;
        EXPECT_EQ(read[i].solvedSeconds, pages[i].solvedSeconds) << i;
    }
    EXPECT_EQ(read[1].tutorSteps, 3);

    // In order: negative time, solved later than was played, too large a time, a page that does
    // not exist, an unknown negative mark and an extra field. Each leaves the page as new.
    const char* refused[] = {"time 0 -5 -1\n", "time 0 10 20\n", "time 0 99999999999 -1\n", "time 5 10 10\n",
                             "time 0 10 -3\n", "time 0 10 10 x\n"};
    for (const char* bad : refused) {
        std::vector<NGPage> one(1);
        ProgressFile::DecodeTutorSteps(bad, one);
        EXPECT_EQ(one[0].playedSeconds, 0) << bad;
        EXPECT_EQ(one[0].solvedSeconds, NGPage::kUnsolved) << bad;
    }
}
