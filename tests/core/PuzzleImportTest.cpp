#include <fstream>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <gtest/gtest.h>
#include <wx/filename.h>

#include "common/Puzzles.h"
#include "settings/NGOptions.h"
#include "model/NGPage.h"
#include "common/RecordingSink.h"
#include "common/TempDir.h"
#include "library/IssueLibrary.h"
#include "library/PersonalIssue.h"
#include "library/PuzzleImport.h"
#include "model/IssueWriter.h"
#include "model/NGNumber.h"
#include "model/NonPuzzle.h"
#include "model/XmlPuzzle.h"

namespace fs = std::filesystem;

namespace {

// A 5 × 5 heart given by clues only; its solution is unique.
const char* kHeartNon = "title \"Сердце\"\nby \"Автор\"\nwidth 5\nheight 5\n\nrows\n1,1\n5\n5\n3\n1\n\n"
                        "columns\n2\n4\n4\n4\n2\n";
const char* kHeart = "01010"
                     "11111"
                     "11111"
                     "01110"
                     "00100";

// Rows of colour a then b touching, no gap: the coloured rule.
const char* kColourNon = "width 3\nheight 2\ncolor a #ff0000\ncolor b #0000ff\nrows\n2a,1b\n1a,2b\ncolumns\n2a\n1a,1b\n2b\n";

const char* kXml = R"(<?xml version="1.0"?>
<puzzleset>
<puzzle type="grid" defaultcolor="black">
<title>Флаг</title>
<author>Кто-то</author>
<color name="white" char=".">fff</color>
<color name="black" char="X">000</color>
<color name="red" char="r">#ff0000</color>
<clue type="columns">
<line><count>1</count><count color="red">1</count></line>
<line><count>1</count><count color="red">1</count></line>
<line><count color="red">1</count></line>
</clue>
<clue type="rows">
<line><count>2</count></line>
<line><count color="red">3</count></line>
</clue>
%SOLUTION%
</puzzle>
</puzzleset>
)";

std::string Xml(bool withSolution)
{
    std::string xml = kXml;
    xml.replace(xml.find("%SOLUTION%"), 10,
                withSolution ? "<solution type=\"goal\"><image>\n|XX.|\n|rrr|\n</image></solution>" : "");
    return xml;
}

