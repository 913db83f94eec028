// Damaged issue and progress files: every read must end in a clean yes or no
// (run under the sanitizers in CI).
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "common/IssueFiles.h"
#include "settings/NGOptions.h"
#include "model/PlayKit.h"
#include "common/RecordingSink.h"
#include "common/TempDir.h"
#include "model/NGNumber.h"
#include "model/ProgressFile.h"
#include "base/RawDeflate.h"
#include "base/XmlReader.h"
#include "model/IssueWriter.h"

namespace {

std::string Mutate(std::string bytes, std::mt19937& rng)
{
    if (bytes.empty()) return bytes;
    switch (rng() % 4) {
    case 0: bytes.resize(rng() % bytes.size()); break;
    case 1:
        for (int i = 1 + rng() % 8; i > 0; --i) bytes[rng() % bytes.size()] ^= char(1 << (rng() % 8));
        break;
    case 2: {
        const size_t a = rng() % bytes.size(), b = rng() % bytes.size(), n = 1 + rng() % 32;
        for (size_t i = 0; i < n && a + i < bytes.size() && b + i < bytes.size(); ++i) std::swap(bytes[a + i], bytes[b + i]);
        break;
    }
    default:
        for (int i = 1 + rng() % 4; i > 0; --i) bytes[rng() % bytes.size()] = char(rng());
    }
    return bytes;
}

void TryOpen(const std::string& packed, const tcNumberInfo& info, int& opened)
{
    IssueFiles::Write(info, packed);
    RecordingSink sink;
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo copy = info;
    if (!issue.Load(copy, true)) {
        EXPECT_EQ(sink.shown.size(), 1u);
        EXPECT_TRUE(issue.pages.empty());
        return;
    }
    if (issue.OpenForPlay(IssueFiles::OptionsKit())) {
        ++opened;
        issue.currentPage->SetCell(0, 0, 1);
        issue.loaded = false; // keep the real progress files out of it
    }
}

} // namespace

TEST(IssueCorruption, DamagedIssueFilesNeverCrash)
{
    std::mt19937 rng(2024);
    for (const char* source : {NG_SAMPLE_ISSUE, NG_OLD_ISSUE}) {
        const std::string packed = TempDir::ReadFile(source);
        std::string plain;
        ASSERT_EQ(RawDeflate::Inflate(packed, plain, 1 << 24), RawDeflate::Result::Complete);
        const tcNumberInfo info = IssueFiles::Info("9", "9", "9999");
        int opened = 0;
        for (int i = 0; i < 300; ++i) {
            TryOpen(Mutate(packed, rng), info, opened);                         // damage to the container
            TryOpen(RawDeflate::Deflate(Mutate(plain, rng)), info, opened);     // damage inside the body
        }
        EXPECT_GT(opened, 0) << source;
    }
}

TEST(IssueCorruption, DamagedProgressFilesNeverCrash)
{
    const tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    RecordingSink sink;
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo copy = info;
    ASSERT_TRUE(issue.Load(copy, true) && issue.OpenForPlay(IssueFiles::OptionsKit()));
    for (NGPage& page : issue.pages) page.SetCell(1, 1, 1);
    issue.pages[7].board.paths = {{{3, 0}, {2, 0}}};
    const std::string good = ProgressFile::Encode(issue.pages);
    std::mt19937 rng(99);
    for (int i = 0; i < 2000; ++i) {
        const size_t restored = ProgressFile::Decode(Mutate(good, rng), issue.pages);
        EXPECT_LE(restored, issue.pages.size());
        for (const NGPage& page : issue.pages)
            for (const CellPath& path : page.board.paths)
                for (auto [x, y] : path) EXPECT_TRUE(page.board.grid.Contains(x, y));
    }
    issue.loaded = false;
}

// A header is read from the file's start only: a huge file of junk or a
// huge issue costs the library scan one small read.
TEST(IssueCorruption, HeadersAreReadFromTheStartOnly)
{
    std::mt19937 rng(5);
    std::string noise(size_t(8) << 20, '\0');
    for (char& c : noise) c = char(rng());
    const std::string packed = RawDeflate::Deflate(noise);
    size_t requested = 0, at = 0;
    std::string out;
    const auto result = RawDeflate::InflateFrom(
        [&] {
            const std::string_view piece = std::string_view(packed).substr(at, 4096);
            at += piece.size();
            requested += piece.size();
            return piece;
        },
        out, NGNumber::kHeaderSize);
    EXPECT_EQ(result, RawDeflate::Result::Partial);
    EXPECT_EQ(out, noise.substr(0, NGNumber::kHeaderSize));
    EXPECT_LE(requested, size_t(64) << 10);

    // In pieces end to end: the same bytes back, whatever the stream's size.
    ASSERT_EQ(RawDeflate::Inflate(packed, out, noise.size() + 1), RawDeflate::Result::Complete);
    EXPECT_EQ(out, noise);

    // A 5 GB file that is not an issue: refused at its first bytes.
    TempDir dir;
    const std::string big = dir / "2-1-5.ngrm";
    { std::ofstream(big, std::ios::binary) << "junk"; }
    std::filesystem::resize_file(big, (uint64_t(5) << 30)); // sparse: no disk taken
    uint32_t numbers[3];
    EXPECT_FALSE(NGNumber::HeaderNumbers(wxString::FromUTF8(big), numbers));
    EXPECT_EQ(RawDeflate::InflateFile(wxString::FromUTF8(big), out, NGNumber::kHeaderSize), RawDeflate::Result::Damaged);
}

// A small file whose body inflates to millions of empty elements is
// refused by counting them, before any tree is built; a body of the largest
// real pages reads.
TEST(IssueCorruption, MillionsOfEmptyElementsAreRefusedBeforeParsing)
{
    std::string body = "<?xml version=\"1.0\"?><issue>";
    body.reserve(NGNumber::kMaxBodyMarkup * 4 + 64);
    for (size_t i = 0; i <= NGNumber::kMaxBodyMarkup; ++i) body += "<a/>";
    body += "</issue>";
    pugi::xml_document doc;
    EXPECT_EQ(XmlReader::Read(body, doc, NGNumber::kMaxBodyMarkup), XmlReader::Outcome::TooLarge);
    EXPECT_FALSE(doc.document_element());
    IssueHeader h;
    h.n1 = 3;
    h.n2 = 1;
    h.n3 = 3;
    h.name = "Bomb";
    h.date = "01.01.26";
    const std::string packed = IssueWriter::Pack(h, body, 1);
    EXPECT_LT(packed.size(), size_t(1) << 20);
    const tcNumberInfo info = IssueFiles::Info("3", "1", "3");
    IssueFiles::Write(info, packed);
    RecordingSink sink;
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo read = info;
    EXPECT_FALSE(issue.Load(read, true));
    EXPECT_TRUE(issue.pages.empty());

    // 255 pages of 255 × 255 with every line special: far inside the count.
    std::string big = "<issue>";
    for (int p = 0; p < 255; ++p) {
        big += "<page sizex=\"255\" sizey=\"255\">" + std::string(255 * 255, '0');
        for (int l = 0; l < 510; ++l) big += "<line number=\"" + std::to_string(l) + "\" dest=\"0\" mixed=\"1\"/>";
        big += "</page>";
    }
    EXPECT_LT(XmlReader::MarkupCount(big), NGNumber::kMaxBodyMarkup / 2);
}
