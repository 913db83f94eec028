/*
 * These tests build puzzle issues in memory, write them to disk and load them through NGNumber,
 * then compare the pages, the identity, the user messages and the contest answers with fixed
 * expectations. Header and either OldBody or an XML page give the bytes; LoadBytes stores them as
 * a 7-9-N file, loads it and hands back the issue with the sink that caught its messages. Opening
 * for play comes after a successful load, and the answer tests fill cells only after that. The
 * options object is shared between tests, so a test that changes the mode sets it back.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "common/IssueFiles.h"
#include "model/PlayKit.h"
#include "common/RecordingSink.h"
#include "common/TempDir.h"
#include "model/NGNumber.h"
#include "base/RawDeflate.h"
#include "settings/NGOptions.h"
#include "base/SiteHost.h"

namespace {

// The cells read as two rows, 110 and 011. The name ends in the bytes D0 82, which are U+0402 in
// UTF-8, the letter that marks a hidden one in page names.
const std::string kPage = "<page sizex=\"3\" sizey=\"2\" name=\"А\xD0\x82\">110011</page>";

// The defaults agree with the identity LoadBytes uses: n1 and n3 repeat its 7 and 3001, and n2 is
// 0, which does not override its 9.
IssueHeader Header(uint32_t version, uint32_t n1 = 7, uint32_t n2 = 0, uint32_t n3 = 3001)
{
    IssueHeader h;
    h.version = version;
    h.n1 = n1;
    h.n2 = n2;
    h.n3 = n3;
    h.name = wxString::FromUTF8("Японские кроссворды");
    h.date = "05.12.15";
    return h;
}

// A binary body of one 5 x 1 page, "#.#.#".
std::string OldBody()
{
    NGPage page;
    page.width = 5;
    page.height = 1;
    page.solution = Grid(5, 1);
    page.solution.At(0, 0) = page.solution.At(2, 0) = page.solution.At(4, 0) = 1;
    page.name = "OLD";
    std::string rec;
    wxString why;
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
    // string cannot do.
    EXPECT_TRUE(IssueWriter::Record(page, rec, why)) << why;
    return rec;
}

// The sink is declared before the issue built on it, so it is destroyed after it. The struct lives
// on the heap, so the sink keeps its address when the result is handed to a test.
struct Loaded {
    RecordingSink sink;
    bool ok = false;
    std::unique_ptr<NGNumber> issue;
    tcNumberInfo info;
};

// Returns a result even when loading fails, so callers must look at ok before using pages. Load
// may rewrite info from the header, so info holds the identity after loading, not the one passed
// in. A different n3 gives a second issue its own file name.
std::unique_ptr<Loaded> LoadBytes(const std::string& bytes, bool withPages = true, const char* n3 = "3001")
{
    auto l = std::make_unique<Loaded>();
    l->info = IssueFiles::Info("7", "9", n3);
    IssueFiles::Write(l->info, bytes);
    l->issue = std::make_unique<NGNumber>(l->sink, GetOptions().UserDir());
    l->ok = l->issue->Load(l->info, withPages);
    return l;
}

// The text includes the file name, so it fits only files loaded with the default n3.
const std::string kDamaged = "Не могу открыть файл!\n7-9-3001.ngrm\nФайл будет удален";

} // namespace

TEST(IssueFile, VersionsDecideTheBodyAndRefuseNewerFiles)
{
    struct Case {
        uint32_t version;
        bool old;
        bool ok;
        std::string message;
    };
    // The versions sit on both sides of each limit: 132607 is the last with a binary body and
    // 132608 the first with XML; 133120 is accepted and 133121 asks for a program update. Version
    // 1 loads, while 0 counts as damage, not as a newer file.
    const Case cases[] = {
        {133120, false, true, ""},
        {132608, false, true, ""},
        {132607, true, true, ""},
        {1, true, true, ""},
        {133121, false, false, std::string("Необходимо обновить программу!\nСкачайте более новую версию с сайта ") + SiteHost()},
        {0, false, false, kDamaged},
    };
    for (const Case& c : cases) {
        const std::string bytes = c.old ? IssueWriter::Pack(Header(c.version), OldBody(), 1)
                                        : IssueFiles::XmlIssue(Header(c.version), kPage, 200);
        auto l = LoadBytes(bytes);
        EXPECT_EQ(l->ok, c.ok) << c.version;
        if (c.message.empty()) {
            EXPECT_TRUE(l->sink.shown.empty()) << c.version;
            ASSERT_EQ(l->issue->pages.size(), 1u) << c.version;
            // The width tells which body was read: 5 comes from OldBody, 3 from kPage.
            EXPECT_EQ(l->issue->pages[0].width, c.old ? 5 : 3);
            EXPECT_EQ(l->issue->version, c.version);
        } else {
            ASSERT_EQ(l->sink.shown.size(), 1u) << c.version;
            EXPECT_EQ(l->sink.shown[0].text, c.message);
            EXPECT_EQ(l->sink.shown[0].caption, "Ошибка!");
        }
    }
}

TEST(IssueFile, MissingFileAsksToDownloadFirst)
{
    RecordingSink sink;
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info = IssueFiles::Info("1", "1", "999999");
    EXPECT_FALSE(issue.Load(info, false));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "Сначала загрузите файл с сайта!");
}

TEST(IssueFile, HeaderCompletesTheIdentity)
{
    auto l = LoadBytes(IssueFiles::XmlIssue(Header(133120, 52, 0, 3001), "<broken"), false);
    ASSERT_TRUE(l->ok); // the header alone reads, whatever the body
    // The header's 52 replaces the 7 that LoadBytes passed in.
    EXPECT_EQ(l->info.n1, "52");
    EXPECT_EQ(l->info.n2, "9"); // 0 in the header leaves it
    EXPECT_EQ(l->info.n3, "3001");
    EXPECT_EQ(l->info.date, "05.12.15");
    EXPECT_EQ(l->info.section, wxString::FromUTF8("Японские кроссворды"));
    EXPECT_TRUE(l->info.local);
    EXPECT_EQ(l->issue->name, l->info.name);
    EXPECT_EQ(l->issue->identifier, 3001);
    EXPECT_TRUE(l->issue->pages.empty());

    // Columns: name in the header, section before, section after, displayed title. A section
    // already set is kept. "Лучшее" wins over "Тематический сборник" when a name has both. The
    // prefix "Мои кроссворды: " is cut from the title only if something follows it.
    const std::tuple<const char*, const char*, const char*, const char*> sections[] = {
        {"Тематический сборник №3", "", "Тематические сборники", "Тематический сборник №3"},
        {"Лучшее за год", "", "Мурл - Японские кроссворды. Лучшее", "Лучшее за год"},
        {"Лучшее. Тематический сборник", "", "Мурл - Японские кроссворды. Лучшее", "Лучшее. Тематический сборник"},
        {"Лучшее", "Свой раздел", "Свой раздел", "Лучшее"},
        {"Мои кроссворды: Кот", "", "Мои кроссворды", "Кот"}, // the reader's own puzzle files
        {"Мои кроссворды: ", "", "Мои кроссворды", "Мои кроссворды: "},
    };
    for (auto [name, before, after, title] : sections) {
        tcNumberInfo info;
        info.section = wxString::FromUTF8(before);
        // With number 0 the title gets no "№" suffix; compare "N №12" in IdentityRules.
        info.n1 = "0";
        info.FromHeader(wxString::FromUTF8(name), "01.02.20", 0, 0, 0);
        EXPECT_EQ(info.section, wxString::FromUTF8(after)) << name;
        EXPECT_EQ(info.DisplayTitle(), wxString::FromUTF8(title));
    }
}

TEST(IssueFile, IdentityRules)
{
    // The date gives a two-digit year, and the issue number corrects it around New Year: number 1
    // dated December 2015 belongs to 2016, number 52 dated January 2016 to 2015. For 31.12.99 the
    // year is 2099, and number 2 moves it to 2100.
    const std::tuple<const char*, const char*, int> years[] = {
        {"05.12.15", "1", 2016}, {"10.01.16", "52", 2015}, {"05.12.15", "50", 2015}, {"10.01.16", "5", 2016},
        {"31.12.99", "2", 2100},
    };
    for (auto [date, n1, year] : years) {
        tcNumberInfo info;
        info.date = date;
        info.n1 = n1;
        EXPECT_EQ(info.Year(), year) << date << " " << n1;
    }
    tcNumberInfo info;
    EXPECT_TRUE(tcNumberInfo::FromFileName("/x/12-2024-2801.ngrm", info));
    EXPECT_EQ(info.FileName(), "12-2024-2801.ngrm");
    EXPECT_EQ(info.IdentifierNumber(), 2801u);
    info.name = "N";
    EXPECT_EQ(info.DisplayTitle(), wxString::FromUTF8("N №12"));
    info.path = "/files/";
    EXPECT_EQ(info.SiteFilePath(), "/files/12-2024-2801.ngrm");
    // A fourth part does not prevent parsing; the third is still n3. Fewer than three parts are
    // refused, as below.
    EXPECT_TRUE(tcNumberInfo::FromFileName("a-b-c-d.ngrm", info));
    EXPECT_EQ(info.n3, "c");
    tcNumberInfo bad;
    EXPECT_FALSE(tcNumberInfo::FromFileName("1-2.ngrm", bad));
    EXPECT_FALSE(tcNumberInfo::FromFileName("sample.ngrm", bad));
}

TEST(IssueFile, DamagedFilesAreRefusedCleanly)
{
    const std::string good = IssueFiles::XmlIssue(Header(133120), kPage, 1);
    std::string inflated;
    // To cut inside the header, the plain bytes are shortened and deflated again. Cutting the
    // packed bytes would only repeat the truncated stream case.
    RawDeflate::Inflate(good, inflated, 1 << 20);
    struct Case {
        std::string bytes;
        const char* what;
    };
    const Case cases[] = {
        {good.substr(0, good.size() / 2), "truncated stream"},
        {"not deflate at all", "garbage"},
        {"", "empty file"},
        {RawDeflate::Deflate(inflated.substr(0, 100)), "header cut short"},
        {IssueWriter::Pack(Header(132000), OldBody(), 128), "128 pages"},
        {IssueWriter::Pack(Header(132000), OldBody(), 2), "fewer records than pages"},
        {IssueFiles::XmlIssue(Header(133120), "<page sizex=\"3\" sizey=\"2\">1</page>"), "page the model refuses"},
        {IssueFiles::XmlIssue(Header(133120), ""), "no pages"},
        {IssueFiles::XmlIssue(Header(133120), "<page"), "malformed XML"},
    };
    for (const Case& c : cases) {
        auto l = LoadBytes(c.bytes);
        EXPECT_FALSE(l->ok) << c.what;
        ASSERT_EQ(l->sink.shown.size(), 1u) << c.what;
        EXPECT_EQ(l->sink.shown[0].text, kDamaged) << c.what;
        // No partial result stays behind: with one record and a count of 2, the first page is
        // readable, yet the list ends up empty.
        EXPECT_TRUE(l->issue->pages.empty()) << c.what;
    }
}

TEST(IssueFile, OpenForPlayChoosesTheProgressFileOfTheMode)
{
    for (int mode : {0, 1}) {
        GetOptions().CurType = mode;
        auto l = LoadBytes(IssueFiles::XmlIssue(Header(133120), kPage + kPage));
        ASSERT_TRUE(l->ok);
        ASSERT_TRUE(l->issue->OpenForPlay(IssueFiles::OptionsKit()));
        EXPECT_TRUE(l->issue->progressPath.EndsWith(mode == 0 ? "/7-9-3001.pjs" : "/7-9-3001.xjs"));
        // The current page is a pointer to the element in pages, not a copy.
        EXPECT_EQ(l->issue->currentPage, &l->issue->pages[0]);
        EXPECT_TRUE(l->issue->loaded);
        // The second page is prepared too, although the first is current. Its line holds a single
        // run of two cells, hence one number.
        EXPECT_EQ(l->issue->pages[1].board.Line(1, 0).numbers.size(), 1u); // prepared
    }
    GetOptions().CurType = 0;

    RecordingSink sink;
    NGNumber stray(sink, GetOptions().UserDir());
    tcNumberInfo info;
    const std::string path = IssueFiles::UserDir() + "/stray.issue";
    TempDir::WriteFile(path, IssueFiles::XmlIssue(Header(133120), kPage));
    ASSERT_TRUE(stray.LoadFrom(wxString::FromUTF8(path), info, true));
    EXPECT_FALSE(stray.OpenForPlay(IssueFiles::OptionsKit())); // no ".ngrm": no progress path can be formed
    // A successful LoadFrom does not set loaded; that takes a successful OpenForPlay.
    EXPECT_FALSE(stray.loaded);
}

TEST(IssueFile, ContestAnswersOfPagesAndIssue)
{
    // Kind 1 on both pages: cells 0..4 of row 0; the user fills cells 0 and 2.
    const std::string kind1 = "<page sizex=\"5\" sizey=\"1\" name=\"\xD0\x82\xD0\x91\" konkurs=\"1\" "
                              "ciphers=\"00000100020003000400\">11111</page>";
    // Each group of four cipher digits names one cell, column first and then row: 0300 is column
    // 3, row 0.
    auto l = LoadBytes(IssueFiles::XmlIssue(Header(133120), kind1 + kind1));
    ASSERT_TRUE(l->ok && l->issue->OpenForPlay(IssueFiles::OptionsKit()));
    for (NGPage& page : l->issue->pages) {
        page.SetCell(0, 0, 1);
        page.SetCell(2, 0, 1);
    }
    l->issue->pages[1].title = wxString::FromUTF8("ЯБ");
    std::vector<wxString> keywords, labels;
    l->issue->ContestAnswers(keywords, labels);
    // The first page's title still has its hidden letter and gives an empty keyword; the second
    // has been completed and gives its title.
    EXPECT_EQ(keywords, (std::vector<wxString>{"", wxString::FromUTF8("ЯБ")}));
    // Labels count the unfilled cipher cells from one, so cells 1, 3 and 4 read 245. The sum below
    // counts from zero: 8 a page, 16 for both.
    EXPECT_EQ(labels, (std::vector<wxString>{"245", "245"}));
    EXPECT_EQ(l->issue->ContestAnswer(), "16"); // positions 1 + 3 + 4 unfilled on each page

    const std::string kind2 = "<page sizex=\"5\" sizey=\"1\" konkurs=\"2\" letters=\"ВГДЕ\" "
                              "ciphers=\"00000100020003000000\">11111</page>";
    auto k2 = LoadBytes(IssueFiles::XmlIssue(Header(133120), kind2 + kind1), true, "3002");
    ASSERT_TRUE(k2->ok && k2->issue->OpenForPlay(IssueFiles::OptionsKit()));
    k2->issue->pages[0].SetCell(1, 0, 1);
    // Pages of different kinds are joined, not summed. Filling cell 1 drops Г and leaves ВДЕ; the
    // fifth cipher has no letter and adds nothing. The second page is untouched, so all five of
    // its positions appear.
    EXPECT_EQ(k2->issue->ContestAnswer(), wxString::FromUTF8("ВДЕ12345"));
}

TEST(IssueFile, TheShippedSampleHoldsEveryKindOfCrossword)
{
    RecordingSink sink;
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    ASSERT_TRUE(issue.Load(info, true));
    ASSERT_GE(issue.pages.size(), 8u);
    // Each flag gathers over all pages, so the features may be spread across different crosswords.
    bool big = false, colours = false, mixed = false, hidden = false, wide = false, link = false, k1 = false,
         k2 = false, realTime = false;
    for (const NGPage& p : issue.pages) {
        big |= p.width >= 50 && p.height >= 50 && p.colourCount == 1;
        colours |= p.colourCount >= 3;
        mixed |= p.mixed;
        for (const LineSpec& s : p.board.lineSpecs) hidden |= !s.hidden.empty();
        wide |= p.width > p.height + 10;
        link |= p.IsLink();
        k1 |= p.contestKind == 1;
        k2 |= p.contestKind == 2;
        realTime |= p.realTime;
        EXPECT_TRUE(p.name.Contains(wxUniChar(0x0402))) << p.pageNumber;
    }
    EXPECT_TRUE(big && colours && mixed && hidden && wide && link && k1 && k2 && realTime);
    EXPECT_EQ(info.DisplayTitle(), wxString::FromUTF8("Сетчатик. Японские кроссворды №1"));

    RecordingSink oldSink;
    NGNumber old(oldSink, GetOptions().UserDir());
    tcNumberInfo oldInfo = IssueFiles::Install(NG_OLD_ISSUE);
    ASSERT_TRUE(old.Load(oldInfo, true));
    // A version below kXmlVersion means these pages came through the binary body.
    EXPECT_LT(old.version, NGNumber::kXmlVersion);
    ASSERT_EQ(old.pages.size(), 2u);
    EXPECT_EQ(old.pages[0].name, wxString::FromUTF8("ЛЂСТ"));
    EXPECT_EQ(old.pages[1].colourCount, 2);
    EXPECT_TRUE(old.pages[1].realTime);
}