// A file of the public puzzles kept with the tests.
std::string Read(const std::string& name)
{
    std::ifstream in(std::string(NG_PUZZLES_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Listing(const TempDir& dir)
{
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir.str())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Every format, with the picture and without it: the page gets the picture
// (found by the solver when missing), its colours and its name.
TEST(PuzzleImport, ReadsEachFormatWithAndWithoutPicture)
{
    struct Case {
        const char* what;
        std::string text;
        std::string picture;
        int colours;
    } cases[] = {
        {".non, clues only", kHeartNon, kHeart, 1},
        {".non, clues and goal", std::string(kHeartNon) + "goal \"" + kHeart + "\"\n", kHeart, 1},
        {".non, goal only", std::string("width 5\nheight 5\ngoal ") + kHeart + "\n", kHeart, 1},
        {".non, colours, clues only", kColourNon, "112122", 2},
        {".non, 15 colours (12 and 14 are XML's < and >)", "width 15\nheight 1\ngoal 123456789abcdef\n",
         "123456789:;<=>?", 15},
        {"XML, clues only", Xml(false), "110222", 2},
        {"XML, with its image", Xml(true), "110222", 2},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir / (c.text[0] == '<' ? "p.xml" : "p.non");
        TempDir::WriteFile(file, c.text);
        std::vector<NonPuzzle> puzzles;
        wxString why;
        ASSERT_TRUE(PuzzleImport::Read(wxString::FromUTF8(file), puzzles, why)) << why;
        ASSERT_EQ(puzzles.size(), 1u);
        TempDir lib;
        RecordingSink sink;
        const wxString added = PuzzleImport::AddFiles({wxString::FromUTF8(file)}, lib.wx(), sink);
        ASSERT_FALSE(added.empty());
        EXPECT_TRUE(sink.shown.empty());
        EXPECT_EQ(wxFileName(added).GetFullName(), "0-1-1000001.ngrm");
        NGNumber issue(sink, GetOptions().UserDir());
        tcNumberInfo info;
        ASSERT_TRUE(issue.LoadFrom(added, info, true));
        ASSERT_EQ(issue.pages.size(), 1u);
        const NGPage& page = issue.pages[0];
        std::string picture;
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) picture += char('0' + page.solution.At(x, y));
        EXPECT_EQ(picture, c.picture);
        EXPECT_EQ(page.colourCount, c.colours);
        EXPECT_EQ(info.section.utf8_string(), "Мои кроссворды");
    }
    // The names: the title's letters hidden for the keyword, the author kept.
    TempDir lib;
    RecordingSink sink;
    TempDir::WriteFile(dir / "heart.non", kHeartNon);
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info;
    ASSERT_TRUE(issue.LoadFrom(PuzzleImport::AddFiles({wxString::FromUTF8(dir / "heart.non")}, lib.wx(), sink),
                               info, true));
    EXPECT_EQ(issue.pages[0].name, NonPuzzle::HiddenLetters(wxString::FromUTF8("Сердце")));
    EXPECT_EQ(issue.pages[0].author.utf8_string(), "Автор");
    EXPECT_EQ(issue.pages[0].difficulty, 1); // line logic alone
    EXPECT_EQ(info.name.utf8_string(), "Мои кроссворды: Сердце");

    // An older file in windows-1251 keeps its Russian title.
    NonPuzzle old;
    wxString why;
    ASSERT_TRUE(NonPuzzle::Parse("title \"\xCA\xEE\xF2\"\nwidth 1\nheight 1\ngoal 1\n", old, why));
    EXPECT_EQ(old.title.utf8_string(), "Кот");
}

// Several files make one issue, page after page; the next addition takes the
// next number, and the library scan lists both under their own section.
TEST(PuzzleImport, SeveralFilesMakeOneIssueUnderItsOwnSection)
{
    TempDir dir, lib;
    TempDir::WriteFile(dir / "a.non", std::string(kHeartNon) + "====\n" + kColourNon);
    TempDir::WriteFile(dir / "b.xml", Xml(false));
    RecordingSink sink;
    const wxString first =
        PuzzleImport::AddFiles({wxString::FromUTF8(dir / "a.non"), wxString::FromUTF8(dir / "b.xml")}, lib.wx(), sink);
    const wxString second = PuzzleImport::AddFiles({wxString::FromUTF8(dir / "b.xml")}, lib.wx(), sink);
    EXPECT_EQ(wxFileName(first).GetFullName(), "0-1-1000001.ngrm");
    EXPECT_EQ(wxFileName(second).GetFullName(), "0-1-1000002.ngrm");
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info;
    ASSERT_TRUE(issue.LoadFrom(first, info, true));
    ASSERT_EQ(issue.pages.size(), 3u);
    EXPECT_EQ(issue.pages[0].width, 5);
    EXPECT_EQ(issue.pages[1].width, 3);
    EXPECT_EQ(issue.pages[2].height, 2);
    EXPECT_EQ(info.name.utf8_string(), "Мои кроссворды: a");
    IssueLibrary library(lib.wx(), sink);
    ASSERT_TRUE(library.Scan());
    ASSERT_EQ(library.Issues().size(), 2u);
    for (const tcNumberInfo& i : library.Issues()) EXPECT_EQ(i.section.utf8_string(), "Мои кроссворды");
    EXPECT_TRUE(sink.shown.empty());
}

// Refusals name the file and the reason; the library does not change.
TEST(PuzzleImport, RefusesWhatCannotBePlayedAndChangesNothing)
{
    struct Case {
        const char* file;
        std::string text;
        const char* says;
    } cases[] = {
        {"several.non", "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n", "больше одного решения"},
        {"none.non", "width 2\nheight 2\nrows\n2\n0\ncolumns\n0\n2\n", "не имеет решения"},
        {"none-totals.non", "width 2\nheight 2\nrows\n2\n2\ncolumns\n1\n1\n", "не имеет решения"},
        {"mismatch.non", std::string(kHeartNon) + "goal \"1111111111111111111111111\"\n", "не совпадают с рисунком"},
        {"short.non", "width 5\nheight 5\nrows\n1\n1\ncolumns\n1\n1\n1\n1\n1\n", "(rows)"},
        {"junk.non", "width 3\nheight 1\nrows\n1x2\ncolumns\n1\n1\n1\n", "(rows)"},
        {"big.non", "width 300\nheight 2\nrows\n1\n1\n", "от 1 до 255"},
        {"nothing.non", "width 3\nheight 3\ntitle \"x\"\n", "ни решения"},
        // A colour's digits read as far as they went: "#zz0000" was black, "#12" blue.
        {"colour-letters.non", "width 1\nheight 1\ncolor a #zz0000\nrows\n1a\ncolumns\n1a\n", "цвет «a» записан неверно"},
        {"colour-short.non", "width 1\nheight 1\ncolor a #12\nrows\n1a\ncolumns\n1a\n", "цвет «a» записан неверно"},
        {"broken.xml", "<puzzleset><puzzle><clue type=\"rows\">", "повреждён"},
        {"triddler.xml", "<puzzleset><puzzle type=\"triddler\"/></puzzleset>", "type=\"grid\""},
        {"colour.xml",
         "<puzzleset><puzzle><clue type=\"rows\"><line><count color=\"blue\">1</count></line></clue>"
         "<clue type=\"columns\"><line><count>1</count></line></clue></puzzle></puzzleset>",
         "цвет"},
        {"several.xml",
         "<puzzleset><puzzle><clue type=\"rows\"><line><count>1</count></line><line><count>1</count></line></clue>"
         "<clue type=\"columns\"><line><count>1</count></line><line><count>1</count></line></clue></puzzle></puzzleset>",
         "больше одного решения"},
    };
    TempDir dir, lib;
    TempDir::WriteFile(dir / "good.non", kHeartNon);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir::WriteFile(dir / c.file, c.text);
        RecordingSink sink;
        // Alone, it adds nothing.
        const std::vector<std::string> before = Listing(lib);
        EXPECT_TRUE(PuzzleImport::AddFiles({wxString::FromUTF8(dir / c.file)}, lib.wx(), sink).empty());
        EXPECT_EQ(Listing(lib), before);
        // Chosen with a good file, the good one is added and this one named with its reason.
        const wxString added =
            PuzzleImport::AddFiles({wxString::FromUTF8(dir / c.file), wxString::FromUTF8(dir / "good.non")}, lib.wx(), sink);
        ASSERT_FALSE(added.empty());
        NGNumber issue(sink, GetOptions().UserDir());
        tcNumberInfo info;
        ASSERT_TRUE(issue.LoadFrom(added, info, true));
        EXPECT_EQ(issue.pages.size(), 1u);
        EXPECT_EQ(info.name.utf8_string(), "Мои кроссворды: Сердце"); // the one puzzle it holds
        ASSERT_EQ(sink.shown.size(), 2u);
        for (const RecordingSink::Message& m : sink.shown) {
            EXPECT_NE(m.text.find(dir / c.file), std::string::npos) << m.text;
            EXPECT_NE(m.text.find(c.says), std::string::npos) << m.text;
            EXPECT_EQ(m.caption, "Ошибка");
        }
        EXPECT_EQ(sink.shown[1].text.rfind("Остальные выбранные файлы добавлены.", 0), 0u) << sink.shown[1].text;
    }
}

// Of many files, one unreadable and one of several solutions: all the
// others are added, and one box names both refused files.
TEST(PuzzleImport, GoodFilesAreAddedAndTheRefusedNamed)
{
    TempDir dir, lib;
    std::vector<wxString> files;
    for (int i = 0; i < 40; ++i) {
        const std::string name = dir / ("p" + std::to_string(i) + ".non");
        TempDir::WriteFile(name, kHeartNon);
        files.push_back(wxString::FromUTF8(name));
    }
    TempDir::WriteFile(dir / "broken.non", "width 5\nheight\n");
    TempDir::WriteFile(dir / "several.non", "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n");
    files.insert(files.begin() + 3, wxString::FromUTF8(dir / "broken.non"));
    files.push_back(wxString::FromUTF8(dir / "several.non"));
    RecordingSink sink;
    const wxString added = PuzzleImport::AddFiles(files, lib.wx(), sink);
    ASSERT_FALSE(added.empty());
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info;
    ASSERT_TRUE(issue.LoadFrom(added, info, true));
    EXPECT_EQ(issue.pages.size(), 40u);
    ASSERT_EQ(sink.shown.size(), 1u);
    const std::string& text = sink.shown[0].text;
    EXPECT_NE(text.find(dir / "broken.non"), std::string::npos) << text;
    EXPECT_NE(text.find(dir / "several.non"), std::string::npos) << text;
    EXPECT_NE(text.find("больше одного решения"), std::string::npos) << text;
}

// Cancelling the solving adds nothing and says nothing.
TEST(PuzzleImport, ACancelledAdditionAddsNothing)
{
    TempDir dir, lib;
    TempDir::WriteFile(dir / "heart.non", kHeartNon);
    RecordingSink sink;
    const wxString added =
        PuzzleImport::AddFiles({wxString::FromUTF8(dir / "heart.non")}, lib.wx(), sink, [](const LongWork::Task& work) {
            // Cancel pressed before the work looks: a waiter polling a worker
            // could see a puzzle this small already solved.
            return LongWork::RunHere([&](LongWork::Control& control) {
                control.Cancel();
                work(control);
            });
        });
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_TRUE(Listing(lib).empty());
}

// Work that fails on its thread is said, never taken for a cancel: the
// failure comes back with its reason, and nothing is added.
TEST(PuzzleImport, AFailureOnTheWorkerIsSaid)
{
    const struct {
        std::function<void()> fail;
        std::string says;
    } failures[] = {
        {[] { throw std::bad_alloc(); }, "не хватило памяти"},
        {[] { throw std::runtime_error("сломалось"); }, "сломалось"},
        {[] { throw 42; }, "внутренняя ошибка"},
    };
    for (const auto& f : failures) {
        const LongWork::Result r = LongWork::Run([&](LongWork::Control&) { f.fail(); },
                                                 [](const LongWork::Control&) { return true; });
        EXPECT_EQ(r.status, LongWork::Status::Failed);
        EXPECT_EQ(r.failure, f.says);
    }
    TempDir dir, lib;
    TempDir::WriteFile(dir / "heart.non", kHeartNon);
    RecordingSink sink;
    // The work meets a failure while it runs (here: thrown as it reports).
    const wxString added =
        PuzzleImport::AddFiles({wxString::FromUTF8(dir / "heart.non")}, lib.wx(), sink, [](const LongWork::Task& work) {
            return LongWork::Run(
                [&](LongWork::Control& control) {
                    work(control);
                    throw std::bad_alloc();
                },
                [](const LongWork::Control&) { return true; });
        });
    EXPECT_TRUE(added.empty());
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "Не удалось добавить выбранные файлы: не хватило памяти.");
    EXPECT_TRUE(Listing(lib).empty());
}

