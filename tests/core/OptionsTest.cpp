/*
 * Exercises the option store through real files: a test lays out a temporary folder, constructs
 * NGOptions on it, and checks the fields it loaded or the bytes it left in user/ng.ini. Leaving
 * the scope of an NGOptions object writes the file back, which is why many tests keep the object
 * in an inner block and read the file only afterwards. Opening a second object on the same folder
 * then shows what survives a restart. The last test covers AtomicFile's removal of temporaries
 * that interrupted saves leave behind.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "base/AtomicFile.h"

#include "board/BoardGeometry.h"
#include <sys/stat.h>

#include "common/TempDir.h"
#include "settings/NGOptions.h"
#include "settings/tcOptionsItem_Long.h"

namespace fs = std::filesystem;

namespace {

// Only names the two folders and creates neither, so each test decides which exist before the
// store looks.
OptionFolders FoldersIn(const TempDir& dir)
{
    return {wxString::FromUTF8(dir / "user"), wxString::FromUTF8(dir / "seed"), false};
}

// Writes an ini body into a prepared user folder.
OptionFolders WithIni(const TempDir& dir, const std::string& body)
{
    fs::create_directories(dir / "user");
    // The body is written as given, so a test can pass bytes in any encoding or with any line
    // ends.
    TempDir::WriteFile(dir / "user/ng.ini", body);
    return FoldersIn(dir);
}

} // namespace

TEST(OptionStore, FirstStartCreatesFolderSeedsOneIssueAndWritesDefaults)
{
    TempDir dir;
    fs::create_directories(dir / "seed");
    TempDir::WriteFile(dir / "seed/2-3-2801.ngrm", "second");
    TempDir::WriteFile(dir / "seed/1-1-2800.ngrm", "first");
    TempDir::WriteFile(dir / "seed/readme.txt", "x");
    {
        // The store gets its own block: the folder is listed only once the object is gone and its
        // file written.
        NGOptions opts(FoldersIn(dir));
        EXPECT_EQ(opts.LastNumber, 2777);
        EXPECT_EQ(opts.TipLevel, 3);
        EXPECT_TRUE(opts.YearFolding);
        EXPECT_EQ(opts.LastCheckedNews, "01.01.1970");
    }
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir / "user")) names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before comparing. The
    // exact list also shows that ng.key is not created while there is no password to protect.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1-1-2800.ngrm", "ng.ini"}));

    const std::string ini = TempDir::ReadFile(dir / "user/ng.ini");
    // rfind with position 0 matches only at the very start, making this a prefix test. An empty
    // value still keeps its separator, as in "Address = ".
    EXPECT_EQ(ini.rfind("ActiveEmptyPomet = Y\r\nAddress = \r\nAutoScroll = N\r\nCloseType = 0\r\n", 0), 0u) << ini;
    EXPECT_NE(ini.find("LastNumber = 2777\r\n"), std::string::npos);
    // One line per option, so adding or removing a stored option changes this count.
    EXPECT_EQ(std::count(ini.begin(), ini.end(), '\n'), 36);
    EXPECT_EQ(ini.find('\xEF'), std::string::npos); // no byte-order mark
}

// Seeding depends on the user folder being absent, not on its being empty: here it exists with
// nothing in it, and the issue is still not copied.
TEST(OptionStore, ExistingFolderIsNotSeededAgain)
{
    TempDir dir;
    fs::create_directories(dir / "seed");
    fs::create_directories(dir / "user");
    TempDir::WriteFile(dir / "seed/1-1-2800.ngrm", "first");
    NGOptions opts(FoldersIn(dir));
    EXPECT_FALSE(fs::exists(dir / "user/1-1-2800.ngrm"));
}

TEST(OptionStore, ReadsLinesAsTheFileFormatSays)
{
    struct Case {
        const char* line;
        std::function<bool(const NGOptions&)> holds;
    };
    // TipLevel defaults to 3, so a result of 3 means the line was ignored: the key must match
    // exactly in case, start the line and be followed by " = ". The value is everything after the
    // first separator, hence "a = b", and trailing spaces stay. Numbers out of range are clamped,
    // and of two lines with one key the later wins.
    const Case cases[] = {
        {"TipLevel=1", [](auto& o) { return o.TipLevel == 3; }},
        {"TipLevel = 1", [](auto& o) { return o.TipLevel == 1; }},
        {"ShowWatch = y", [](auto& o) { return !o.ShowWatch; }},
        {"ShowWatch = Y", [](auto& o) { return o.ShowWatch; }},
        {"ShowLen = ", [](auto& o) { return !o.ShowLen; }},
        {"Timer = 15 minutes", [](auto& o) { return o.Timer == 15; }},
        {"Timer = abc", [](auto& o) { return o.Timer == 0; }},
        {"Timer =  \t-42", [](auto& o) { return o.Timer == 0; }},               // off, as any value below 1
        {"Timer = 99999999", [](auto& o) { return o.Timer == 24 * 60; }},       // × 60000 would overflow
        {"ComfortSize = 5000", [](auto& o) { return o.ComfortSize == BoardGeometry::kMaxCellSize; }},
        {"ComfortSize = -3", [](auto& o) { return o.ComfortSize == 1; }},
        {"Pay = 99999999999", [](auto& o) { return o.Pay == INT32_MAX; }},
        {"Pay = -99999999999", [](auto& o) { return o.Pay == INT32_MIN; }},
        {"Login = a = b", [](auto& o) { return o.Login == "a = b"; }},
        {"Fio = Иван  ", [](auto& o) { return o.Fio == wxString::FromUTF8("Иван  "); }},
        {"LastNumber = -1", [](auto& o) { return o.LastNumber == -1; }},
        {"tiplevel = 1", [](auto& o) { return o.TipLevel == 3; }},
        {" TipLevel = 1", [](auto& o) { return o.TipLevel == 3; }},
        {"Timer = 5\r\nTimer = 7", [](auto& o) { return o.Timer == 7; }},
        {"Timer = 5\rComfortSize = 20\nPodsSize = 9", [](auto& o) {
             // A lone CR and a lone LF each end a line, so this one string sets three options.
             return o.Timer == 5 && o.ComfortSize == 20 && o.PodsSize == 9;
         }},
        {"PodsSize = 500", [](auto& o) { return o.PodsSize == 500; }},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps the file saved by one from being read by the next.
        TempDir dir;
        NGOptions opts(WithIni(dir, c.line));
        EXPECT_TRUE(c.holds(opts)) << c.line;
    }
}

TEST(OptionStore, DetectsEncodings)
{
    struct Case {
        std::string bytes;
        const char* fioUtf8;
    };
    // In the first case F2 followed by F0 breaks UTF-8, so the whole file is read as windows-1251,
    // although CF B8 alone would pass as a pair. The mark is a separate literal because F is a hex
    // digit and would otherwise join the escape before it. The UTF-16 cases give their length, 18
    // and 16 bytes, since the text contains zero bytes that would end a plain C string.
    const Case cases[] = {
        {"Fio = \xCF\xB8\xF2\xF0\r\n", "Пётр"},                          // not UTF-8: the Windows version's windows-1251
        {"\xEF\xBB\xBF" "Fio = Пётр\r\n", "Пётр"},                       // UTF-8 with BOM
        // A UTF-8 mark on text that is no UTF-8: windows-1251 after all,
        // even past the end of Unicode (F4 90 80 80), which the toolkit
        // would take in and then fail to write back.
        {"\xEF\xBB\xBF" "Fio = \xCF\xB8\xF2\xF0\xF4\x90\x80\x80\r\n", "ПётрфђЂЂ"},
        {std::string("\xFF\xFE" "F\0i\0o\0 \0=\0 \0\x1F\x04\x35\x04", 18), "Пе"}, // UTF-16 LE
        {std::string("\xFE\xFF\0F\0i\0o\0 \0=\0 \x04\x1F", 16), "П"},           // UTF-16 BE
    };
    for (const Case& c : cases) {
        TempDir dir;
        NGOptions opts(WithIni(dir, c.bytes));
        EXPECT_EQ(opts.Fio, wxString::FromUTF8(c.fioUtf8));
    }
}

// Lines of options this version does not know (another version's) are
// written back as they were; everything is sorted by UTF-16 code units.
TEST(OptionStore, SaveKeepsUnknownKeysAndSortsByCodeUnits)
{
    TempDir dir;
    {
        // The keys are deliberately out of order, and YearFolding is set against its default of Y,
        // so both the sorting and the reading show.
        NGOptions opts(WithIni(dir, "YearFolding = N\r\nZzz = 1 два\r\nActiveEmptyPomet = N\r\n"));
        EXPECT_FALSE(opts.YearFolding);
    }
    const std::string ini = TempDir::ReadFile(dir / "user/ng.ini");
    EXPECT_NE(ini.find("Zzz = 1 два\r\n"), std::string::npos);
    EXPECT_EQ(ini.rfind("ActiveEmptyPomet = N\r\n", 0), 0u);
    EXPECT_NE(ini.find("YearFolding = N\r\n"), std::string::npos);
    std::vector<std::string> keys;
    // Cuts the file into keys; it relies on every line, the last included, ending in CRLF.
    for (size_t at = 0; at < ini.size();) {
        size_t eol = ini.find("\r\n", at);
        keys.push_back(ini.substr(at, ini.find(" = ", at) - at));
        at = eol + 2;
    }
    // For ASCII keys, comparing bytes gives the same order as comparing UTF-16 units.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));

    Utf16Less less;
    // Case counts: Z is 5A and a is 61, so capitals come first.
    EXPECT_TRUE(less("Zeta", "alpha"));
    // U+10000 is stored as D800 DC00, and D800 is below FFFD; ordering by code point would give
    // the opposite.
    EXPECT_TRUE(less(wxString(wxUniChar(0x10000)), wxString(wxUniChar(0xFFFD)))); // surrogates sort low
}

TEST(OptionStore, LongItemParsesLikeStrtolClamped)
{
    // Leading blanks and one sign are accepted, then digits up to the first other character; no
    // digits gives 0. Leading zeros neither count towards overflow nor mean octal, so the long one
    // is 12.
    const std::pair<const char*, int32_t> cases[] = {
        {"", 0}, {"-", 0}, {"+12x", 12}, {"  -0", 0}, {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN}, {"-2147483649", INT32_MIN},
        {"00000000000000000000000012", 12}, {"1 2", 1},
    };
    for (auto [text, want] : cases) EXPECT_EQ(tcOptionsItem_Long::Parse(text), want) << text;
}

TEST(OptionStore, PasswordsAreNeverStoredInClear)
{
    TempDir dir;
    const wxString pass = wxString::FromUTF8("секрет-42");
    {
        // Both passwords start in clear, as an older file has them; the save at the end of the
        // block turns them into the protected form.
        NGOptions opts(WithIni(dir, "Pass = " + std::string(pass.utf8_str()) + "\r\nProxyPassword = pp\r\n"));
        EXPECT_EQ(opts.Pass, pass); // an older file's clear value is the password itself
        EXPECT_EQ(opts.ProxyPassword, "pp");
    }
    const std::string ini = TempDir::ReadFile(dir / "user/ng.ini");
    EXPECT_EQ(ini.find("секрет"), std::string::npos);
    // Searched with its separator and line end, since a bare "pp" could turn up by chance inside
    // other text.
    EXPECT_EQ(ini.find("= pp\r"), std::string::npos);
    EXPECT_NE(ini.find("Pass = protected:"), std::string::npos);

    struct stat st {};
    ASSERT_EQ(::stat((dir / "user/ng.key").c_str(), &st), 0);
    // The mask drops the file type bits; what remains must let the owner alone read and write the
    // key.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    NGOptions again(FoldersIn(dir));
    EXPECT_EQ(again.Pass, pass);
    EXPECT_EQ(again.ProxyPassword, "pp");
}

// A value this session cannot open reads empty, is kept byte for byte in
// the file (no start without its key wipes it), and opens again when the
// key is back.
TEST(OptionStore, AProtectedValueThatCannotBeOpenedIsKeptForLater)
{
    TempDir dir;
    {
        NGOptions opts(FoldersIn(dir));
        opts.Pass = "one";
    }
    std::string ini = TempDir::ReadFile(dir / "user/ng.ini");
    // "ProxyPassword = " does not contain "Pass = ", so this finds the right line. The whole line
    // is kept for comparison later.
    const size_t at = ini.find("Pass = ");
    const std::string stored = ini.substr(at, ini.find("\r\n", at) - at);
    // Without its key (elsewhere, or the file lost) the value cannot be opened.
    const std::string key = TempDir::ReadFile(dir / "user/ng.key");
    fs::remove(dir / "user/ng.key");
    {
        NGOptions opts(FoldersIn(dir));
        EXPECT_EQ(opts.Pass, "");
        // Tells an unopened password from one that was never set, as both read empty.
        EXPECT_TRUE(opts.UnreadablePasswords());
    }
    // Quitting wrote it back as it was, not empty; with its key back it opens.
    EXPECT_NE(TempDir::ReadFile(dir / "user/ng.ini").find(stored + "\r\n"), std::string::npos);
    TempDir::WriteFile(dir / "user/ng.key", key);
    {
        NGOptions opts(FoldersIn(dir));
        EXPECT_EQ(opts.Pass, "one");
        EXPECT_FALSE(opts.UnreadablePasswords());
        opts.Pass = "two"; // the reader's own change replaces it
    }
    {
        NGOptions opts(FoldersIn(dir));
        EXPECT_EQ(opts.Pass, "two");
    }
    // With the prefix present, a damaged remainder reads as empty and is not taken for a clear
    // password.
    for (const char* broken : {"Pass = protected:", "Pass = protected:@@@", "Pass = protected:AAAA"}) {
        TempDir d2;
        NGOptions opts(WithIni(d2, broken));
        EXPECT_EQ(opts.Pass, "") << broken;
    }
}

TEST(OptionStore, UnwritableFolderGivesUpWithoutLooping)
{
    TempDir dir;
    // A regular file stands where the parent folder should be, so creating the folder fails even
    // for root, which permissions alone would not ensure.
    TempDir::WriteFile(dir / "file", "not a folder");
    NGOptions opts({wxString::FromUTF8(dir / "file/user"), wxString::FromUTF8(dir.str()), false});
    opts.Pass = "x";
    EXPECT_FALSE(opts.Save());
    EXPECT_EQ(opts.TipLevel, 3);
}

TEST(OptionStore, SaveReplacesTheFileAndLeavesNoTemporaries)
{
    TempDir dir;
    NGOptions opts(FoldersIn(dir));
    opts.Login = "reader";
    ASSERT_TRUE(opts.Save());
    ASSERT_TRUE(opts.Save());
    int files = 0;
    // Counts every name that begins with ng.ini, so a temporary such as ng.ini.Zz9Yx8 would raise
    // the total above 1.
    for (auto& e : fs::directory_iterator(dir / "user")) files += e.path().filename().string().rfind("ng.ini", 0) == 0;
    EXPECT_EQ(files, 1);
    // The first object is still alive here, so the value must come from Save and not from its
    // destructor.
    NGOptions again(FoldersIn(dir));
    EXPECT_EQ(again.Login, "reader");
}

TEST(OptionStore, GetOptionsUsesTheXdgDataFolder)
{
    // Repeated calls must return the same object. XDG_DATA_HOME has to be set before the first
    // one, as the folder is taken from it.
    NGOptions& a = GetOptions();
    EXPECT_EQ(&a, &GetOptions());
    const char* xdg = getenv("XDG_DATA_HOME");
    ASSERT_NE(xdg, nullptr);
    EXPECT_EQ(a.UserDir(), wxString::FromUTF8(xdg) + "/setchatik");
    EXPECT_TRUE(fs::exists(std::string(xdg) + "/setchatik/ng.ini"));
}

// What a save cut short leaves behind is removed; anything else stays.
TEST(AtomicFileTest, LeftoversOfInterruptedSavesAreRemoved)
{
    TempDir dir;
    // A leftover is a known file name followed by a dot and exactly six letters or digits.
    const char* leftovers[] = {"1-1-1.pjs.a1B2c3", "ng.ini.Zz9Yx8", "solution.sav.abcdef", "2-1-5.ngrm.000000",
                               "1-1-1.xjs.rt.QwErTy", "numbers.lst.k2k2k2"};
    // Near misses: an unknown extension, five characters instead of six, a hyphen among the six,
    // nothing before the extension, and ordinary names without a suffix.
    const char* kept[] = {"1-1-1.ngrm", "photo.jpg.abcdef", "1-1-1.pjs.abc12", "1-1-1.pjs.abc-12", "ng.ini",
                          ".pjs.abcdef", "notes.txt"};
    for (const char* f : leftovers) TempDir::WriteFile(dir / f, "x");
    for (const char* f : kept) TempDir::WriteFile(dir / f, "x");
    // The name fits the pattern, but a folder must stay.
    std::filesystem::create_directory(dir / "folder.pjs.abcdef");
    EXPECT_EQ(AtomicFile::RemoveLeftovers(dir.wx()), int(std::size(leftovers)));
    for (const char* f : leftovers) EXPECT_FALSE(std::filesystem::exists(dir / f)) << f;
    for (const char* f : kept) EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
    EXPECT_TRUE(std::filesystem::exists(dir / "folder.pjs.abcdef"));
}
