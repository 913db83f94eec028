#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>

#include "base/RawDeflate.h"
#include "base/XmlReader.h"
#include "site/SiteCatalogue.h"

namespace {

const pugi::xml_document& Doc(const std::string& xml)
{
    static std::unique_ptr<pugi::xml_document> doc;
    doc = std::make_unique<pugi::xml_document>();
    XmlReader::Parse(xml, *doc);
    return *doc;
}


} // namespace

TEST(SiteCatalogue, IssuesOfTheCatalogueAnswer)
{
    wxString stamp;
    auto issues = SiteCatalogue::Parse(
        Doc("<list lastnews=\"2026-12-01\"><s title=\"Журнал\"><i n1=\"5\" n2=\"12\" n3=\"345\" date=\"01.12.26\" "
            "name=\"Номер\" path=\"/a/b/\"/><i n1=\"6\" n3=\"345\"/></s><s title=\"Пусто\"/></list>"),
        "old", stamp);
    EXPECT_EQ(stamp, "2026-12-01");
    ASSERT_EQ(issues.size(), 2u); // the same number twice: both listed
    EXPECT_EQ(issues[0].FileName(), "5-12-345.ngrm");
    EXPECT_EQ(issues[0].SiteFilePath(), "/a/b/5-12-345.ngrm");
    EXPECT_EQ(issues[0].section, wxString::FromUTF8("Журнал"));
    EXPECT_FALSE(issues[0].local);
    EXPECT_EQ(issues[1].name, wxString::FromUTF8("Журнал")); // no name: the section's
    // A name the site sent in windows-1251, or past the end of Unicode,
    // is read as windows-1251 rather than as a character the toolkit
    // cannot write back.
    const auto odd = SiteCatalogue::Parse(
        Doc("<list><s title=\"\xCD\xEE\xEC\xE5\xF0\"><i n1=\"5\" n2=\"1\" n3=\"1\" name=\"x\xF4\x90\x80\x80\"/></s></list>"),
        "old", stamp);
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].section, wxString::FromUTF8("Номер"));
    EXPECT_EQ(odd[0].name, wxString::FromUTF8("xфђЂЂ"));
    SiteCatalogue::Parse(Doc("<list/>"), "old", stamp);
    EXPECT_EQ(stamp, "old"); // no stamp: never news
}

// The numbers become a file name in the user folder: anything but plain
// digits within 32 bits drops the issue from the catalogue.
TEST(SiteCatalogue, NumbersFromTheSiteAreDigitsOnly)
{
    const std::pair<const char*, bool> cases[] = {
        {"n1=\"5\" n2=\"12\" n3=\"345\"", true},
        {"n1=\"0\" n2=\"\" n3=\"4294967295\"", true},
        {"n1=\"../../../victim/2\" n2=\"1\" n3=\"1\"", false},
        {"n1=\"5\" n2=\"..\" n3=\"1\"", false},
        {"n1=\"5\" n2=\"1\" n3=\"1/../../x\"", false},
        {"n1=\"-1\" n2=\"1\" n3=\"1\"", false},
        {"n1=\" 5\" n2=\"1\" n3=\"1\"", false},
        {"n1=\"5\" n2=\"1\" n3=\"4294967296\"", false},
        {"n1=\"5\" n2=\"1e3\" n3=\"1\"", false},
        {"n1=\"\xD9\xA3\" n2=\"1\" n3=\"1\"", false}, // an Arabic-Indic digit
    };
    for (auto [attrs, listed] : cases) {
        wxString stamp;
        const auto issues = SiteCatalogue::Parse(Doc(std::string("<l><s title=\"T\"><i ") + attrs + "/></s></l>"), "", stamp);
        EXPECT_EQ(issues.size(), listed ? 1u : 0u) << attrs;
    }
    tcNumberInfo evil;
    evil.n1 = "..";
    evil.n2 = "..";
    evil.n3 = "/x";
    evil.ext = ".ngrm";
    EXPECT_EQ(evil.FilePath("/home/u/data"), ""); // never a path outside the folder
    evil.n3 = "3";
    EXPECT_EQ(evil.FilePath("/home/u/data"), "/home/u/data/..-..-3.ngrm");
}

TEST(SiteCatalogue, DownloadFieldsAndNames)
{
    const std::tuple<const char*, const char*, const char*, const char*, bool> cases[] = {
        {"/a/b/5-12-345.ngrm", "", "a", "5-12-345.ngrm", true},
        {"5-12-345.ngrm", "", "", "5-12-345.ngrm", true},
        {"c/5-1-2.ngrm", "c", "", "5-1-2.ngrm", true},
        {"x/y/..", "x", "y", "..", false},
        {"x/", "", "", "x", true},
    };
    for (auto [path, code, arh, fn, bare] : cases) {
        const auto d = SiteCatalogue::FieldsFor(path);
        EXPECT_EQ(d.code, code) << path;
        EXPECT_EQ(d.arh, arh) << path;
        EXPECT_EQ(d.fn, fn) << path;
        EXPECT_EQ(d.BareName(), bare) << path;
    }
    EXPECT_EQ(SiteCatalogue::NumberOf("5-12-345.ngrm"), 345);
    EXPECT_EQ(SiteCatalogue::NumberOf("5-12.ngrm"), 0);
}

TEST(SiteCatalogue, NewsIsZlibOrGzip)
{
    const std::string html = "<html><body>Новости</body></html>";
    EXPECT_EQ(SiteCatalogue::Inflate(RawDeflate::Deflate(html, 15)), html);      // zlib
    EXPECT_EQ(SiteCatalogue::Inflate(RawDeflate::Deflate(html, 15 + 16)), html); // gzip
    EXPECT_EQ(SiteCatalogue::Inflate(html), "");                     // not compressed: nothing
}

// A catalogue longer than any newspaper's is cut at kMaxIssues and says so;
// a reading asked to stop ends with nothing more read.
TEST(SiteCatalogue, ALongAnswerIsCutAndReadingStopsWhenAsked)
{
    std::string xml = "<list><s title=\"Журнал\">";
    for (size_t i = 0; i < SiteCatalogue::kMaxIssues + 5; ++i)
        xml += "<i n1=\"1\" n2=\"1\" n3=\"" + std::to_string(i + 1) + "\"/>";
    xml += "</s></list>";
    const pugi::xml_document& doc = Doc(xml);
    wxString stamp;
    bool cut = false;
    std::vector<tcNumberInfo> issues = SiteCatalogue::Parse(doc, "", stamp, nullptr, &cut);
    EXPECT_TRUE(cut);
    EXPECT_EQ(issues.size(), SiteCatalogue::kMaxIssues);
    std::atomic<bool> cancel{true};
    issues = SiteCatalogue::Parse(doc, "", stamp, &cancel, &cut);
    EXPECT_TRUE(issues.empty());
    EXPECT_FALSE(cut);
}