// A puzzle that comes with its picture is not held up by a solver that
// cannot rate it quickly: it is added after the rating time, at the top
// difficulty.
TEST(PuzzleImport, AHardPuzzleWithItsPictureIsAddedInTime)
{
    // Knotty, from the solver survey: no solver here decides it in minutes.
    TempDir dir, lib;
    TempDir::WriteFile(dir / "knotty.non", TempDir::ReadFile(std::string(NG_SURVEY_DIR) + "/knotty.non"));
    RecordingSink sink;
    const wxString added = PuzzleImport::AddFiles({wxString::FromUTF8(dir / "knotty.non")}, lib.wx(), sink);
    ASSERT_FALSE(added.empty());
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info;
    ASSERT_TRUE(issue.LoadFrom(added, info, true));
    EXPECT_EQ(issue.pages[0].difficulty, 5);
    EXPECT_TRUE(sink.shown.empty());
}

// Issues made from the reader's puzzle files are personal wherever they
// were made (the "Добавить" button or the issue tool with a name of the
// reader's choice), and so are those an earlier version named "Мои
// кроссворды: …"; the newspaper's issues are not.
TEST(PuzzleImport, PersonalIssuesAreKnownAsSuch)
{
    TempDir dir, lib;
    TempDir::WriteFile(dir / "heart.non", kHeartNon);
    RecordingSink sink;
    const wxString added = PuzzleImport::AddFiles({wxString::FromUTF8(dir / "heart.non")}, lib.wx(), sink);
    std::vector<NonPuzzle> puzzles;
    wxString why;
    ASSERT_TRUE(PuzzleImport::Read(wxString::FromUTF8(dir / "heart.non"), puzzles, why));
    PuzzleImport::Settle(puzzles[0], std::atomic<bool>{false});
    IssueHeader tool; // as `ngrm from-non --name Свои` makes it
    tool.n1 = 1;
    tool.n3 = 3000;
    tool.name = wxString::FromUTF8("Свои");
    TempDir::WriteFile(dir / "1-0-3000.ngrm", IssueWriter::Pack(tool, PersonalIssue::IssueBody(puzzles, false), 1));
    IssueHeader older = tool; // an earlier personal issue: named, not marked
    older.name = wxString::FromUTF8("Мои кроссворды: Сердце");
    const std::string plainBody = "<?xml version=\"1.0\"?>\n<issue>" + puzzles[0].PageElement() + "</issue>\n";
    TempDir::WriteFile(dir / "0-1-7.ngrm", IssueWriter::Pack(older, plainBody, 1));
    const struct {
        std::string file;
        bool personal;
    } cases[] = {
        {added.utf8_string(), true},
        {dir / "1-0-3000.ngrm", true},
        {dir / "0-1-7.ngrm", true},
        {NG_SAMPLE_ISSUE, false},
    };
    for (const auto& c : cases) {
        NGNumber issue(sink, GetOptions().UserDir());
        tcNumberInfo info;
        ASSERT_TRUE(issue.LoadFrom(wxString::FromUTF8(c.file), info, true)) << c.file;
        EXPECT_EQ(issue.personal, c.personal) << c.file;
    }
    EXPECT_TRUE(sink.shown.empty());
}

