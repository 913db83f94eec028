/*
 * Sends site requests to a local HTTP server that gives a canned answer, then compares the raw
 * requests it recorded and the messages caught by the sink. The helpers build that answer, read
 * the form part names back out of a request and point the shared SiteLink host at the server while
 * a test runs. The object from GetOptions is shared as well, so a proxy switched on in mid-test
 * stays on until it is switched off. The credentials test needs no server, as it reads back what
 * SetProxy stored.
 */
#include <gtest/gtest.h>

#include "site/SiteLink.h"
#include "site/SiteExchange.h"
#include <pugixml.hpp>

#include "common/LocalHttpServer.h"
#include "common/RecordingSink.h"
#include "common/TempDir.h"
#include "settings/NGOptions.h"
#include "base/CurlPost.h"

namespace {

std::string Http(const std::string& status, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The names of the form parts, in the order they were sent.
std::vector<std::string> PartNames(const std::string& request)
{
    std::vector<std::string> names;
    // The leading "; " keeps filename="..." from matching, so a file part gives one name. The 8 is
    // the length of the searched text, which puts at on the first letter of the name.
    for (size_t at = 0; (at = request.find("; name=\"", at)) != std::string::npos;) {
        at += 8;
        names.push_back(request.substr(at, request.find('"', at) - at));
    }
    return names;
}

struct Options {
    explicit Options(const std::string& host)
    {
        NGOptions& o = GetOptions();
        // Taken before the host is replaced; the destructor puts it back even when an ASSERT
        // leaves the test early.
        saved = SiteLink::Get().host;
        SiteLink::Get().host = host;
        o.Login = "reader";
        o.Pass = wxString::FromUTF8("пароль");
        o.UseProxy = false;
    }
    ~Options() { SiteLink::Get().host = saved; }
    std::string saved;
};

} // namespace

TEST(SiteRequest, FormPartsGoInTheirOrderWithTheSiteLogin)
{
    LocalHttpServer server(Http("200 OK", "<answer>1</answer>"));
    Options options(server.Address());
    NGOptions& o = GetOptions();
    RecordingSink sink;
    SiteRequest request{"/auto/news.php", {{"zeta", "z"}, {"alpha", wxString::FromUTF8("альфа")}, {"zeta", "second"}}};
    request.withLogin = true; // "second": the first value stays
    EXPECT_EQ(SiteExchange::Send(request, o, sink), "<answer>1</answer>");
    o.Proxy = "10.0.0.1"; // not read while UseProxy is off
    EXPECT_EQ(SiteExchange::Send({"/auto/news.php"}, o, sink), "<answer>1</answer>"); // same path, no fields
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // rfind from position 0 can match only at the start, so the request line must come first.
    EXPECT_EQ(requests[0].rfind("POST /auto/news.php HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(requests[0].find(std::string("User-Agent: ") + CurlPost::kUserAgent + "\r\n"), std::string::npos);
    // libcurl can add Expect: 100-continue to a POST by itself and wait for the server's go-ahead.
    EXPECT_EQ(requests[0].find("Expect:"), std::string::npos);
    EXPECT_NE(requests[0].find("Accept-Encoding: "), std::string::npos);
    EXPECT_NE(requests[0].find("multipart/form-data"), std::string::npos);
    // The fields went in as zeta, alpha, zeta and come out sorted by name behind the login, with
    // one zeta.
    EXPECT_EQ(PartNames(requests[0]), (std::vector<std::string>{"login", "pass", "alpha", "zeta"}));
    EXPECT_NE(requests[0].find("\r\n\r\nz\r\n"), std::string::npos);
    EXPECT_EQ(requests[0].find("second"), std::string::npos);
    EXPECT_NE(requests[0].find("\xE0\xEB\xFC\xF4\xE0"), std::string::npos); // "альфа" in windows-1251
    EXPECT_EQ(requests[1].rfind("POST /auto/news.php HTTP/1.1\r\n", 0), 0u);
    EXPECT_TRUE(PartNames(requests[1]).empty());
    EXPECT_TRUE(sink.shown.empty());
}

TEST(SiteRequest, FilesProxiesAndFailures)
{
    // A well-formed error page: read as XML it would be an answer without
    // anything in it, so the status decides.
    LocalHttpServer server(Http("500 Internal Server Error", "<html><body>oops</body></html>"));
    Options options(server.Address());
    NGOptions& o = GetOptions();
    RecordingSink sink;
    TempDir dir;
    TempDir::WriteFile(dir / "answers.xml", "<answer/>");
    const SiteRequest answers{"/contest/auto/post_answers.php", {{"fio", "F"}}, {{"file", wxString::FromUTF8(dir / "answers.xml")}}};
    pugi::xml_document doc;
    EXPECT_FALSE(SiteExchange::SendXml(answers, o, sink, doc)); // an error page: the site's failure with its status
    EXPECT_FALSE(doc.document_element());
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].caption, "Не могу соединиться с сайтом!");
    EXPECT_EQ(sink.shown[0].text, "Сайт ответил ошибкой 500.");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(PartNames(requests[0]), (std::vector<std::string>{"fio", "file"}));
    EXPECT_NE(requests[0].find("<answer/>"), std::string::npos);

    // Through a proxy: the request names the whole address.
    o.UseProxy = true;
    o.Proxy = "127.0.0.1";
    o.ProxyPort = wxString::Format("%d", server.port());
    // This name needs no lookup here: for plain HTTP the client hands the whole address to the
    // proxy, a part the test server plays.
    SiteLink::Get().host = "setchatik.example";
    SiteExchange::Send({"/auto/price_list.php"}, o, sink);
    EXPECT_EQ(server.Requests().back().rfind("POST http://setchatik.example/auto/price_list.php HTTP/1.1\r\n", 0), 0u);
    // Left on, the next request would go to the test server and get its 500 instead of a refused
    // connection.
    o.UseProxy = false;

    // A site that does not answer: one box, in Russian, with the code.
    sink.shown.clear();
    SiteLink::Get().host = "127.0.0.1:1";
    EXPECT_FALSE(SiteExchange::SendXml({"/auto/news.php"}, o, sink, doc));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].caption, "Ошибка соединения!");
    EXPECT_EQ(sink.shown[0].text, "Обмен с сайтом 127.0.0.1:1 не удался.\n\nСайт не принимает соединение: нет "
                                  "подключения к интернету или сайт недоступен. (код 7)");
}

TEST(SiteRequest, ProxyCredentials)
{
    RecordingSink sink;
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"", "", ""}, {"user", "", "user:"}, {"", "secret", ":secret"}, {"user", "secret", "user:secret"}};
    // The colon appears as soon as either half is set, so a lone password gives :secret, and two
    // empty halves give an empty string.
    for (auto [login, pass, want] : cases) {
        CurlPost post("h", "/p", sink);
        post.SetProxy("proxy", "3128", login, pass);
        EXPECT_EQ(post.credentials(), want);
        EXPECT_EQ(post.proxy(), "proxy");
    }
}
