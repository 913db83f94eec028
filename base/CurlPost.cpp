/*
 * Sends a multipart form to the site over HTTP and gives back the body of the answer. Fields and
 * files are gathered first; Transfer then builds the form, runs the exchange and leaves its
 * outcome in the members, from which ReportError makes the message. Two callbacks can end a
 * running exchange: Append when the answer grows too large, Progress on a cancel or a long
 * silence. Transfer sorts these cases from ordinary transport errors afterwards.
 */
#include "base/CurlPost.h"
#include "base/CurlLibrary.h"
#include "base/MessageSink.h"

#include <chrono>
#include <cstring>

namespace {

struct Receiver {
    std::string body;
    size_t limit;
    bool tooLarge = false;
};

size_t Append(char* data, size_t size, size_t count, void* target)
{
    auto* receiver = static_cast<Receiver*>(target);
    const size_t bytes = size * count;
    // Compared by subtraction so that the sum cannot overflow. The body does not pass the limit,
    // so the difference stays at zero or above: with a limit of 100 and 90 bytes held, 10 more are
    // taken and 11 are refused.
    if (bytes > receiver->limit - receiver->body.size()) {
        receiver->tooLarge = true;
        return 0; // stops the transfer
    }
    receiver->body.append(data, bytes);
    return bytes;
}

// Called by the library at least once a second, also while nothing moves.
struct Watch {
    std::atomic<bool>* cancel;
    std::chrono::seconds silence;
    // No real byte count is -1, so the first call counts as movement and restarts the clock.
    curl_off_t down = -1, up = -1;
    std::chrono::steady_clock::time_point lastMove = std::chrono::steady_clock::now();
    bool silent = false;
};

int Progress(void* target, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up)
{
    auto* watch = static_cast<Watch*>(target);
    // A non-zero result makes the library end the transfer with CURLE_ABORTED_BY_CALLBACK. The
    // silence below ends it with the same code, so `silent` is what tells the two apart.
    if (watch->cancel && watch->cancel->load()) return 1;
    const auto now = std::chrono::steady_clock::now();
    // Movement in either direction counts, so a long upload is not taken for silence while the
    // site has yet to answer.
    if (down != watch->down || up != watch->up) {
        watch->down = down;
        watch->up = up;
        watch->lastMove = now;
    } else if (now - watch->lastMove >= watch->silence) {
        watch->silent = true;
        return 1;
    }
    return 0;
}

} // namespace

CurlPost::CurlPost(const std::string& host, const std::string& path, MessageSink& sink)
    : m_host(host), m_path(path), m_sink(sink)
{
}

CurlPost::~CurlPost() = default;

void CurlPost::SetProxy(const std::string& proxy, const std::string& port, const std::string& login,
                        const std::string& password)
{
    m_proxy = proxy;
    m_port = port;
    // One of the two is enough: a login "a" without a password becomes "a:". An empty string means
    // that no credentials are passed on.
    m_credentials = (!login.empty() || !password.empty()) ? login + ":" + password : std::string();
}

void CurlPost::AddField(const std::string& name, const std::string& value)
{
    m_parts.push_back({name, std::string(value.c_str()), false}); // up to the first NUL
}

// Only the path is kept here. The file is opened for the transfer, so it has to stay in place
// until then.
void CurlPost::AddFile(const std::string& name, const std::string& path)
{
    m_parts.push_back({name, path, true});
}

std::string CurlPost::Perform()
{
    std::string body = Transfer();
    ReportError();
    return body;
}

void CurlPost::ReportError()
{
    // A cancel was the user's own wish and needs no message.
    if (m_errorCode == 0 || m_cancelled) return;
    m_sink.Show(wxString::FromUTF8("Обмен с сайтом ") + wxString::FromUTF8(m_host) + wxString::FromUTF8(" не удался.\n\n") +
                    wxString::FromUTF8(m_errorText) + wxString::Format(wxString::FromUTF8(" (код %d)"), m_errorCode),
                wxString::FromUTF8("Ошибка соединения!"));
    // Cleared so that a second call does not show the same failure again.
    m_errorCode = 0;
}

std::string CurlPost::Reason(int code)
{
    // The reader's words for what went wrong, not the library's English.
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return "Адрес сайта не найден: нет подключения к интернету или сайт недоступен.";
    case CURLE_COULDNT_RESOLVE_PROXY: return "Прокси-сервер не найден: проверьте его адрес в «Профиле».";
    case CURLE_COULDNT_CONNECT: return "Сайт не принимает соединение: нет подключения к интернету или сайт недоступен.";
    case CURLE_OPERATION_TIMEDOUT: return "Сайт не ответил вовремя.";
    case CURLE_GOT_NOTHING: return "Сайт закрыл соединение, ничего не ответив.";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return "Соединение с сайтом прервалось.";
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return "Сайт ответил непонятно.";
    default: return "Ошибка соединения.";
    }
}