// A pack of more puzzles than an issue holds is refused before any of them
// is solved (these 256 are each the hard 40 × 40 one), and text files in
// UTF-16 with its mark or in windows-1251 read as they are; an XML file
// too large for the memory budget says so.
TEST(PuzzleImport, FilesAreJudgedBeforeTheWorkAndReadInTheirEncodings)
{
    TempDir dir, lib;
    std::string pack;
    for (int i = 0; i < 256; ++i) pack += (i ? "====\n" : "") + Puzzles::HardNon();
    TempDir::WriteFile(dir / "pack.non", pack);
    RecordingSink sink;
    EXPECT_TRUE(PuzzleImport::AddFiles({wxString::FromUTF8(dir / "pack.non")}, lib.wx(), sink).empty());
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_NE(sink.shown[0].text.find("больше 255"), std::string::npos);

    const wxString wide = wxString::FromUTF8(kHeartNon);
    std::string utf16 = "\xFF\xFE";
    for (wxUniChar c : wide) {
        const uint32_t v = c.GetValue();
        utf16 += char(v & 0xFF);
        utf16 += char(v >> 8);
    }
    TempDir::WriteFile(dir / "wide.non", utf16);
    TempDir::WriteFile(dir / "cyrillic.non", "title \"\xD1\xE5\xF0\xE4\xF6\xE5\"\n" + std::string(kHeartNon).substr(std::string(kHeartNon).find('\n') + 1));
    for (const char* file : {"wide.non", "cyrillic.non"}) {
        std::vector<NonPuzzle> puzzles;
        wxString why;
        ASSERT_TRUE(PuzzleImport::Read(wxString::FromUTF8(dir / file), puzzles, why)) << file << ": " << why.utf8_string();
        ASSERT_EQ(puzzles.size(), 1u);
        EXPECT_EQ(puzzles[0].title.utf8_string(), "Сердце") << file;
        EXPECT_EQ(puzzles[0].width, 5) << file;
    }

    std::string huge = "<puzzleset>";
    for (int i = 0; i < 3'000'000; ++i) huge += "<a/>";
    TempDir::WriteFile(dir / "huge.xml", huge + "</puzzleset>");
    std::vector<NonPuzzle> puzzles;
    wxString why;
    EXPECT_FALSE(PuzzleImport::Read(wxString::FromUTF8(dir / "huge.xml"), puzzles, why));
    EXPECT_NE(why.utf8_string().find("слишком велик"), std::string::npos) << why.utf8_string();
}

