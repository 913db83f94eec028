#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filename.h>

#include "base/FileSet.h"
#include "base/RussianText.h"
#include "model/PlayKit.h"
#include "common/IssueFiles.h"
#include "common/Puzzles.h"
#include "common/RecordingSink.h"
#include "common/TempDir.h"
#include "library/PersonalIssue.h"
#include "model/NGNumber.h"
#include "model/NonPuzzle.h"
#include "model/SolvedStatus.h"
#include "model/SolutionCheck.h"

namespace fs = std::filesystem;

namespace {

// A drawn crossword of the reader's, signed.
NonPuzzle Drawn(const char* title, const std::vector<std::string>& rows, std::vector<uint32_t> colours = {0})
{
    NonPuzzle p = Puzzles::Drawn(Ru(title), rows, colours);
    p.author = Ru("Я");
    return p;
}

struct Opened {
    RecordingSink sink;
    std::unique_ptr<NGNumber> issue;
    Opened(const wxString& path, bool digital)
    {
        issue = std::make_unique<NGNumber>(sink, wxFileName(path).GetPath());
        PlayKit kit = PlayKit{digital, false};
        EXPECT_TRUE(IssueFiles::OpenForPlay(*issue, path, kit));
    }
    NGPage& page(size_t i) { return issue->pages.at(i); }
};

std::string Board(const NGPage& page)
{
    std::string out;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) out += char('a' + page.board.grid.At(x, y) + 1);
    return out;
}

} // namespace

// Three crosswords of different sizes, played in both modes; the middle one
// is replaced by a larger one and another is appended: every other board,
// its revealed name and the tutor's count stay, the changed one starts
// afresh, the issue list's line counts again, and the editor gets the whole
// name back.
TEST(PersonalIssue, ChangingACrosswordKeepsThePlayOfTheOthers)
{
    TempDir lib;
    wxString why;
    const std::vector<NonPuzzle> pages = {Drawn("Дом", {"01110", "11111", "10101"}),
                                          Drawn("Кот", {"1001", "1111"}),
                                          Drawn("Флаг", {"112", "221"}, {0x0000FF, 0xFF0000})};
    const wxString path = PersonalIssue::Create(pages, Ru("Мой номер"), lib.wx(), why);
    ASSERT_FALSE(path.empty()) << why;
    ASSERT_TRUE(PersonalIssue::IsPersonal(path));
    std::string boards[2][3];
    for (bool digital : {true, false}) {
        Opened o(path, digital);
        o.page(0).board.grid.At(1, 0) = digital ? -1 : 1;
        o.page(1).board.grid.At(0, 1) = 1;
        o.page(2).board.grid.At(2, 1) = digital ? 2 : 1;
        o.page(2).tutorSteps = 5;
        o.page(1).tutorSteps = 3;
        if (!digital) o.page(0).title = Ru("Дом"); // its keyword accepted
        o.page(0).modified = true;
        for (int i = 0; i < 3; ++i) boards[digital][i] = Board(o.page(size_t(i)));
        ASSERT_TRUE(o.issue->SaveProgress());
    }
    ASSERT_EQ(SolvedStatus::Shared(lib.wx()).Get(1000001), Ru("решено: 1 из 3"));

    NonPuzzle bigger = Drawn("Слон", {"0110110", "1111111", "1111111", "0100010"});
    ASSERT_TRUE(PersonalIssue::Replace(path, 1, bigger, why)) << why;
    EXPECT_EQ(PersonalIssue::Append(path, Drawn("Ёж", {"11", "01"}), why), 3) << why;
    for (bool digital : {false, true}) {
        SCOPED_TRACE(digital ? "digital" : "ordinary");
        Opened o(path, digital);
        ASSERT_EQ(o.issue->pages.size(), 4u);
        EXPECT_EQ(Board(o.page(0)), boards[digital][0]);
        EXPECT_EQ(Board(o.page(2)), boards[digital][2]);
        EXPECT_EQ(o.page(1).width, 7);
        EXPECT_EQ(Board(o.page(1)), std::string(28, 'b'));
        EXPECT_EQ(Board(o.page(3)), std::string(4, 'b'));
        EXPECT_EQ(o.page(1).name, NonPuzzle::HiddenLetters(Ru("Слон")));
        EXPECT_EQ(o.page(0).title, digital ? o.page(0).name : Ru("Дом"));
        EXPECT_EQ(o.page(1).tutorSteps, 0);
        EXPECT_EQ(o.page(2).tutorSteps, 5);
    }
    EXPECT_EQ(SolvedStatus::Shared(lib.wx()).Get(1000001), Ru("решено: 1 из 4"));
    NonPuzzle back;
    ASSERT_TRUE(PersonalIssue::ReadPage(path, 1, back, why)) << why;
    EXPECT_EQ(back.title, Ru("Слон"));
    EXPECT_EQ(back.author, Ru("Я"));
    EXPECT_EQ(back.Picture(), bigger.Picture());
    ASSERT_TRUE(PersonalIssue::ReadPage(path, 2, back, why)) << why;
    EXPECT_EQ(back.ColourCount(), 2);
    EXPECT_EQ(back.Colour(2), pages[2].Colour(2));
    const std::vector<PersonalIssue::Entry> list = PersonalIssue::List(lib.wx());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, Ru("Мои кроссворды: Мой номер"));
    EXPECT_EQ(list[0].pages, 4);
}

