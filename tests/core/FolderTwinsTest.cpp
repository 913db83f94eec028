#include <filesystem>
#include <gtest/gtest.h>

#include "common/IssueFiles.h"
#include "common/RecordingSink.h"
#include "common/TempDir.h"
#include "base/FolderNames.h"
#include "library/FolderTwins.h"
#include "library/IssueLibrary.h"
#include "model/SolvedStatus.h"

namespace fs = std::filesystem;

namespace {

// What a first start writes, then the reader's Windows files copied in with
// the dates they had (older) or as fresh copies (newer).
void WriteAged(const std::string& path, const std::string& bytes, int hoursAgo)
{
    TempDir::WriteFile(path, bytes);
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
}

const std::string kProgramIni = "LastNumber = 2777\r\nLogin = \r\nPass = \r\nTipLevel = 2\r\n";
const std::string kReaderIni = "Fio = \xcf\xb8\xf2\xf0\r\nLogin = reader\r\nTipLevel = 1\r\n"; // "Пётр" in windows-1251
const std::string kChangedIni = "Login = linux\r\nTipLevel = 3\r\n";

} // namespace

// Both spellings of each of the program's files: the reader's settings are
// taken even when the copy kept its old date, a settings file with the
// reader's entries written later wins, the loser is kept as a backup, the
// lists are merged, and a second start finds nothing to say.
TEST(FolderTwins, NothingOfTheReadersIsDroppedWhenBothSpellingsExist)
{
    struct Case {
        const char* what;
        std::string lower, upper;
        int lowerAge, upperAge;
        const char* taken;
    };
    const Case cases[] = {
        {"first start, then old files copied with their dates", kProgramIni, kReaderIni, 1, 500, "NG.INI"},
        {"first start, then fresh copies", kProgramIni, kReaderIni, 2, 1, "NG.INI"},
        {"both the reader's, Linux one changed last", kChangedIni, kReaderIni, 1, 500, "ng.ini"},
        {"both the reader's, Windows one written last", kChangedIni, kReaderIni, 500, 1, "NG.INI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteAged(dir / "ng.ini", c.lower, c.lowerAge);
        WriteAged(dir / "NG.INI", c.upper, c.upperAge);
        WriteAged(dir / "solution.sav", "2801 решено: 3 из 11\r\n2900 решено: 1 из 5\r\n", c.lowerAge);
        WriteAged(dir / "Solution.sav", "2801 \xf0\xe5\xf8\xe5\xed\xee: 9 \xe8\xe7 11\r\n2700 x\r\n", c.upperAge);
        WriteAged(dir / "numbers.lst", "1-101-2801.ngrm|Sample|05.01.26\r\n", c.lowerAge);
        WriteAged(dir / "Numbers.lst", "1-101-2801.NGRM|Sample|05.01.26\r\n2-102-2700.Ngrm|Old|12.12.25\r\n",
                  c.upperAge);

        const wxString said = FolderTwins::Settle(dir.wx());
        const std::string taken = c.taken, other = taken == "ng.ini" ? "NG.INI" : "ng.ini";
        EXPECT_NE(said.utf8_string().find("настройки взяты из «" + taken + "»; «" + other + "» сохранён как «" +
                                          other + ".bak»"),
                  std::string::npos)
            << said;
        EXPECT_TRUE(fs::exists(dir / taken));
        EXPECT_FALSE(fs::exists(dir / other));
        EXPECT_EQ(TempDir::ReadFile(dir / (other + ".bak")), other == "ng.ini" ? c.lower : c.upper);

        // Solved marks: every issue of both, the newer file's text where both have one.
        const bool upperNewer = c.upperAge < c.lowerAge;
        const wxString solvedPath = SolvedStatus::PathIn(dir.wx());
        ASSERT_EQ(FolderNames::Twins(dir.wx(), "solution.sav").size(), 1u);
        const SolvedStatus solved = SolvedStatus::Load(solvedPath);
        EXPECT_EQ(solved.Get(2801).utf8_string(), upperNewer ? "решено: 9 из 11" : "решено: 3 из 11");
        EXPECT_EQ(solved.Get(2900).utf8_string(), "решено: 1 из 5");
        EXPECT_EQ(solved.Get(2700).utf8_string(), "x");

        // The issue list: one file with each issue once.
        ASSERT_EQ(FolderNames::Twins(dir.wx(), "numbers.lst").size(), 1u);
        const auto list = IssueLibrary::ReadCache(FolderNames::Existing(dir.wx(), "numbers.lst"));
        EXPECT_EQ(list.size(), 2u);

        EXPECT_EQ(FolderTwins::Settle(dir.wx()), "") << "said once";
    }
}

// One issue under two spellings of its name is one entry: the file whose
// progress is there wins, the other stays on the disk; a file put in the
// folder under a name of its own is taken by its header.
TEST(IssueLibrary, OneIssueIsOneEntryWhateverItsFilesAreCalled)
{
    TempDir dir;
    RecordingSink sink;
    IssueHeader h;
    h.version = 133120;
    h.n1 = 7;
    h.n2 = 1;
    h.n3 = 3100;
    h.name = "A";
    h.date = "01.01.26";
    const std::string page = "<page sizex=\"2\" sizey=\"1\">10</page>";
    WriteAged(dir / "7-1-3100.NGRM", IssueFiles::XmlIssue(h, page), 500);
    WriteAged(dir / "007-1-3100.PJS", "progress", 400);
    WriteAged(dir / "007-1-3100.ngrm", IssueFiles::XmlIssue(h, page), 400);
    WriteAged(dir / "7-1-3100.ngrm", IssueFiles::XmlIssue(h, page), 1); // the program's newer copy
    h.n3 = 3200;
    h.name = "B";
    WriteAged(dir / "копия.ngrm", IssueFiles::XmlIssue(h, page), 1);
    WriteAged(dir / "моя копия.ngrm", IssueFiles::XmlIssue(h, page), 1); // the same issue again: left alone

    IssueLibrary library(dir.wx(), sink);
    ASSERT_TRUE(library.Scan());
    std::vector<std::string> listed;
    for (const tcNumberInfo& i : library.Issues()) listed.push_back(i.FileName().utf8_string());
    EXPECT_EQ(listed, (std::vector<std::string>{"007-1-3100.ngrm", "7-1-3200.ngrm"}));
    for (const char* kept : {"7-1-3100.NGRM", "7-1-3100.ngrm", "007-1-3100.ngrm", "7-1-3200.ngrm", "моя копия.ngrm"})
        EXPECT_TRUE(fs::exists(dir / kept)) << kept;
    EXPECT_FALSE(fs::exists(dir / "копия.ngrm"));
    EXPECT_TRUE(sink.shown.empty());
}