// A title whose bytes are no UTF-8 (windows-1251 text, and a sequence past
// the end of Unicode that the toolkit's decoder lets through but cannot
// write back) is read as windows-1251 in every format, and is written into
// the issue and read back the same.
TEST(PuzzleImport, TitlesThatAreNoUtf8AreReadAsWindowsText)
{
    const std::string bytes = "\xD1\xE5\xF0\xE4\xF6\xE5\xF4\x90\x80\x80"; // "Сердце" + F4 90 80 80
    const wxString want = wxString::FromUTF8("СердцефђЂЂ");
    std::string xml = Xml(true);
    xml.replace(xml.find("Флаг"), std::string("Флаг").size(), bytes);
    const std::string non = "title \"" + bytes + "\"\n" + std::string(kHeartNon).substr(std::string(kHeartNon).find('\n') + 1);
    TempDir dir;
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"p.non", non}, {"p.xml", xml}}) {
        SCOPED_TRACE(name);
        TempDir::WriteFile(dir / name, text);
        std::vector<NonPuzzle> puzzles;
        wxString why;
        ASSERT_TRUE(PuzzleImport::Read(wxString::FromUTF8(dir / name), puzzles, why)) << why.utf8_string();
        ASSERT_EQ(puzzles.size(), 1u);
        EXPECT_EQ(puzzles[0].title, want);
        TempDir lib;
        RecordingSink sink;
        const wxString added = PuzzleImport::AddFiles({wxString::FromUTF8(dir / name)}, lib.wx(), sink);
        ASSERT_FALSE(added.empty());
        const std::vector<wxString> titles = PersonalIssue::Titles(added);
        ASSERT_EQ(titles.size(), 1u);
        EXPECT_EQ(titles[0], want);
    }
}

