// The site client against a site that means harm or has broken down: answers
// that never end or inflate without bound, silence, a trickle. Each request
// must end, within its limits, with the usual failure message or a cancel.
#include <chrono>
#include <gtest/gtest.h>

#include "site/SiteLink.h"
#include "site/SiteExchange.h"
#include <thread>

#include "common/LocalHttpServer.h"
#include "common/RecordingSink.h"
#include "base/RawDeflate.h"
#include "settings/NGOptions.h"
#include "base/CurlPost.h"

namespace {

struct HostileSite {
    HostileSite()
    {
        SiteLink::Get().host = server.Address();
        SiteLink::Get().answerLimit = size_t(1) << 20;
        SiteLink::Get().silenceSeconds = 1;
        SiteLink::Get().runTransfer = nullptr;
    }
    ~HostileSite()
    {
        SiteLink::Get().host = saved;
        SiteLink::Get().answerLimit = CurlPost::kMaxAnswer;
        SiteLink::Get().silenceSeconds = CurlPost::kSilenceSeconds;
        SiteLink::Get().runTransfer = nullptr;
    }
    std::string Request(RecordingSink& sink)
    {
        return SiteExchange::Send({"/auto/price_list.php"}, GetOptions(), sink, &cancelled);
    }
    bool cancelled = false;
    std::string saved = SiteLink::Get().host;
    LocalHttpServer server{""};
};

const char* kHeader = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n";

} // namespace

TEST(HostileSite, TheLimitsOfAnExchange)
{
    EXPECT_EQ(CurlPost::kMaxAnswer, size_t(64) << 20);
    EXPECT_EQ(CurlPost::kSilenceSeconds, 30);
    EXPECT_EQ(SiteLink::Get().answerLimit, CurlPost::kMaxAnswer);
    EXPECT_EQ(SiteLink::Get().silenceSeconds, CurlPost::kSilenceSeconds);
}

TEST(HostileSite, AnswersBeyondTheLimitAreRefused)
{
    HostileSite site;
    const std::string bomb = RawDeflate::Deflate(std::string(size_t(16) << 20, '<'), 31); // gzip
    ASSERT_LT(bomb.size(), size_t(100) << 10);
    struct Case {
        const char* name;
        std::function<void(const LocalHttpServer::Send&)> stream;
    } cases[] = {
        {"gzip bomb", [&](const LocalHttpServer::Send& send) {
             send(std::string(kHeader) + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(bomb.size()) +
                  "\r\n\r\n" + bomb);
         }},
        {"endless", [&](const LocalHttpServer::Send& send) {
             if (!send(std::string(kHeader) + "\r\n")) return;
             const std::string block(65536, 'x');
             while (send(block)) {}
         }},
    };
    for (const Case& c : cases) {
        site.server.SetStreamer(c.stream);
        RecordingSink sink;
        EXPECT_EQ(site.Request(sink), "") << c.name;
        ASSERT_EQ(sink.shown.size(), 1u) << c.name;
        EXPECT_EQ(sink.shown[0].caption, "Ошибка соединения!");
        EXPECT_NE(sink.shown[0].text.find(" не удался.\n\nОтвет сайта больше 1 МБ. (код 23)"), std::string::npos)
            << c.name << sink.shown[0].text;
    }
    // Just within the limit, a compressed answer is taken whole.
    const std::string fits = std::string((size_t(1) << 20) - 10, 'a');
    const std::string packed = RawDeflate::Deflate(fits, 31);
    site.server.SetStreamer([&](const LocalHttpServer::Send& send) {
        send(std::string(kHeader) + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(packed.size()) +
             "\r\n\r\n" + packed);
    });
    RecordingSink sink;
    EXPECT_EQ(site.Request(sink), fits);
    EXPECT_TRUE(sink.shown.empty());
}

TEST(HostileSite, SilenceIsGivenUpAndATrickleCanBeCancelled)
{
    HostileSite site;
    site.server.SetStreamer([](const LocalHttpServer::Send& send) {
        while (send("")) std::this_thread::sleep_for(std::chrono::milliseconds(20)); // says nothing
    });
    RecordingSink sink;
    EXPECT_EQ(site.Request(sink), "");
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].caption, "Ошибка соединения!");
    EXPECT_NE(sink.shown[0].text.find(" не удался.\n\nСайт ничего не передал за 1 с. (код 28)"), std::string::npos)
        << sink.shown[0].text;
    EXPECT_FALSE(site.cancelled);

    // One byte a second is a working transfer: only the user stops it. The
    // program's runner puts the exchange on a worker; here the test cancels.
    site.server.SetStreamer([](const LocalHttpServer::Send& send) {
        if (!send(std::string(kHeader) + "Content-Length: 100000\r\n\r\n")) return;
        while (send("x")) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    SiteLink::Get().runTransfer = [](const LongWork::Task& transfer) {
        const auto start = std::chrono::steady_clock::now();
        return LongWork::Run(transfer, [&](const LongWork::Control&) {
            return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2500);
        });
    };
    sink.shown.clear();
    EXPECT_EQ(site.Request(sink), "");
    EXPECT_TRUE(site.cancelled);
    EXPECT_TRUE(sink.shown.empty()); // a cancel is the user's own choice: no message
}
