/*
 * Tests the issue library on real files in temporary folders: how issues are grouped, scanned,
 * imported and deleted. Header and Write produce small issue files whose file name and header can
 * be made to disagree, since much of the behaviour depends on which of the two wins. Messages and
 * questions go to a RecordingSink, whose answer field stands for the user's reply. In the scan
 * test the numbers.lst written by one library object is the state that the next one starts from.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "common/IssueFiles.h"
#include "common/RecordingSink.h"
#include "common/TempDir.h"
#include "library/IssueLibrary.h"
#include "base/RawDeflate.h"

namespace fs = std::filesystem;

namespace {

// The same tiny page goes into each file made by Write, so two such files differ only through
// their headers.
const std::string kPage = "<page sizex=\"2\" sizey=\"1\">10</page>";

// The second number is fixed at 1, which matters where a file name says otherwise. The default
// version is one the scan accepts; 140000 is used below for an issue it must leave out.
IssueHeader Header(const char* name, const char* date, uint32_t n1, uint32_t n3, uint32_t version = 133120)
{
    IssueHeader h;
    h.version = version;
    h.n1 = n1;
    h.n2 = 1;
    h.n3 = n3;
    h.name = wxString::FromUTF8(name);
    h.date = date;
    return h;
}

// The file name is not derived from the header, so the caller decides whether they match.
std::string Write(const TempDir& dir, const std::string& file, const IssueHeader& h)
{
    const std::string path = dir / file;
    TempDir::WriteFile(path, IssueFiles::XmlIssue(h, kPage));
    return path;
}

} // namespace

TEST(IssueLibrary, GroupsBySectionSiteFoldersAndYear)
{
    tcNumberInfo info;
    info.section = "S";
    info.path = "/files/2015/dec/";
    // The site path is split at its slashes and the empty pieces at both ends are dropped. With
    // this switch on, the folders follow the section.
    EXPECT_EQ(IssueLibrary::GroupPath(info, true, true, 2016), (std::vector<wxString>{"S", "files", "2015", "dec"}));
    const std::tuple<const char*, const char*, bool, std::vector<wxString>> cases[] = {
        {"15.12.15", "1", true, {"S"}},          // counts for 2016: stays under its section
        {"10.01.16", "50", true, {"S", "2015"}}, // counts for 2015
        {"10.01.16", "50", false, {"S"}},        // no folding
        {"01.05.14", "9", true, {"S", "2014"}},
        {"01.05.17", "9", true, {"S"}},          // later years stay too
    };
    // The last argument is the current year: only an issue counted for an earlier one gets a year
    // group. The issue number matters as well as the date, as the two January and December cases
    // near the turn of the year show.
    for (auto& [date, n1, folding, want] : cases) {
        tcNumberInfo i;
        i.section = "S";
        i.date = date;
        i.n1 = n1;
        EXPECT_EQ(IssueLibrary::GroupPath(i, false, folding, 2016), want) << date;
    }
    // The 10th is six days back and still recent, the 7th is nine days back and is not. A date
    // that cannot be read is never recent.
    const wxDateTime now(16, wxDateTime::Dec, 2026);
    EXPECT_TRUE(IssueLibrary::IsRecent("10.12.26", now));
    EXPECT_FALSE(IssueLibrary::IsRecent("07.12.26", now));
    EXPECT_FALSE(IssueLibrary::IsRecent("garbage", now));
}

TEST(IssueLibrary, ScanUsesTheCacheAndDeletesDamagedFiles)
{
    TempDir dir;
    RecordingSink sink;
    IssueLibrary library(dir.wx(), sink);
    EXPECT_FALSE(library.Scan()); // nothing there: nothing changes
    EXPECT_FALSE(fs::exists(dir / "numbers.lst"));

    Write(dir, "1-1-100.ngrm", Header("Лучшее", "05.01.16", 1, 100));
    Write(dir, "2-1-200.ngrm", Header("Журнал", "05.02.16", 2, 200));
    Write(dir, "9-9-999.ngrm", Header("Новое", "05.02.16", 9, 999, 140000)); // needs a newer program
    TempDir::WriteFile(dir / "3-1-300.ngrm", "damaged");
    // The scan does not go into subfolders. The content is no valid issue, so a scan that did
    // would treat this file as damaged and it would not survive.
    fs::create_directories(dir / "sub");
    TempDir::WriteFile(dir / "sub/4-1-400.ngrm", "untouched");
    TempDir::WriteFile(dir / "notes.txt", "x");

    ASSERT_TRUE(library.Scan());
    // The four .ngrm files at the top level; the text file and the one in the subfolder are not
    // opened.
    EXPECT_EQ(library.headerReads(), 4u);
    ASSERT_EQ(library.Issues().size(), 2u);
    EXPECT_EQ(library.Issues()[0].section, wxString::FromUTF8("Мурл - Японские кроссворды. Лучшее"));
    EXPECT_FALSE(fs::exists(dir / "3-1-300.ngrm"));   // damaged: announced, then deleted
    EXPECT_TRUE(fs::exists(dir / "9-9-999.ngrm"));    // newer program: kept
    EXPECT_TRUE(fs::exists(dir / "sub/4-1-400.ngrm"));
    // One message for the damaged file and one for the issue that needs a newer program.
    EXPECT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(library.PresenceOf(200), IssueLibrary::OnComputer);
    EXPECT_EQ(TempDir::ReadFile(dir / "numbers.lst"),
              "1-1-100.ngrm|Лучшее|05.01.16\r\n2-1-200.ngrm|Журнал|05.02.16\r\n");

    // A cache hit opens no file: the cached name wins over the header.
    TempDir::WriteFile(dir / "numbers.lst", "1-1-100.ngrm|Из кэша|01.01.16\r\n2-1-200.ngrm|Журнал|05.02.16\r\n");
    // A new object has nothing in memory and must take its entries from the list on disk, which
    // now differs on purpose from the header of issue 100.
    IssueLibrary warm(dir.wx(), sink);
    ASSERT_TRUE(warm.Scan());
    EXPECT_EQ(warm.headerReads(), 1u); // only the newer-version file, which is never cached
    EXPECT_EQ(warm.Issues()[0].name, wxString::FromUTF8("Из кэша"));
    EXPECT_EQ(warm.Issues()[0].date, "01.01.16");

    // Presence only grows.
    warm.EnterPresence(200, IssueLibrary::OnSite);
    // The issue was found on disk, and learning that the site has it too must not lower that to
    // OnSite.
    EXPECT_EQ(warm.PresenceOf(200), IssueLibrary::OnComputer);
    warm.EnterPresence(500, IssueLibrary::OnSite);
    EXPECT_EQ(warm.PresenceOf(500), IssueLibrary::OnSite);
}

TEST(IssueLibrary, ImportUsesTheLibraryNameAndAsksBeforeReplacing)
{
    TempDir from, to;
    RecordingSink sink;
    // All three files carry the numbers 7, 1 and 900 in their headers and differ in name, so the
    // imports compete for one target. The titles A and B make the contents differ, which the
    // comparisons of bytes below rely on.
    Write(from, "7-1-900.ngrm", Header("A", "01.01.16", 7, 900));
    Write(from, "07-01-0900.ngrm", Header("B", "01.01.16", 7, 900));
    Write(from, "issue.ngrm", Header("C", "01.01.16", 7, 900));

    EXPECT_EQ(IssueLibrary::Import(wxString::FromUTF8(from / "7-1-900.ngrm"), to.wx(), sink), to.wx() + "/7-1-900.ngrm");
    EXPECT_TRUE(sink.asked.empty());
    const std::string first = TempDir::ReadFile(to / "7-1-900.ngrm");

    sink.answer = false; // keep the old one
    // Leading zeros do not make another issue: this name leads to 7-1-900.ngrm as well, so the
    // question is asked. A refusal returns an empty string and leaves the stored file as it was.
    EXPECT_EQ(IssueLibrary::Import(wxString::FromUTF8(from / "07-01-0900.ngrm"), to.wx(), sink), "");
    ASSERT_EQ(sink.asked.size(), 1u);
    EXPECT_EQ(sink.asked[0].text, "Вы уверены,\nчто хотите заменить этот номер?");
    EXPECT_EQ(sink.asked[0].caption, "Файл уже существует");
    EXPECT_EQ(TempDir::ReadFile(to / "7-1-900.ngrm"), first);

    sink.answer = true;
    EXPECT_EQ(IssueLibrary::Import(wxString::FromUTF8(from / "07-01-0900.ngrm"), to.wx(), sink), to.wx() + "/7-1-900.ngrm");
    EXPECT_NE(TempDir::ReadFile(to / "7-1-900.ngrm"), first);

    // A name without numbers is refused even though the header has all three.
    EXPECT_EQ(IssueLibrary::Import(wxString::FromUTF8(from / "issue.ngrm"), to.wx(), sink), "");
    EXPECT_EQ(sink.shown.size(), 1u); // told why
    EXPECT_EQ(IssueLibrary::Import(wxString::FromUTF8(from / "missing-1-2.ngrm"), to.wx(), sink), "");
}

// A renamed copy is stored under the numbers of its header, where the library
// will look for it; numbers the header lacks come from the file name.
TEST(IssueLibrary, ARenamedFileIsStoredUnderItsHeadersIdentity)
{
    TempDir from, to;
    RecordingSink sink;
    Write(from, "my copy 2-102-2700.ngrm", Header("A", "01.01.16", 2, 2700));
    // A first number of 0 counts as lacking. From 5-6-7.ngrm only the 5 is taken, while 1 and 31
    // come from the header, which gives 5-1-31.ngrm.
    IssueHeader partial = Header("B", "01.01.16", 0, 31);
    Write(from, "5-6-7.ngrm", partial);
    TempDir::WriteFile(from / "8-9-10.ngrm", "not an issue at all");

    EXPECT_EQ(IssueLibrary::Import(wxString::FromUTF8(from / "my copy 2-102-2700.ngrm"), to.wx(), sink),
              to.wx() + "/2-1-2700.ngrm");
    EXPECT_EQ(IssueLibrary::Import(wxString::FromUTF8(from / "5-6-7.ngrm"), to.wx(), sink), to.wx() + "/5-1-31.ngrm");
    // With no readable header, all three numbers come from the file name; the import does not
    // reject the content.
    EXPECT_EQ(IssueLibrary::Import(wxString::FromUTF8(from / "8-9-10.ngrm"), to.wx(), sink), to.wx() + "/8-9-10.ngrm");
    // Checked before the scan below, which reports damaged files to the same sink.
    EXPECT_TRUE(sink.shown.empty());

    // The library then finds the renamed copy by its header and opens it.
    IssueLibrary library(to.wx(), sink);
    ASSERT_TRUE(library.Scan());
    bool listed = false;
    for (const tcNumberInfo& i : library.Issues()) listed = listed || i.FileName() == "2-1-2700.ngrm";
    EXPECT_TRUE(listed);
}

// Checked only after both calls, so it fixes their joint result. The progress file of 1-1-2 must
// stay, as companions are matched by the full issue name.
TEST(IssueLibrary, DeletingAnIssueTakesItsProgressAndHistoriesAlong)
{
    TempDir dir;
    for (const char* f : {"1-1-1.ngrm", "1-1-1.pjs", "1-1-1.xjs", "1-1-1.pjs.rt", "1-1-1.xjs.rt", "1-1-2.pjs"})
        TempDir::WriteFile(dir / f, "x");
    IssueLibrary::DeleteIssue(wxString::FromUTF8(dir / "1-1-1.ngrm"));
    IssueLibrary::DeleteCompanions(wxString::FromUTF8(dir / "1-1-1.ngrm"));
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir.str())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"1-1-2.pjs"}));
}

TEST(IssueLibrary, NumberFromALibraryName)
{
    // The number is what stands between the last dash and the extension. Dashes and dots in folder
    // names do not count, and 0 is returned when there is no dash or no number after it.
    EXPECT_EQ(IssueLibrary::NumberFromLibraryName("/home/u/.local/share/setchatik/7-1-2801.ngrm"), 2801);
    EXPECT_EQ(IssueLibrary::NumberFromLibraryName("/x/a-b.c/7-1-x.ngrm"), 0);
    EXPECT_EQ(IssueLibrary::NumberFromLibraryName("nodash.ngrm"), 0);
}