// Colours the file tells apart stay apart on the board: the board shows no
// component below 32, so black and a near-black were one colour; a colour
// too close to one before it is moved until the two differ clearly, and
// colours far apart keep their place.
TEST(PuzzleImport, DistinctColoursStayDistinctOnTheBoard)
{
    const struct {
        std::vector<std::string> colours;
    } cases[] = {
        {{"#000000", "#101010"}},
        {{"#ff0000", "#f80000", "#0000ff"}},
        {{"#000000", "#080808", "#101010", "#181818"}},
    };
    for (const auto& c : cases) {
        std::string non = "width " + std::to_string(c.colours.size()) + "\nheight 1\n";
        std::string goal;
        for (size_t k = 0; k < c.colours.size(); ++k) {
            non += "color " + std::string(1, char('a' + k)) + " " + c.colours[k] + "\n";
            goal += char('1' + k);
        }
        non += "goal \"" + goal + "\"\n";
        std::vector<NonPuzzle> puzzles;
        wxString why;
        ASSERT_TRUE(PuzzleImport::Parse(non, puzzles, why)) << why.utf8_string();
        NGPage page = Puzzles::FromElement(puzzles[0].PageElement());
        for (size_t a = 1; a <= c.colours.size(); ++a)
            for (size_t b = a + 1; b <= c.colours.size(); ++b) {
                int apart = 0;
                for (int shift : {0, 8, 16})
                    apart = std::max(apart, std::abs(int(page.colours[a] >> shift & 255) - int(page.colours[b] >> shift & 255)));
                EXPECT_GE(apart, 24) << c.colours[a - 1] << " and " << c.colours[b - 1];
            }
    }
    // Colours far apart are shown as the Part's rule shows them.
    std::vector<NonPuzzle> puzzles;
    wxString why;
    ASSERT_TRUE(PuzzleImport::Parse("width 2\nheight 1\ncolor a #ff0000\ncolor b #0000ff\ngoal \"12\"\n", puzzles, why));
    NGPage page = Puzzles::FromElement(puzzles[0].PageElement());
    EXPECT_EQ(page.colours[1], 255u + 32 * 256 + 32 * 65536);
    EXPECT_EQ(page.colours[2], 32u + 32 * 256 + 255 * 65536);
}