// Clears the outcome of the previous exchange first, so that ReportError, IsOk and status speak of
// this one. After an exchange the parts are gone, and the next one needs its fields added anew.
std::string CurlPost::Transfer()
{
    m_cancelled = false;
    m_ok = true;
    m_status = 0;
    m_errorCode = 0;
    m_errorText.clear();
    Receiver receiver{std::string(), maxAnswer};
    const CurlLibrary* lib = CurlLibrary::Get();
    CURL* curl = lib ? lib->easy_init() : nullptr;
    if (!curl) {
        m_errorCode = int(CURLE_FAILED_INIT);
        m_errorText = lib ? "Не удалось начать обмен с сайтом" : "Не найдена библиотека libcurl (пакет libcurl4)";
        return std::string();
    }
    // A header named without a value takes out the one the library would add itself. With "Expect:
    // 100-continue" a larger form would wait for a go-ahead that some servers do not send.
    curl_slist* headers = lib->slist_append(nullptr, "Expect:");
    curl_mime* form = lib->mime_init(curl);
    for (const Part& part : m_parts) {
        curl_mimepart* p = lib->mime_addpart(form);
        lib->mime_name(p, part.name.c_str());
        if (part.file)
            lib->mime_filedata(p, part.content.c_str());
        else
            lib->mime_data(p, part.content.data(), part.content.size());
    }
    const std::string url = "http://" + m_host + m_path;
    char error[CURL_ERROR_SIZE] = {0};
    lib->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    lib->easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib->easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    lib->easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    // Leaves the choice of method to the library, which picks one from those the proxy offers.
    lib->easy_setopt(curl, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    // A redirect therefore arrives as the answer itself: a 302 ends with code CURLE_OK but sets
    // m_ok to false below.
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // safe off the main thread
    // Handed to the library by address, like `receiver` and `error`, so it has to live until
    // easy_perform has returned.
    Watch watch{cancel, std::chrono::seconds(silenceSeconds)};
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, silenceSeconds);
    // Without this the library does not call Progress, and neither cancelling nor the silence
    // limit would work.
    lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    lib->easy_setopt(curl, CURLOPT_XFERINFODATA, &watch);
    const std::string proxy = m_proxy + ":" + m_port;
    if (!m_proxy.empty()) {
        lib->easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
        if (!m_credentials.empty()) lib->easy_setopt(curl, CURLOPT_PROXYUSERPWD, m_credentials.c_str());
    } else {
        lib->easy_setopt(curl, CURLOPT_PROXY, ""); // no proxy from the environment either
    }
    lib->easy_setopt(curl, CURLOPT_MIMEPOST, form);
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
    const CURLcode code = lib->easy_perform(curl);
    // The order matters. Both aborts share one code, so the flag is asked first; an answer that is
    // too large shows up as a plain write error and needs its own words before the general branch
    // takes it.
    if (code == CURLE_ABORTED_BY_CALLBACK && watch.silent) {
        m_errorCode = int(CURLE_OPERATION_TIMEDOUT);
        m_errorText = "Сайт ничего не передал за " + std::to_string(silenceSeconds) + " с.";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        m_cancelled = true;
    } else if (receiver.tooLarge) {
        m_errorCode = int(code);
        // The shift turns bytes into megabytes: 64 << 20 is shown as 64.
        m_errorText = "Ответ сайта больше " + std::to_string(maxAnswer >> 20) + " МБ.";
    } else if (code != CURLE_OK) {
        m_errorCode = int(code);
        m_errorText = Reason(int(code));
    } else {
        // An error page is no answer: the caller says the site's status
        // instead of finding nothing in it.
        long status = 0;
        lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        m_status = int(status);
        // Only a completed exchange gets here. A status of 0 means that the library received no
        // response code, and it is not held against the site.
        m_ok = status == 0 || (status >= 200 && status < 300);
    }
    // The handle merely borrows the form and the header list; easy_cleanup does not free them.
    // They can go only now, when the transfer no longer reads them.
    lib->mime_free(form);
    lib->slist_free_all(headers);
    lib->easy_cleanup(curl);
    m_parts.clear();
    // A refused or cut answer is no answer; a transport error keeps what came.
    if (m_cancelled || receiver.tooLarge) return std::string();
    // A member of a local is not moved by itself on return; the move saves a copy of what may be
    // many megabytes.
    return std::move(receiver.body);
}