// What may not be changed is refused with a reason and left byte for byte:
// the newspaper's issue, a crossword that is not there, a full issue, a
// damaged file; and a write that fails half way (the progress file too large
// for the process's file size limit) puts the issue back as it was.
TEST(PersonalIssue, RefusalsAndFailuresChangeNothing)
{
    TempDir lib;
    wxString why;
    const NonPuzzle small = Drawn("Кот", {"1001", "1111"});
    const wxString one = PersonalIssue::Create({small}, Ru("Один"), lib.wx(), why);
    std::vector<NonPuzzle> many(255, small);
    const wxString full = PersonalIssue::Create(many, Ru("Полный"), lib.wx(), why);
    ASSERT_FALSE(full.empty()) << why;
    const tcNumberInfo sample = IssueFiles::Install(NG_SAMPLE_ISSUE);
    const wxString newspaper = sample.FilePath(IssueFiles::UserDir());
    const wxString damaged = lib.wx() + "/0-1-1000100.ngrm";
    TempDir::WriteFile(damaged.utf8_string(), TempDir::ReadFile(one.utf8_string()).substr(0, 40));

    const struct {
        const char* what;
        wxString path;
        int index; // -1 appends
    } cases[] = {
        {"newspaper", newspaper, 0}, {"no such page", one, 1}, {"full", full, -1},
        {"damaged", damaged, 0},     {"missing", lib.wx() + "/0-1-1000200.ngrm", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = fs::exists(c.path.utf8_string()) ? TempDir::ReadFile(c.path.utf8_string()) : "";
        why.clear();
        const bool done = c.index < 0 ? PersonalIssue::Append(c.path, small, why) >= 0
                                      : PersonalIssue::Replace(c.path, size_t(c.index), small, why);
        EXPECT_FALSE(done);
        EXPECT_FALSE(why.empty());
        if (!before.empty()) {
            EXPECT_EQ(TempDir::ReadFile(c.path.utf8_string()), before);
        }
        NonPuzzle page;
        if (c.index >= 0) {
            EXPECT_FALSE(PersonalIssue::ReadPage(c.path, size_t(c.index), page, why));
        }
    }
    EXPECT_FALSE(fs::exists(lib / "0-1-1000200.ngrm"));

    // The progress of a 200 × 200 crossword is larger than the limit; its
    // issue file, all empty cells, is not.
    {
        Opened o(one, false);
        o.page(0).board.grid.At(0, 0) = 1;
        o.page(0).modified = true;
        ASSERT_TRUE(o.issue->SaveProgress());
    }
    const std::string issueBefore = TempDir::ReadFile(one.utf8_string());
    const std::string progressBefore = TempDir::ReadFile(lib / "0-1-1000001.pjs");
    NonPuzzle huge = Drawn("Поле", std::vector<std::string>(200, "1" + std::string(199, '0')));
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = 20000;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool replaced = PersonalIssue::Replace(one, 0, huge, why);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(replaced);
    EXPECT_TRUE(why.Contains(".pjs")) << why;
    EXPECT_EQ(TempDir::ReadFile(one.utf8_string()), issueBefore);
    EXPECT_EQ(TempDir::ReadFile(lib / "0-1-1000001.pjs"), progressBefore);
}

// Pages written before the whole name was kept come back with the name as
// shown, and an issue of the library from before the personal mark is
// changed and marked.
TEST(PersonalIssue, OlderPersonalIssuesAreEditedToo)
{
    TempDir lib;
    const NonPuzzle cat = Drawn("Кот", {"1001", "1111"});
    IssueHeader header;
    header.n2 = 1;
    header.n3 = 1000001;
    header.name = Ru("Мои кроссворды: Кот");
    const std::string plain = "<?xml version=\"1.0\"?>\n<issue>" + cat.PageElement() + "</issue>\n";
    const std::string path = lib / "0-1-1000001.ngrm";
    TempDir::WriteFile(path, IssueWriter::Pack(header, plain, 1));
    NonPuzzle back;
    wxString why;
    ASSERT_TRUE(PersonalIssue::ReadPage(wxString::FromUTF8(path), 0, back, why)) << why;
    EXPECT_EQ(back.title, NonPuzzle::HiddenLetters(Ru("Кот")));
    ASSERT_TRUE(PersonalIssue::Replace(wxString::FromUTF8(path), 0, cat, why)) << why;
    ASSERT_TRUE(PersonalIssue::ReadPage(wxString::FromUTF8(path), 0, back, why)) << why;
    EXPECT_EQ(back.title, Ru("Кот"));
    Opened o(wxString::FromUTF8(path), false);
    EXPECT_TRUE(o.issue->personal);
    EXPECT_EQ(o.issue->name, Ru("Мои кроссворды: Кот"));
}

namespace {

// A personal issue of three crosswords played in both modes, with the
// tutor's counts: what a reader's folder holds before an edit.
wxString PlayedIssue(const wxString& folder)
{
    wxString why;
    const wxString path = PersonalIssue::Create({Drawn("Дом", {"01110", "11111", "10101"}), Drawn("Кот", {"1001", "1111"}),
                                                 Drawn("Флаг", {"112", "221"}, {0x0000FF, 0xFF0000})},
                                                Ru("Мой номер"), folder, why);
    EXPECT_FALSE(path.empty()) << why;
    for (bool digital : {true, false}) {
        Opened o(path, digital);
        o.page(0).board.grid.At(1, 0) = 1;
        o.page(1).board.grid.At(0, 1) = digital ? -1 : 1;
        o.page(2).board.grid.At(2, 1) = 2;
        o.page(1).tutorSteps = 3;
        o.page(2).tutorSteps = 5;
        o.page(0).modified = true;
        EXPECT_TRUE(o.issue->SaveProgress());
    }
    return path;
}

// Everything the loader gives of the issue in both modes, as one text.
std::string Loaded(const wxString& path)
{
    std::string out;
    for (bool digital : {false, true}) {
        Opened o(path, digital);
        for (const NGPage& page : o.issue->pages)
            out += std::to_string(page.width) + "x" + std::to_string(page.height) + ":" + Board(page) + ":" +
                   std::to_string(page.tutorSteps) + " ";
        out += "| ";
    }
    return out;
}

} // namespace

// An edit of a personal issue killed at any step of its save (each staged
// file, the commit, each rename, the journal's removal; the kill injected
// there, not timed): after the recovery the next start runs, the loader
// finds every crossword's progress old or new as a whole, never another
// crossword's board, and no staged file or journal is left.
TEST(PersonalIssue, ASaveKilledAtAnyStepIsOldOrNewAsAWhole)
{
    const NonPuzzle bigger = Drawn("Слон", {"0110110", "1111111", "1111111", "0100010"});
    const std::function<bool(const wxString&)> edits[] = {
        [&](const wxString& path) { wxString why; return PersonalIssue::Replace(path, 1, bigger, why); },
        [&](const wxString& path) { wxString why; return PersonalIssue::Append(path, bigger, why) == 3; },
    };
    for (const auto& edit : edits) {
        std::string before, after;
        int files = 0;
        {
            TempDir reference;
            const wxString path = PlayedIssue(reference.wx());
            before = Loaded(path);
            int counted = 0;
            FileSet::StepHook() = [&counted](int) { ++counted; };
            ASSERT_TRUE(edit(path));
            FileSet::StepHook() = nullptr;
            after = Loaded(path);
            ASSERT_NE(before, after);
            // Each file staged, the commit, each file renamed, the folder synced, the journal gone.
            files = (counted - 3) / 2;
            ASSERT_EQ(counted, 2 * files + 3);
            ASSERT_GE(files, 3); // the issue and its progress in both modes at least
        }
        for (int kill = 0;; ++kill) {
            SCOPED_TRACE("killed at step " + std::to_string(kill));
            TempDir lib;
            const wxString path = PlayedIssue(lib.wx());
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                FileSet::StepHook() = [kill](int step) {
                    if (step == kill) raise(SIGKILL);
                };
                _exit(edit(path) ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            const bool killed = WIFSIGNALED(status);
            FileSet::Recover(lib.wx());
            const std::string found = Loaded(path);
            // Killed before the commit nothing changed; from the commit on the edit is whole.
            EXPECT_EQ(found, killed && kill < files ? before : after);
            for (const auto& entry : fs::directory_iterator(lib / "")) {
                const std::string name = entry.path().filename().string();
                EXPECT_EQ(name.find(FileSet::kStaged), std::string::npos) << name;
                EXPECT_EQ(name.find(FileSet::kJournal), std::string::npos) << name;
            }
            if (!killed) {
                EXPECT_EQ(kill, 2 * files + 3); // every step was tried
                break;
            }
        }
    }
}