// Files as webpbn and other programs write them: <clues> elements, the DTD
// line and the site's &copy;, spaces drawing the background; only the
// colours the clues use become paint colours.
TEST(PuzzleImport, WebpbnFilesAsTheyAreWritten)
{
    const std::string exported = R"(<?xml version="1.0"?>
<!DOCTYPE pbn SYSTEM "http://webpbn.com/pbn-0.3.dtd">
<puzzleset>
<source>webpbn.com</source>
<puzzle type="grid" defaultcolor="black">
<title>Стрелка</title>
<author>Тест</author>
<copyright>&copy; Copyright 2026</copyright>
<color name="white" char=".">fff</color>
<color name="black" char="X">000</color>
<clues type="columns">
<line><count>1</count></line>
<line><count>3</count></line>
<line><count>1</count></line>
</clues>
<clues type="rows">
<line><count>1</count></line>
<line><count>3</count></line>
<line><count>1</count></line>
</clues>
<solution type="goal">
<image>
|.X.|
|XXX|
|.X.|
</image>
</solution>
</puzzle>
</puzzleset>
)";
    // One colour on "paper": neither white nor black is painted with.
    const std::string paper = R"(<puzzleset><puzzle backgroundcolor="paper" defaultcolor="ink">
<color name="paper" char=" ">ffffee</color><color name="ink" char="#">202020</color>
<clues type="rows"><line><count>2</count></line><line><count>1</count></line></clues>
<clues type="columns"><line><count>1</count></line><line><count>2</count></line></clues>
<solution><image>
|##|
| #|
</image></solution></puzzle></puzzleset>)";
    struct Case {
        const char* what;
        std::string text;
        int width, height, colours;
        bool picture;
        const char* title;
    } cases[] = {
        {"a webpbn export", exported, 3, 3, 1, true, "Стрелка"},
        {"one colour on paper, spaces in the image", paper, 2, 2, 1, true, "Без названия"},
        {"number-loom, CC BY 4.0: two colours, no black", Read("xml/number-loom-little_hauler.xml"), 25, 15, 2, false,
         "Little hauler"},
        {"number-loom: black and a red", Read("xml/number-loom-listen_left_and_right.xml"), 20, 20, 2, false,
         "Listen left and right"},
        {"number-loom: black named in every count", Read("xml/number-loom-logo.xml"), 30, 15, 1, false, "A logo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<NonPuzzle> puzzles;
        wxString why;
        ASSERT_TRUE(XmlPuzzle::Parse(c.text, puzzles, why)) << why;
        ASSERT_EQ(puzzles.size(), 1u);
        EXPECT_EQ(puzzles[0].width, c.width);
        EXPECT_EQ(puzzles[0].height, c.height);
        EXPECT_EQ(puzzles[0].ColourCount(), c.colours);
        EXPECT_EQ(puzzles[0].HasPicture(), c.picture);
        EXPECT_EQ(puzzles[0].title.utf8_string(), c.title);
    }
    // A goal of the wrong shape is said, not taken for no goal.
    for (const char* image : {"|.X.|\n|XXX|\n|.X|", "|.X.|\n|XXX|", "|.X.|\n|XRX|\n|.X.|"}) {
        std::string broken = exported;
        const size_t from = broken.find("|.X.|"), to = broken.find("</image>");
        broken.replace(from, to - from, std::string(image) + "\n");
        std::vector<NonPuzzle> puzzles;
        wxString why;
        EXPECT_FALSE(XmlPuzzle::Parse(broken, puzzles, why)) << image;
        EXPECT_NE(why.utf8_string().find("рисунок-ответ повреждён"), std::string::npos) << why;
    }
}

