#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/OutsideFile.h"
#include "common/IssueFiles.h"
#include "common/RecordingSink.h"
#include "common/TempDir.h"
#include "library/IssueLibrary.h"
#include "library/PuzzleImport.h"
#include "base/RawDeflate.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Listing(const TempDir& dir)
{
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir.str())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Only a regular file of bounded size is read, and nothing waits on a pipe:
// a FIFO (nobody writing), a device behind a link, a folder and a file over
// the limit are each refused at once with a reason.
TEST(OutsideFile, OnlyRegularFilesOfBoundedSizeAreRead)
{
    TempDir dir;
    TempDir::WriteFile(dir / "plain", "12345");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink(dir / "plain", dir / "link");
    fs::create_directory(dir / "folder");
    TempDir::WriteFile(dir / "large", std::string(101, 'x'));
    const struct {
        const char* name;
        bool ok;
        const char* reason;
    } cases[] = {
        {"plain", true, ""},
        {"link", true, ""}, // a link to a regular file is that file
        {"fifo", false, "канал"},
        {"zero", false, "устройство"},
        {"folder", false, "папка"},
        {"large", false, "больше"},
        {"missing", false, "не найден"},
    };
    for (const auto& c : cases) {
        std::string bytes;
        wxString why;
        EXPECT_EQ(OutsideFile::Read(wxString::FromUTF8(dir / c.name), 100, bytes, why), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(bytes, "12345") << c.name;
        } else {
            EXPECT_NE(why.utf8_string().find(c.reason), std::string::npos) << c.name << ": " << why.utf8_string();
        }
    }
    // The issue reader's own way in: a pipe under an issue's name is damaged, not a wait.
    std::string out;
    EXPECT_EQ(RawDeflate::InflateFile(wxString::FromUTF8(dir / "fifo"), out, 128), RawDeflate::Result::Damaged);
}

// What "Добавить" and a file handed to the program take, by content: an
// issue file whatever its extension (stored as .ngrm), never a pipe, a
// device or bytes that are neither issue nor puzzles; each refusal names
// its file, and a missing file says which.
TEST(OutsideFile, ChosenFilesAreTakenByTheirContent)
{
    TempDir dir, lib;
    ASSERT_EQ(::mkfifo((dir / "5-5-5.ngrm").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "6-6-6.ngrm");
    std::string junk(3000, '\0');
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = char((i * 7919 + 13) % 251);
    TempDir::WriteFile(dir / "1-2-3.txt", junk);
    IssueHeader h;
    h.n1 = 7;
    h.n2 = 1;
    h.n3 = 4321;
    h.name = "Passed";
    h.date = "02.02.26";
    TempDir::WriteFile(dir / "7-1-4321.TXT", IssueFiles::XmlIssue(h, "<page sizex=\"2\" sizey=\"1\">10</page>"));
    const struct {
        const char* file;
        const char* says; // empty: taken
    } cases[] = {
        {"5-5-5.ngrm", "канал"},
        {"6-6-6.ngrm", "устройство"},
        {"1-2-3.txt", "не номер газеты и не файл кроссвордов"},
        {"9-9-9.ngrm", "не найден"},
        {"7-1-4321.TXT", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        RecordingSink sink;
        const wxString added = PuzzleImport::AddFiles({wxString::FromUTF8(dir / c.file)}, lib.wx(), sink);
        if (*c.says) {
            EXPECT_TRUE(added.empty());
            ASSERT_EQ(sink.shown.size(), 1u);
            EXPECT_NE(sink.shown[0].text.find(dir / c.file), std::string::npos) << sink.shown[0].text;
            EXPECT_NE(sink.shown[0].text.find(c.says), std::string::npos) << sink.shown[0].text;
        } else {
            EXPECT_EQ(added, wxString::FromUTF8(lib / "7-1-4321.ngrm"));
            EXPECT_TRUE(sink.shown.empty());
        }
    }
    EXPECT_EQ(Listing(lib), std::vector<std::string>{"7-1-4321.ngrm"});
}
