// The issue tool as a user runs it, and what it makes of open puzzle files.
#include <cstdlib>
#include <sstream>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <random>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <filesystem>

#include "common/TestPictures.h"
#include "common/Puzzles.h"
#include "library/PuzzleImport.h"
#include "model/PuzzleClues.h"
#include "settings/NGOptions.h"
#include "model/PlayKit.h"
#include "common/RecordingSink.h"
#include "common/TempDir.h"
#include "model/NGNumber.h"
#include "model/NonPuzzle.h"
#include "model/SolutionCheck.h"
#include "model/NGPage.h"
#include "common/PageXml.h"
#include "solver/NonogramSolver.h"
#include "solver/LineLogic.h"
#include "solver/LineDeduction.h"

namespace fs = std::filesystem;

namespace {

int Ngrm(const std::string& arguments)
{
    const int status = std::system((std::string(NG_NGRM) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Puzzle(const char* name)
{
    return std::string(NG_PUZZLES_DIR) + "/" + name;
}

// An issue 1-1-`n3` packed by the tool from page elements, in `dir`.
bool PackedIssue(const TempDir& dir, int n3, const std::string& pages)
{
    const std::string body = dir / ("body-" + std::to_string(n3) + ".xml");
    TempDir::WriteFile(body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<issue>\n" + pages + "</issue>\n");
    return Ngrm("pack --n1 1 --n2 1 --n3 " + std::to_string(n3) + " --name T --date 01.01.26 '" + body + "' '" +
                (dir / ("1-1-" + std::to_string(n3) + ".ngrm")) + "'") == 0;
}

} // namespace

TEST(IssueTool, HiddenLettersAsTheNewspaperHidesThem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ДоМьК", "ДЂМЂК"},      {"Танцор", "ТЂнЂоЂ"}, {"Кот", "КЂт"},   {"Я", "Ђ"},
        {"Big cat", "Big cat"}, {"", ""},              {"42", "42"},     {"Ёж-2", "ЁЂ-2"},
        {"Cat и пёс", "Cat и ЂёЂ"}, // only the letters the keyword dialog can type
    };
    for (auto [name, hidden] : cases)
        EXPECT_EQ(NonPuzzle::HiddenLetters(wxString::FromUTF8(name)).utf8_string(), hidden) << name;
}

// Output by the library's rule: a folder gets N1-N2-N3.ngrm, a name the
// library would not take is refused; the crosswords made play like the
// newspaper's: hidden letters, nothing counted solved before it is.
TEST(IssueTool, FromNonNamesItsOutputAndHidesLetters)
{
    TempDir dir;
    const std::string puzzles = Puzzle("gnonograms-gnome.non") + " " + Puzzle("gnonograms-spade.non");
    EXPECT_EQ(Ngrm("from-non --n1 3 --n2 1 --n3 3000 --name Свои '" + dir.str() + "' " + puzzles), 0);
    EXPECT_TRUE(fs::exists(dir / "3-1-3000.ngrm"));
    EXPECT_EQ(Ngrm("from-non --n1 3 --n3 3001 '" + (dir / "dancer.ngrm") + "' " + puzzles), 2);
    EXPECT_FALSE(fs::exists(dir / "dancer.ngrm"));
    EXPECT_EQ(Ngrm("from-non --n1 3 --n3 3002 '" + (dir / "3-1-3002.txt") + "' " + puzzles), 2);
    EXPECT_EQ(Ngrm("from-non --n1 3 --n3 3003 '" + (dir / "my-3-3003.ngrm") + "' " + puzzles), 0);

    RecordingSink sink;
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info;
    ASSERT_TRUE(issue.LoadFrom(wxString::FromUTF8(dir / "3-1-3000.ngrm"), info, true));
    ASSERT_EQ(issue.pages.size(), 2u);
    EXPECT_EQ(issue.pages[0].name.utf8_string(), "Gnome"); // no Russian letter to hide
    int solved = -1, total = 0;
    for (NGPage& page : issue.pages) page.PrepareForPlay();
    SolutionCheck::SolvedCount(issue, solved, total);
    EXPECT_EQ(solved, 0); // nothing is solved before it is played
    EXPECT_EQ(total, 2);
}

// One rule for "solved": the crossword selection and the issue list agree
// on every kind of crossword.
TEST(IssueTool, SolvedMeansTheKeywordOrTheBoard)
{
    TempDir dir;
    ASSERT_EQ(Ngrm("from-non --n1 3 --n3 3000 '" + dir.str() + "' " + Puzzle("gnonograms-gnome.non")), 0);
    RecordingSink sink;
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info;
    ASSERT_TRUE(issue.LoadFrom(wxString::FromUTF8(dir / "3-1-3000.ngrm"), info, true));
    NGPage& page = issue.pages[0];
    page.PrepareForPlay();
    // A Russian name hides its letters.
    page.name = page.title = NonPuzzle::HiddenLetters(wxString::FromUTF8("Гном"));
    EXPECT_FALSE(SolutionCheck::PageSolved(page));
    page.title = wxString::FromUTF8("Гном"); // the keyword accepted
    EXPECT_TRUE(SolutionCheck::PageSolved(page));

    // A name with nothing hidden (as older tools made them): solved with its board.
    page.name = page.title = "Gnome";
    EXPECT_FALSE(SolutionCheck::PageSolved(page));
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) page.board.grid.At(x, y) = page.solution.At(x, y) ? page.solution.At(x, y) : -1;
    EXPECT_TRUE(SolutionCheck::PageSolved(page));
}

namespace {

// `memoryKb` > 0 runs the tool with that much address space at most.
int NgrmOutput(const std::string& arguments, std::string& out, long memoryKb = 0)
{
    out.clear();
    const std::string limit = memoryKb > 0 ? "ulimit -v " + std::to_string(memoryKb) + "; " : "";
    FILE* pipe = popen((limit + NG_NGRM + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// The publisher's check: a line per puzzle with uniqueness and difficulty,
// exit 0 only when all are unique; from-non solves clue-only puzzles and
// leaves out those it cannot settle.
TEST(IssueTool, CheckTellsUniquenessAndFromNonSolvesClues)
{
    TempDir dir;
    TempDir::WriteFile(dir / "heart.non", "title \"Heart\"\nwidth 5\nheight 5\nrows\n1,1\n5\n5\n3\n1\n"
                                          "columns\n2\n4\n4\n4\n2\n");
    TempDir::WriteFile(dir / "two.non", "title \"Two\"\nwidth 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n");
    TempDir::WriteFile(dir / "none.xml", "<puzzleset><puzzle><clue type=\"rows\"><line><count>1</count></line></clue>"
                                         "<clue type=\"columns\"><line/></clue></puzzle></puzzleset>");
    std::string out;
    EXPECT_EQ(NgrmOutput("check '" + (dir / "heart.non") + "'", out), 0);
    EXPECT_NE(out.find("heart.non: 1. 5x5, цветов 1, \"Heart\": единственное решение, логика строк"), std::string::npos)
        << out;
    EXPECT_EQ(NgrmOutput("check '" + (dir / "heart.non") + "' '" + (dir / "two.non") + "' '" + (dir / "none.xml") + "' " +
                             Puzzle("qnonograms-100.non"),
                         out),
              1);
    EXPECT_NE(out.find("\"Two\": несколько решений, перебор (узлов: "), std::string::npos) << out;
    EXPECT_NE(out.find("none.xml: 1. 1x1, цветов 1, \"Без названия\": нет решения"), std::string::npos) << out;
    EXPECT_NE(out.find("с единственным решением: 2 из 4"), std::string::npos) << out;

    EXPECT_EQ(NgrmOutput("from-non --n1 3 --n3 3010 '" + dir.str() + "' '" + (dir / "heart.non") + "' '" +
                             (dir / "two.non") + "'",
                         out),
              0);
    EXPECT_NE(out.find("«Two» пропущен: несколько решений"), std::string::npos) << out;
    RecordingSink sink;
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info;
    ASSERT_TRUE(issue.LoadFrom(wxString::FromUTF8(dir / "3-1-3010.ngrm"), info, true));
    ASSERT_EQ(issue.pages.size(), 1u);
    EXPECT_EQ(issue.pages[0].solution.At(0, 0), 0);
    EXPECT_EQ(issue.pages[0].solution.At(1, 0), 1);
    // The issue it made passes the check.
    EXPECT_EQ(NgrmOutput("check '" + (dir / "3-1-3010.ngrm") + "'", out), 0) << out;
    // A puzzle too hard for the time given is said so, and fails the check.
    TempDir::WriteFile(dir / "hard.non", Puzzles::HardNon());
    EXPECT_EQ(NgrmOutput("check --seconds 0.2 '" + (dir / "hard.non") + "'", out), 1);
    EXPECT_NE(out.find("\"Hard\": не решён в отведённое время"), std::string::npos) << out;
    EXPECT_EQ(NgrmOutput("check --memory 16 '" + (dir / "hard.non") + "'", out), 1);
    EXPECT_NE(out.find("\"Hard\": не решён: не хватило памяти (16 МБ)"), std::string::npos) << out;
}

// The check takes the clues as the reader sees them: hidden numbers and
// mixed lines may allow other pictures than the page's own.
TEST(IssueTool, CheckTakesTheCluesTheReaderSees)
{
    struct Case {
        const char* what;
        const char* size;
        const char* cells;
        const char* lines;
        int exit;
        const char* says;
    } cases[] = {
        // The first row's and the first column's numbers hidden: three pictures.
        {"hidden", "sizex=\"2\" sizey=\"2\"", "1110",
         "<line number=\"0\" dest=\"1\" aster=\"00\"/><line number=\"0\" dest=\"0\" aster=\"00\"/>", 1,
         "2x2, цветов 1, \"ДОМ\": несколько решений"},
        {"all shown", "sizex=\"2\" sizey=\"2\"", "1110", "", 0, "единственное решение, логика строк"},
        // X.XX over XX.X: with both rows mixed, the rows may swap their orders.
        {"mixed", "sizex=\"4\" sizey=\"2\"", "10111101",
         "<line number=\"0\" dest=\"1\" mixed=\"1\"/><line number=\"1\" dest=\"1\" mixed=\"1\"/>", 1,
         "4x2, цветов 1, \"ДОМ\": несколько решений"},
        {"one row mixed", "sizex=\"4\" sizey=\"2\"", "10111101", "<line number=\"0\" dest=\"1\" mixed=\"1\"/>",
         0, "единственное решение"},
    };
    TempDir dir;
    int number = 7001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string issue = dir / ("1-1-" + std::to_string(number) + ".ngrm");
        TempDir::WriteFile(dir / "body.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<issue>\n<page ") +
                                                 c.size + " name=\"ДОМ\" author=\"Тест\" difficult=\"1\">" + c.cells +
                                                 c.lines + "</page>\n</issue>\n");
        ASSERT_EQ(Ngrm("pack --n1 1 --n2 1 --n3 " + std::to_string(number++) + " --name T --date 01.01.26 '" +
                       (dir / "body.xml") + "' '" + issue + "'"),
                  0);
        std::string out;
        EXPECT_EQ(NgrmOutput("check '" + issue + "'", out), c.exit) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
}

// The tutor's path for publishers: a step per line, a count per kind, exit
// 0 only when the steps reach the solution; every format the program reads.
TEST(IssueTool, ExplainPrintsTheStepsAPersonTakes)
{
    TempDir dir;
    TempDir::WriteFile(dir / "heart.non", "title \"Heart\"\nwidth 5\nheight 5\nrows\n1,1\n5\n5\n3\n1\n"
                                          "columns\n2\n4\n4\n4\n2\n");
    TempDir::WriteFile(dir / "two.non", "title \"Two\"\nwidth 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n");
    std::string out;
    EXPECT_EQ(NgrmOutput("explain '" + (dir / "heart.non") + "'", out), 0) << out;
    EXPECT_NE(out.find("heart.non: 1. 5x5, \"Heart\"\n1. "), std::string::npos) << out;
    EXPECT_NE(out.find("\nрешён за "), std::string::npos) << out;
    EXPECT_NE(out.find("  перекрытие блока: "), std::string::npos) << out;

    EXPECT_EQ(NgrmOutput("explain '" + std::string(NG_SURVEY_DIR) + "/webpbn-00436.non'", out), 0) << out;
    EXPECT_NE(out.find(": если "), std::string::npos) << out; // after the cell a sentence goes on in lower case
    EXPECT_EQ(out.find(": Если "), std::string::npos) << out;
    EXPECT_NE(out.find("  пробы понадобились в клетках (строка, столбец): ("), std::string::npos) << out;

    EXPECT_EQ(NgrmOutput("explain '" + (dir / "two.non") + "'", out), 1) << out;
    EXPECT_NE(out.find("открыто 4 клетки"), std::string::npos) << out;
    EXPECT_EQ(NgrmOutput("explain '" + (dir / "heart.non") + "' 3", out), 1) << out;
    EXPECT_NE(out.find("в файле нет кроссворда 3"), std::string::npos) << out;

    // An issue of the newspaper's kind, its second crossword.
    ASSERT_TRUE(PackedIssue(dir, 7100,
                            "<page sizex=\"3\" sizey=\"1\" name=\"А\" author=\"Т\" difficult=\"1\">110</page>\n"
                            "<page sizex=\"4\" sizey=\"2\" name=\"Б\" author=\"Т\" difficult=\"1\">11011001</page>\n"));
    EXPECT_EQ(NgrmOutput("explain '" + (dir / "1-1-7100.ngrm") + "' 2", out), 0) << out;
    EXPECT_NE(out.find("1-1-7100.ngrm: 2. 4x2, \"Б\""), std::string::npos) << out;

    // A name with hidden letters is printed as check prints it; clues that
    // cannot fit blame the clues, not an empty board.
    ASSERT_TRUE(PackedIssue(dir, 7101, "<page sizex=\"3\" sizey=\"1\" name=\"КЂТ\" difficult=\"1\">110</page>\n"));
    EXPECT_EQ(NgrmOutput("explain '" + (dir / "1-1-7101.ngrm") + "'", out), 0) << out;
    EXPECT_NE(out.find("1-1-7101.ngrm: 1. 3x1, \"К_Т\""), std::string::npos) << out;
    TempDir::WriteFile(dir / "over.non", "width 3\nheight 2\nrows\n2,2\n1\ncolumns\n1\n1\n1\n");
    EXPECT_NE(NgrmOutput("explain '" + (dir / "over.non") + "'", out), 0) << out;
    EXPECT_NE(out.find("В строке 1 числа не помещаются даже на пустом поле: в условии кроссворда ошибка"),
              std::string::npos)
        << out;
}

// Proof a reader can check: --show prints the solution, or two different
// ones, and each fits every clue; an issue's body is checked like an issue;
// a verdict of no solution names what fails.
TEST(IssueTool, CheckShowsSolutionsAndSaysWhyThereIsNone)
{
    TempDir dir;
    TempDir::WriteFile(dir / "two.non", "title \"Two\"\nwidth 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n");
    TempDir::WriteFile(dir / "long.non", "width 3\nheight 2\nrows\n2,1\n0\ncolumns\n1\n1\n1\n");
    TempDir::WriteFile(dir / "sums.non", "width 2\nheight 2\nrows\n2\n1\ncolumns\n1\n1\n");
    // The pictures printed after the verdict lines, as rows of characters.
    auto pictures = [](const std::string& out) {
        std::vector<std::vector<std::string>> found;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("  решение", 0) == 0)
                found.emplace_back();
            else if (line.rfind("  ", 0) == 0 && !found.empty())
                found.back().push_back(line.substr(2));
        }
        return found;
    };
    // A picture's clues against the puzzle's.
    auto fits = [](const std::vector<std::string>& rows, const PuzzleClues& clues) {
        std::vector<uint8_t> cells;
        for (const std::string& row : rows)
            for (char c : row) cells.push_back(c == '0' ? 0 : c == '1' ? 1 : uint8_t(c - 'a' + 1));
        if (rows.empty() || cells.size() != rows.size() * rows[0].size()) return false;
        const PuzzleClues back = PuzzleClues::FromPicture(cells, int(rows[0].size()), int(rows.size()));
        return back.rows == clues.rows && back.columns == clues.columns;
    };
    struct Case {
        std::string file;
        size_t solutions; // 1 unique, 2 several
    };
    const Case cases[] = {{Puzzle("gnonograms-spade.non"), 1}, {dir / "two.non", 2}};
    std::string out;
    for (const Case& c : cases) {
        NgrmOutput("check --show '" + c.file + "'", out);
        const auto found = pictures(out);
        ASSERT_EQ(found.size(), c.solutions) << out;
        std::vector<NonPuzzle> read;
        wxString why;
        ASSERT_TRUE(PuzzleImport::Read(wxString::FromUTF8(c.file), read, why)) << why;
        for (const auto& picture : found) EXPECT_TRUE(fits(picture, read[0].Clues())) << out;
        if (c.solutions == 2) {
            EXPECT_NE(found[0], found[1]) << out;
        }
    }

    // The body pack takes: its crosswords, colours with their letters.
    EXPECT_EQ(NgrmOutput("check --show '" + std::string(NG_SOURCE_DIR) + "/tests/data/old-format.xml'", out), 1) << out;
    const size_t second = out.find("old-format.xml: 2. 5x5, цветов 2, \"КУБ\": единственное решение");
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_NE(out.find("  aaaaa\n  abbba\n", second), std::string::npos) << out;
    EXPECT_NE(out.find("old-format.xml: 1. 10x5"), std::string::npos) << out;

    EXPECT_EQ(NgrmOutput("check '" + (dir / "long.non") + "' '" + (dir / "sums.non") + "'", out), 1) << out;
    EXPECT_NE(out.find("нет решения: в строке 1 числа не помещаются"), std::string::npos) << out;
    EXPECT_NE(out.find("нет решения: числа строк и столбцов дают разное число закрашенных клеток"), std::string::npos)
        << out;
    EXPECT_EQ(NgrmOutput("check --show --show '" + (dir / "two.non") + "'", out), 2) << out;
}

// A long explanation prints each step as it is found: stopped by a kill
// in the middle, the file holds whole steps up to that point.
TEST(IssueTool, AKilledExplanationKeepsTheStepsFoundSoFar)
{
    TempDir dir;
    std::mt19937 rng(5);
    std::vector<std::string> rows(150);
    for (std::string& row : rows)
        for (int x = 0; x < 150; ++x) row += rng() % 10 < 7 ? '1' : '0';
    TempDir::WriteFile(dir / "big.non", Puzzles::Drawn(wxString::FromUTF8("Большой"), rows).NonText());
    const std::string out = dir / "steps.txt";
    const std::string command = "exec " + std::string(NG_NGRM) + " explain '" + (dir / "big.non") + "' > '" + out + "'";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Killed once a few steps are in the file (or the run ends first).
    auto lines = [&] {
        const std::string text = TempDir::ReadFile(out);
        return std::count(text.begin(), text.end(), '\n');
    };
    for (int i = 0; i < 3000 && lines() < 20; ++i) usleep(1000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string text = TempDir::ReadFile(out);
    ASSERT_GE(std::count(text.begin(), text.end(), '\n'), 20) << text;
    EXPECT_NE(text.find("big.non: 1. 150x150, \"Большой\"\n1. "), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n') << "a step cut in the middle";
}

// The picture step for publishers: a grid from a picture, written as .non
// and checked as check checks; clear refusals for what it cannot use.
TEST(IssueTool, FromImageMakesACrosswordOfAPicture)
{
    TempDir dir;
    // 60 × 40: white paper, a black rectangle over the cells 1..3 × 1..2 of a 6 × 4 grid.
    std::vector<uint8_t> rgba(60 * 40 * 4, 255);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 40; ++x)
            for (int k = 0; k < 3; ++k) rgba[size_t(y * 60 + x) * 4 + k] = 0;
    ASSERT_TRUE(TestPictures::WriteFile(dir / "box.png", TestPictures::Png(60, 40, rgba)));
    std::string out;
    EXPECT_EQ(NgrmOutput("from-image --size 6x4 '" + (dir / "box.png") + "' '" + (dir / "box.non") + "'", out), 0)
        << out;
    EXPECT_NE(out.find("box.non: 1. 6x4, цветов 1, \"box\": единственное решение, логика строк"), std::string::npos)
        << out;
    NonPuzzle puzzle;
    wxString why;
    ASSERT_TRUE(NonPuzzle::Parse(TempDir::ReadFile(dir / "box.non"), puzzle, why)) << why;
    EXPECT_EQ(puzzle.Picture(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0,
                                                      0, 0}));

    TempDir::WriteFile(dir / "notes.png", "это текст, а не рисунок");
    TempDir::WriteFile(dir / "huge.png", "\x89PNG\r\n\x1a\n");
    std::filesystem::resize_file(std::filesystem::path(dir / "huge.png"), size_t(33) << 20); // sparse
    const std::string hostile = std::string(NG_SOURCE_DIR) + "/tests/data/pictures/";
    const struct {
        std::string arguments;
        const char* says;
    } refusals[] = {
        {"from-image --size 6x4 '" + (dir / "notes.png") + "' '" + (dir / "x.non") + "'",
         "notes.png: это не рисунок PNG, JPEG или GIF"},
        {"from-image --size 6x4 '" + (dir / "missing.png") + "' '" + (dir / "x.non") + "'",
         "missing.png: файл не найден"},
        {"from-image --size 6x4 '" + (dir / "huge.png") + "' '" + (dir / "x.non") + "'",
         "huge.png: файл больше 32 МБ"},
        {"from-image --size 6x4 '" + hostile + "pgm16.png' '" + (dir / "x.non") + "'",
         "pgm16.png: это не рисунок PNG, JPEG или GIF"},
        {"from-image --size 6x4 '" + hostile + "many-scans.jpg' '" + (dir / "x.non") + "'",
         "many-scans.jpg: в рисунке JPEG больше 200 проходов"},
        {"from-image --size 6x4 '" + hostile + "cut.jpg' '" + (dir / "x.non") + "'",
         "cut.jpg: файл рисунка JPEG обрезан"},
        {"from-image --size 6x4 '" + hostile + "layers.psd' '" + (dir / "x.non") + "'",
         "layers.psd: это не рисунок PNG, JPEG или GIF"},
        {"from-image --size 6 '" + (dir / "box.png") + "' '" + (dir / "x.non") + "'",
         "размер сетки задаётся как --size ШИРИНАxВЫСОТА"},
        {"from-image --size 300x4 '" + (dir / "box.png") + "' '" + (dir / "x.non") + "'",
         "box.png: размеры сетки должны быть от 1 до 255"},
        {"from-image --size 6x4 --colours 16 '" + (dir / "box.png") + "' '" + (dir / "x.non") + "'",
         "box.png: цветов может быть от 1 до 15"},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(NgrmOutput(r.arguments, out), 1) << r.arguments;
        EXPECT_NE(out.find(r.says), std::string::npos) << out;
    }
#ifndef NG_SANITIZED
    // Within the memory budget: a text chunk claiming 2 GB is skipped, not
    // allocated (a failed allocation would read as a damaged picture).
    EXPECT_EQ(NgrmOutput("from-image --size 6x4 '" + hostile + "big-text.png' '" + (dir / "x.non") + "'", out, 300000),
              1);
    EXPECT_NE(out.find("big-text.png: файл рисунка PNG обрезан"), std::string::npos) << out;
#endif
    EXPECT_FALSE(std::filesystem::exists(dir / "x.non"));
}

// An option the command does not know is refused with exit 2 (not taken
// silently); a file that is neither an issue nor a puzzle is named, and the
// tool never speaks of deleting it.
TEST(IssueTool, UnknownOptionsAndFilesThatAreNotPuzzlesAreSaid)
{
    TempDir dir;
    TempDir::WriteFile(dir / "notes.ngrm", "это не кроссворд");
    TempDir::WriteFile(dir / "notes.txt", "это не кроссворд");
    const struct {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {"from-image --colors 2 --size 5x5 a.png b.non", 2, "неизвестный параметр --colors"},
        {"check --second 3 '" + Puzzle("gnonograms-42.non") + "'", 2, "неизвестный параметр --second"},
        {"info --n1 3 x.ngrm", 2, "неизвестный параметр --n1"},
        // Numbers are read whole or refused, never in part; an option is given once, with its value.
        {"from-non --n1 -5 '" + dir.str() + "' '" + Puzzle("gnonograms-42.non") + "'", 2, "неверное число в --n1: «-5»"},
        {"from-non --n3 12abc '" + dir.str() + "' '" + Puzzle("gnonograms-42.non") + "'", 2, "«12abc»"},
        {"check --seconds nan '" + Puzzle("gnonograms-42.non") + "'", 2, "неверное число в --seconds: «nan»"},
        {"check --seconds 1 --seconds 2 '" + Puzzle("gnonograms-42.non") + "'", 2, "параметр --seconds указан дважды"},
        {"explain '" + Puzzle("gnonograms-42.non") + "' 3x", 2, "неверное число в номере кроссворда: «3x»"},
        {"check '" + Puzzle("gnonograms-42.non") + "' --memory", 2, "ngrm check"},
        {"check '" + (dir / "notes.ngrm") + "'", 1, "notes.ngrm: это не номер газеты и не файл кроссвордов"},
        {"check '" + (dir / "notes.txt") + "'", 1, "notes.txt: это не номер газеты и не файл кроссвордов"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(NgrmOutput(c.arguments, out), c.status) << c.arguments;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_EQ(out.find("удал"), std::string::npos) << out;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "notes.ngrm"));
}

// A crossword with a mixed row of eight different numbers (40,320 orders):
// the check finds it solved by line logic, and on the empty board the hint
// engine closes in that row exactly the cells the solver's kernel empties.
// Another crossword needs tried cells and fails `--need lines`.
TEST(IssueTool, CheckByLinesDecidesAMixedRowOfEightNumbers)
{
    TempDir dir;
    std::mt19937 rng(5);
    const std::vector<int> lengths = {3, 8, 1, 6, 2, 7, 4, 5};
    const int w = 43, h = 4;
    std::string page, text;
    for (int tries = 0; tries < 500 && page.empty(); ++tries) {
        std::vector<int> order = lengths;
        std::shuffle(order.begin(), order.end(), rng);
        text.clear();
        for (int l : order) text += std::string(size_t(l), '1') + "0";
        text.pop_back();
        for (int i = w; i < w * h; ++i) text += rng() % 2 ? '1' : '0';
        const std::string candidate =
            PageXml("sizex=\"43\" sizey=\"4\" name=\"Mix\"", text, "<line number=\"0\" dest=\"1\" mixed=\"1\"/>");
        const NGPage shown = Puzzles::FromElement(candidate);
        NonogramSolver solver;
        const NonogramSolver::Result r = solver.Solve(shown.ShownClues());
        if (r.outcome == NonogramSolver::Outcome::Unique && r.method == NonogramSolver::Method::LineLogic)
            page = candidate;
    }
    ASSERT_FALSE(page.empty()) << "no crossword of that kind among the tries";
    ASSERT_TRUE(PackedIssue(dir, 3001, page));
    std::string out;
    EXPECT_EQ(NgrmOutput("check --need lines '" + (dir / "1-1-3001.ngrm") + "'", out), 0) << out;
    EXPECT_NE(out.find("\"Mix\": единственное решение, логика строк"), std::string::npos) << out;
    EXPECT_NE(out.find("решаются логикой строк: 1 из 1"), std::string::npos) << out;

    // The row's filled cells painted, the others open: the kernel empties
    // the open ones, and the hint engine crosses out all eight numbers and
    // closes the same cells.
    const NGPage shown = Puzzles::FromElement(page);
    const PuzzleClues clues = shown.ShownClues();
    ASSERT_EQ(clues.rows[0].size(), 8u);
    std::vector<uint16_t> masks;
    std::vector<int8_t> cells;
    for (int i = 0; i < w; ++i) {
        masks.push_back(text[size_t(i)] == '1' ? 2 : 3);
        cells.push_back(text[size_t(i)] == '1' ? 1 : 0);
    }
    LineDeduction kernel;
    ASSERT_TRUE(kernel.Narrow(clues.rows[0], masks.data(), w, true));
    std::vector<int> empty;
    for (int i = 0; i < w; ++i)
        if (masks[i] == 1) empty.push_back(i);
    std::vector<LineLogic::Block> blocks;
    for (const PuzzleClues::Block& b : clues.rows[0]) blocks.push_back({b.length, b.colour, b.hidden});
    LineLogic hints;
    const LineLogic::Result& result = hints.Examine(cells, blocks, true, false, 3);
    EXPECT_FALSE(result.contradiction);
    EXPECT_EQ(result.crossed, std::vector<uint8_t>(8, 1));
    EXPECT_EQ(result.close, empty);
    EXPECT_EQ(empty.size(), 7u);

    // The heart solves by lines; the knotty survey puzzle needs tried cells.
    TempDir::WriteFile(dir / "heart.non", "title \"Heart\"\nwidth 5\nheight 5\nrows\n1,1\n5\n5\n3\n1\n"
                                          "columns\n2\n4\n4\n4\n2\n");
    EXPECT_EQ(NgrmOutput("check --need lines '" + (dir / "heart.non") + "'", out), 0) << out;
    EXPECT_EQ(NgrmOutput("check --need lines " + std::string(NG_SURVEY_DIR) + "/webpbn-00436.non", out), 1) << out;
    EXPECT_NE(out.find("решаются логикой строк: 0 из 1"), std::string::npos) << out;
    EXPECT_EQ(NgrmOutput("check --need always '" + (dir / "heart.non") + "'", out), 2) << out;
}

// What generate makes, check calls unique (by line logic alone below level
// 3) and explain solves with the rules of its level: tried cells only at
// level 3, whole lines not at level 1.
TEST(IssueTool, GeneratedCrosswordsAreUniqueAndExplainedAtTheirLevel)
{
    TempDir dir;
    for (const char* level : {"1", "2", "3"}) {
        SCOPED_TRACE(level);
        const std::string file = dir / (std::string("g") + level + ".non");
        std::string out;
        ASSERT_EQ(NgrmOutput(std::string("generate --size 12x10 --level ") + level + " --seed 4 '" + file + "'", out), 0) << out;
        EXPECT_NE(out.find("12x10, сложность " + std::string(level)), std::string::npos) << out;
        const std::string need = level[0] == '3' ? "unique" : "lines";
        EXPECT_EQ(NgrmOutput("check --need " + need + " '" + file + "'", out), 0) << out;
        EXPECT_EQ(NgrmOutput("explain '" + file + "'", out), 0) << out;
        EXPECT_EQ(out.find("проба клетки") != std::string::npos, level[0] == '3') << out;
        EXPECT_EQ(out.find("вся линия") != std::string::npos || out.find("проба клетки") != std::string::npos,
                  level[0] != '1')
            << out;
    }
    std::string out;
    EXPECT_EQ(NgrmOutput("generate --size 4x10 '" + (dir / "x.non") + "'", out), 1);
    EXPECT_NE(out.find("ширина и высота — от 5 до 100 клеток"), std::string::npos) << out;
}