// Olšák's .g and Wilk's .nin files as their programs' own examples have
// them, taken by their content whatever their names.
TEST(PuzzleImport, OlsakAndWilkFilesAsTheirProgramsWriteThem)
{
    struct Case {
        const char* file;
        int width, height, colours;
        const char* title;
        const char* refusal; // nullptr when read
    } cases[] = {
        {"g/olsak-spaceShuttle.g", 20, 35, 2, "Raketa", nullptr},
        {"g/olsak-bicycle.g", 20, 20, 1, "Bicykl", nullptr},
        {"g/olsak-acorn.g", 50, 35, 4, "Без названия", nullptr},
        {"g/olsak-alladin.g", 0, 0, 0, "", "треугольники"},
        {"nin/wilk-data000.nin", 10, 10, 1, "Без названия", nullptr},
        {"nin/wilk-data135.nin", 12, 20, 1, "Без названия", nullptr},
        {"nin/wilk-data150.nin", 25, 20, 1, "Без названия", nullptr},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Named as anything: the content decides.
        const std::string copy = dir / "puzzle.txt";
        TempDir::WriteFile(copy, Read(c.file));
        std::vector<NonPuzzle> puzzles;
        wxString why;
        const bool read = PuzzleImport::Read(wxString::FromUTF8(copy), puzzles, why);
        if (c.refusal) {
            EXPECT_FALSE(read);
            EXPECT_NE(why.utf8_string().find(c.refusal), std::string::npos) << why;
            continue;
        }
        ASSERT_TRUE(read) << why;
        ASSERT_EQ(puzzles.size(), 1u);
        EXPECT_EQ(puzzles[0].width, c.width);
        EXPECT_EQ(puzzles[0].height, c.height);
        EXPECT_EQ(puzzles[0].ColourCount(), c.colours);
        EXPECT_EQ(puzzles[0].title.utf8_string(), c.title);
        // Each is one picture, found by the solver.
        NonPuzzle p = puzzles[0];
        const std::atomic<bool> never{false};
        EXPECT_EQ(PuzzleImport::Settle(p, never).outcome, NonogramSolver::Outcome::Unique);
        EXPECT_TRUE(p.HasPicture());
    }
    // Small files of the formats' own shapes, and their faults.
    struct Text {
        const char* what;
        const char* text;
        int width, height, colours;
        const char* refusal;
    } texts[] = {
        {".nin, an empty row as 0", "2 2\n2\n0\n1\n1\n", 2, 2, 1, nullptr},
        {".nin, a row short", "2 2\n2\n1\n1\n", 0, 0, 0, "нужно 4"},
        {".g, colours by letter and a default", "Flag\n#d\n 1:* black\n r:r #ff0000\n:\n2\n2r\n:\n1 1r\n1 1r\n", 2, 2,
         2, nullptr},
        {".g, an undeclared letter", "#d\n 1:* black\n: rows\n1q\n: columns\n1q\n", 0, 0, 0, "не объявлен: q"},
        {".g, an unknown colour name", "#d\n q:q fuchsiaish\n: rows\n1q\n: columns\n1q\n", 0, 0, 0,
         "неизвестный цвет: fuchsiaish"},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.what);
        std::vector<NonPuzzle> puzzles;
        wxString why;
        const bool read = PuzzleImport::Parse(t.text, puzzles, why);
        if (t.refusal) {
            EXPECT_FALSE(read);
            EXPECT_NE(why.utf8_string().find(t.refusal), std::string::npos) << why;
            continue;
        }
        ASSERT_TRUE(read) << why;
        EXPECT_EQ(puzzles[0].width, t.width);
        EXPECT_EQ(puzzles[0].height, t.height);
        EXPECT_EQ(puzzles[0].ColourCount(), t.colours);
    }
}

// A paint colour as white as the paper (Olšák's files may name "white" as
// one) is shown apart from the empty cells, so it can be seen on the board
// and a .non file written of it does not read it back as the background.
TEST(PuzzleImport, APaintColourWhiteAsThePaperStaysVisible)
{
    const std::string g = "#d\n 1:* black\n r:r  white\n:\n2\n2r\n:\n1 1r\n1 1r\n";
    std::vector<NonPuzzle> puzzles;
    wxString why;
    ASSERT_TRUE(PuzzleImport::Parse(g, puzzles, why)) << why.utf8_string();
    ASSERT_EQ(puzzles[0].ColourCount(), 2);
    const uint32_t white = puzzles[0].ShownColour(2);
    int apart = 0;
    for (int shift : {0, 8, 16}) apart = std::max(apart, 255 - int(white >> shift & 255));
    EXPECT_GE(apart, 24) << std::hex << white;
    puzzles[0].SetPicture({1, 1, 2, 2});
    NonPuzzle back;
    ASSERT_TRUE(NonPuzzle::Parse(puzzles[0].NonText(), back, why)) << why.utf8_string();
    EXPECT_EQ(back.ColourCount(), 2);
    EXPECT_EQ(back.Picture(), puzzles[0].Picture());
}
