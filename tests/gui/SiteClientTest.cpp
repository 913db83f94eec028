/*
 * Runs SiteClient against a loopback HTTP server whose responder picks an answer by the path in
 * the request, then checks what reaches the tree, the message boxes, the user folder and the
 * options. In every test the server starts first, SignedIn points the global SiteLink at it, and
 * LoadSiteCatalogue is called on the tree of a real NGFileDlg. The options and SiteLink are shared
 * by the whole process, and SignedIn itself puts back only the host. Dialogs live in inner scopes
 * so that they are gone before their parent frame is destroyed.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "site/SiteLink.h"
#include "gui/MessageBoxSink.h"
#include "common/GuiWait.h"
#include "common/IssueFiles.h"
#include "common/LocalHttpServer.h"
#include "common/ExpectBox.h"
#include "common/TempDir.h"
#include "common/UserKeys.h"
#include "library/NGFileDlg.h"
#include "library/tcNumberTree.h"
#include "model/NGNumber.h"
#include "base/RawDeflate.h"
#include "settings/NGOptions.h"
#include "site/CustomHtmlWindow.h"
#include "site/SiteCatalogue.h"
#include "site/SiteClient.h"


namespace {

// The length is counted in bytes, not letters, so Cyrillic text and compressed bodies arrive
// whole: "Журнал" is 6 letters but adds 12 to Content-Length in UTF-8.
std::string Http(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The options pointed at a loopback site, signed in as a reader; the
// site's host put back when the test ends, however it ends.
struct SignedIn {
    // The old host is copied in the initializer list, before the body overwrites it. A null
    // lastNews leaves the stored stamp as it was.
    SignedIn(const std::string& host, const char* lastNews = nullptr) : o(GetOptions()), savedHost(SiteLink::Get().host)
    {
        SiteLink::Get().host = host;
        o.Login = "reader";
        o.Pass = "secret";
        if (lastNews) o.LastCheckedNews = lastNews;
    }
    ~SignedIn() { SiteLink::Get().host = savedHost; }
    NGOptions& o;
    const std::string savedHost;
};

} // namespace

TEST(SiteClient, CatalogueInTheTreeAndDownloadOpensTheIssue)
{
    IssueHeader h;
    h.n1 = 5;
    h.n2 = 12;
    h.n3 = 345;
    h.name = "Site";
    h.date = "01.12.26";
    const std::string issueBytes = IssueFiles::XmlIssue(h, "<page sizex=\"2\" sizey=\"1\">10</page>");
    const std::string catalogue =
        "<list lastnews=\"same\"><s title=\"Журнал\"><i n1=\"5\" n2=\"12\" n3=\"345\" date=\"01.12.26\" name=\"Site\" "
        "path=\"/a/b/\"/><i n1=\"2\" n2=\"1\" n3=\"2801\" date=\"05.01.26\" name=\"Sample\" path=\"/a/b/\"/>"
        // A hostile entry: numbers that would lead the issue's files out of the user folder.
        "<i n1=\"../../../victim/2\" n2=\"1\" n3=\"9\" name=\"Evil\" path=\"/a/b/\"/></s></list>";
    // The responder captures the catalogue and the issue by reference, so both are declared before
    // the server and outlive it.
    LocalHttpServer server("");
    server.SetResponder([&](const std::string& request) {
        if (request.find("/auto/price_list.php") != std::string::npos) return Http(catalogue);
        if (request.find("/auto/download_bought.php") != std::string::npos) return Http(issueBytes);
        return Http("");
    });
    // The stamp equals the catalogue's lastnews, which keeps the news window out of this test.
    SignedIn site(server.Address(), "same");
    NGOptions& o = site.o;
    // With this set, the tree leaves out issues already on disk; 2-1-2801, installed below, is the
    // one it applies to.
    o.HideDiskNumbers = true;
    IssueFiles::Install(NG_SAMPLE_ISSUE); // 2801 is on the computer already

    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    MessageBoxSink boxes(frame);
    BoxLog sink;
    {
        NGFileDlg dlg(frame, boxes);
        tcNumberTree& tree = *dlg.tree();
        SiteClient client(&dlg, boxes);
        client.LoadSiteCatalogue(tree);
        EXPECT_TRUE(sink.shown.empty());
        // Of the three entries only the one with a path in n1 is dropped. 2801 still counts here
        // although the tree hides it, hence 2 here and 1 child under "b" below.
        ASSERT_EQ(tree.siteIssues().size(), 2u);
        const wxTreeListItem section = tree.FindChild(tree.SiteRoot(), wxString::FromUTF8("Журнал"));
        ASSERT_TRUE(section.IsOk());
        // Site folders become groups; the issue on the computer is not repeated.
        const wxTreeListItem a = tree.FindChild(section, "a");
        ASSERT_TRUE(a.IsOk());
        const wxTreeListItem b = tree.FindChild(a, "b");
        ASSERT_TRUE(b.IsOk());
        int children = 0;
        for (wxTreeListItem c = tree.GetFirstChild(b); c.IsOk(); c = tree.GetNextSibling(c)) ++children;
        EXPECT_EQ(children, 1);

        // Opening the site issue downloads it first.
        ASSERT_TRUE(tree.SelectIssue(tree.SiteRoot(), 345));
        // ShowModal blocks, so the opening is queued beforehand and runs inside the dialog's own
        // event loop.
        dlg.CallAfter([&dlg] { dlg.OpenSelected(false); });
        ASSERT_EQ(dlg.ShowModal(), wxID_OK);
        auto issue = dlg.TakeIssue();
        ASSERT_NE(issue, nullptr);
        static_cast<NGNumber*>(issue.get())->loaded = false;
    }
    EXPECT_TRUE(std::filesystem::exists(IssueFiles::UserDir() + "/5-12-345.ngrm"));
    // Kept in a named variable because the reference below points into it. The download is the
    // last request, as it follows the catalogue's.
    const auto requests = server.Requests();
    const std::string& download = requests.back();
    // In a multipart form a blank line parts a field's header from its value, so each search ties
    // the value to its field name.
    EXPECT_NE(download.find("name=\"fn\"\r\n\r\n5-12-345.ngrm"), std::string::npos);
    EXPECT_NE(download.find("name=\"arh\"\r\n\r\na"), std::string::npos);
    EXPECT_NE(download.find("name=\"login\"\r\n\r\nreader"), std::string::npos);

    // An empty profile asks for it before the catalogue.
    o.Login = "";
    {
        NGFileDlg dlg(frame, boxes);
        SiteClient client(&dlg, boxes);
        int profiles = 0;
        // Stands in for the profile window and only counts, so nothing waits for input.
        client.showProfile = [&] { ++profiles; };
        sink.shown.clear();
        wxTEST_DIALOG(client.LoadSiteCatalogue(*dlg.tree()), ExpectBox(sink));
        EXPECT_EQ(profiles, 1);
        ASSERT_FALSE(sink.shown.empty());
        EXPECT_EQ(sink.shown[0].caption, "Пустой профиль");
    }
    // No site to reach: one box, in Russian (a second would fail here).
    o.Login = "reader";
    // Nothing is expected to listen on port 1, so the connection is refused at once instead of
    // timing out.
    SiteLink::Get().host = "127.0.0.1:1";
    {
        NGFileDlg dlg(frame, boxes);
        SiteClient client(&dlg, boxes);
        sink.shown.clear();
        wxTEST_DIALOG(client.LoadSiteCatalogue(*dlg.tree()), ExpectBox(sink));
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].caption, "Ошибка соединения!");
        // rfind from position 0 returns 0 only when the text starts with this string; what follows
        // it may vary.
        EXPECT_EQ(sink.shown[0].text.rfind("Обмен с сайтом 127.0.0.1:1 не удался.\n\nСайт не принимает соединение", 0), 0u)
            << sink.shown[0].text;
    }
    o.HideDiskNumbers = false;
    frame->Destroy();
}

// A site that accepts the connection and says nothing: the window stays
// alive, the progress dialog's Cancel (Escape) ends the wait at once, and
// nothing else is said.
TEST(SiteClient, ASilentSiteIsCancelledFromTheProgressDialog)
{
    LocalHttpServer server("");
    server.SetStreamer([](const LocalHttpServer::Send& send) {
        while (send("")) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    SignedIn site(server.Address());
    // The 20 second bound below proves a cancel only while the silence limit is longer than that.
    ASSERT_EQ(SiteLink::Get().silenceSeconds, 30);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    MessageBoxSink boxes(frame);
    {
        NGFileDlg dlg(frame, boxes);
        SiteClient client(&dlg, boxes);
        std::atomic<bool> pressed{false};
        // LoadSiteCatalogue keeps this thread busy, so Escape has to come from another one. No
        // ASSERT may stand between here and the join: returning early would destroy a joinable
        // thread and terminate the program.
        std::thread user = UserKeys::EscapeWhenShown("Соединение с сайтом", pressed);
        const auto start = std::chrono::steady_clock::now();
        client.LoadSiteCatalogue(*dlg.tree()); // any message box would fail the test
        const auto waited = std::chrono::steady_clock::now() - start;
        pressed = true;
        user.join();
        EXPECT_LT(waited, std::chrono::seconds(20)); // ended by the user, long before the site's silence limit
        EXPECT_TRUE(client.cancelled());
        EXPECT_TRUE(dlg.tree()->siteIssues().empty());
        EXPECT_FALSE(dlg.tree()->GetFirstChild(dlg.tree()->SiteRoot()).IsOk()); // selecting it again retries
    }
    frame->Destroy();
}

TEST(SiteClient, NewsShownOnceWhenTheStampChangesAndOnlyWebLinksLeave)
{
    const std::string news = "<html><body><a href=\"https://example.org/contest\">Конкурс</a> "
                             "<a href=\"file:///etc/passwd\">f</a> <a href=\"run.desktop\">r</a></body></html>";
    std::string stamp = "2026-12-16";
    LocalHttpServer server("");
    server.SetResponder([&](const std::string& request) {
        // The news travels compressed, while the saved file is compared with the plain text, so
        // the client must unpack it before saving.
        if (request.find("/auto/news.php") != std::string::npos) return Http(RawDeflate::Deflate(news, 15));
        // Built anew for each request from the captured stamp, so changing the stamp between loads
        // changes the next answer.
        const std::string attribute = stamp.empty() ? "" : " lastnews=\"" + stamp + "\"";
        return Http("<list" + attribute + "><s title=\"Пусто\"/></list>");
    });
    SignedIn site(server.Address(), "old");
    NGOptions& o = site.o;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    MessageBoxSink boxes(frame);
    BoxLog sink;
    {
        NGFileDlg dlg(frame, boxes);
        SiteClient client(&dlg, boxes);
        int shownNews = 0;
        std::vector<wxString> launched;
        // Called from within LoadSiteCatalogue in place of showing the dialog, so the links are
        // clicked while the news window exists.
        client.runDialog = [&](wxDialog& dialog) {
            ++shownNews;
            auto* html = dynamic_cast<CustomHtmlWindow*>(dialog.FindWindow("htmlWindow"));
            EXPECT_NE(html, nullptr);
            // A plain check, since ASSERT returns void and cannot be used in a lambda that returns
            // int.
            if (!html) return 0;
            // Records the address instead of starting a browser. Three links are clicked and one
            // entry is expected.
            html->launch = [&](const wxString& href) { launched.push_back(href); };
            const wxString page = html->GetOpenedPage();
            for (const char* href : {"https://example.org/contest", "file:///etc/passwd", "run.desktop"})
                html->OnLinkClicked(wxHtmlLinkInfo(href));
            EXPECT_EQ(html->GetOpenedPage(), page); // the news stay in the window
            return 0;
        };
        client.LoadSiteCatalogue(*dlg.tree());
        EXPECT_EQ(shownNews, 1);
        EXPECT_EQ(launched, std::vector<wxString>{"https://example.org/contest"});
        // The stored stamp is what keeps the second load quiet.
        EXPECT_EQ(o.LastCheckedNews, "2026-12-16");
        EXPECT_EQ(TempDir::ReadFile(IssueFiles::UserDir() + "/lastnews.html"), news);

        client.LoadSiteCatalogue(*dlg.tree()); // same stamp: no news
        stamp.clear();                          // no stamp at all: no news either
        client.LoadSiteCatalogue(*dlg.tree());
        EXPECT_EQ(shownNews, 1);
        EXPECT_EQ(o.LastCheckedNews, "2026-12-16");
        EXPECT_TRUE(sink.shown.empty());
    }
    frame->Destroy();
}

// A catalogue of a million entries (a broken or hostile site) is read off
// the window's thread and cut at the first 20 000, said in one box; the
// dialog then lists them.
TEST(SiteClient, AHugeCatalogueIsCutAndSaid)
{
    std::string catalogue = "<list lastnews=\"same\"><s title=\"Журнал\">";
    // Every n3 is different, from 1 to 1000000, so the shorter result cannot come from merged
    // duplicates. The text comes to about 30 MB.
    for (int i = 0; i < 1000000; ++i) catalogue += "<i n1=\"9\" n2=\"1\" n3=\"" + std::to_string(i + 1) + "\"/>";
    catalogue += "</s></list>";
    LocalHttpServer server("");
    server.SetResponder([&](const std::string& request) {
        return request.find("/auto/price_list.php") != std::string::npos ? Http(catalogue) : Http("");
    });
    SignedIn site(server.Address(), "same");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    {
        MessageBoxSink boxes(frame);
        BoxLog sink;
        NGFileDlg dlg(frame, boxes);
        SiteClient client(&dlg, boxes);
        wxTEST_DIALOG(client.LoadSiteCatalogue(*dlg.tree()), ExpectBox(sink));
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].caption, "Список номеров");
        EXPECT_EQ(sink.shown[0].text, "Сайт прислал список длиннее 20 000 номеров; показаны первые 20 000.");
        // The message checked above spells the limit out, so a change to kMaxIssues needs both to
        // change.
        EXPECT_EQ(dlg.tree()->siteIssues().size(), SiteCatalogue::kMaxIssues);
    }
    frame->Destroy();
}
