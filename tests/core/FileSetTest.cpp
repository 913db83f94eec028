#include <filesystem>
#include <gtest/gtest.h>

#include "base/FileSet.h"
#include "common/TempDir.h"

namespace fs = std::filesystem;

// What a save cut short leaves, and what the next start makes of it: a
// committed set is finished (whatever of it was renamed already), staged
// files without a journal are dropped, and a journal that is damaged or
// names anything outside its folder renames nothing.
TEST(FileSet, RecoveryFinishesCommittedSetsAndDropsTheRest)
{
    TempDir dir;
    for (const char* name : {"a.ngrm", "a.pjs", "b.ngrm", "c.ngrm"}) TempDir::WriteFile(dir / name, "old");
    fs::create_directory(dir / "inner");
    TempDir::WriteFile(dir / "inner/x", "outside");
    // a: committed, a.ngrm renamed already, a.pjs still staged.
    TempDir::WriteFile(dir / "a.pjs.setchatik-new", "new");
    TempDir::WriteFile(dir / "a.ngrm.journal", "setchatik files 1\na.ngrm\na.pjs\nend\n");
    TempDir::WriteFile(dir / "a.ngrm", "new");
    // b: staged, never committed.
    TempDir::WriteFile(dir / "b.ngrm.setchatik-new", "new");
    // c: a journal cut short and one that points elsewhere.
    TempDir::WriteFile(dir / "c.ngrm.setchatik-new", "new");
    TempDir::WriteFile(dir / "c.ngrm.journal", "setchatik files 1\nc.ngrm\n");
    TempDir::WriteFile(dir / "inner/x.setchatik-new", "hostile");
    TempDir::WriteFile(dir / "d.journal", "setchatik files 1\ninner/x\n../x\nend\n");

    EXPECT_EQ(FileSet::Recover(dir.wx()), 1);
    EXPECT_EQ(TempDir::ReadFile(dir / "a.ngrm"), "new");
    EXPECT_EQ(TempDir::ReadFile(dir / "a.pjs"), "new");
    EXPECT_EQ(TempDir::ReadFile(dir / "b.ngrm"), "old");
    EXPECT_EQ(TempDir::ReadFile(dir / "c.ngrm"), "old");
    EXPECT_EQ(TempDir::ReadFile(dir / "inner/x"), "outside");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.str())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.ngrm", "a.pjs", "b.ngrm", "c.ngrm", "inner"}));

    // A set commits whole, and files outside the journal's folder are refused.
    FileSet set(wxString::FromUTF8(dir / "b.ngrm"));
    set.Add(wxString::FromUTF8(dir / "b.ngrm"), "one");
    set.Add(wxString::FromUTF8(dir / "b.pjs"), "two");
    wxString why;
    ASSERT_TRUE(set.Commit(why)) << why;
    EXPECT_EQ(TempDir::ReadFile(dir / "b.ngrm"), "one");
    EXPECT_EQ(TempDir::ReadFile(dir / "b.pjs"), "two");
    FileSet outside(wxString::FromUTF8(dir / "b.ngrm"));
    outside.Add(wxString::FromUTF8(dir / "inner/x"), "no");
    EXPECT_FALSE(outside.Commit(why));
    EXPECT_EQ(TempDir::ReadFile(dir / "inner/x"), "outside");
}
