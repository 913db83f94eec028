/*
 * Collects form parts and sends them as one blocking HTTP POST. SetProxy, AddField and AddFile
 * only store what they are given; Perform builds the libcurl request from it, gathers the answer
 * through Append and shows a transfer error in the sink. It then empties the part list, while the
 * host, path and proxy stay for the next call.
 */
#include "site/CurlPost.h"
#include "model/MessageSink.h"

#include <cstring>
#include <curl/curl.h>

namespace {

// libcurl calls this for each piece of the answer, with `body` being the string set as
// CURLOPT_WRITEDATA. Returning a number other than the bytes received would make it stop the
// transfer with a write error.
size_t Append(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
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
    // One given half is enough: login "ann" without a password becomes "ann:". With neither the
    // string stays empty and Perform sets no proxy login.
    m_credentials = (!login.empty() || !password.empty()) ? login + ":" + password : std::string();
}

void CurlPost::AddField(const std::string& name, const std::string& value)
{
    m_parts.push_back({name, std::string(value.c_str()), false}); // up to the first NUL
}

void CurlPost::AddFile(const std::string& name, const std::string& path)
{
    m_parts.push_back({name, path, true});
}

std::string CurlPost::Perform()
{
    std::string body;
    CURL* curl = curl_easy_init();
    if (!curl) return body;
    // A header with no value removes it: libcurl then does not send "Expect: 100-continue" and
    // wait for a reply before a larger body.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_mime* form = curl_mime_init(curl);
    for (const Part& part : m_parts) {
        curl_mimepart* p = curl_mime_addpart(form);
        curl_mime_name(p, part.name.c_str());
        // A file part is only named here; libcurl reads the file during the transfer.
        if (part.file)
            curl_mime_filedata(p, part.content.c_str());
        else
            curl_mime_data(p, part.content.data(), part.content.size());
    }
    // Nothing is put between host and path, so the path must begin with a slash.
    const std::string url = "http://" + m_host + m_path;
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    const std::string proxy = m_proxy + ":" + m_port;
    if (!m_proxy.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
        if (!m_credentials.empty()) curl_easy_setopt(curl, CURLOPT_PROXYUSERPWD, m_credentials.c_str());
    } else {
        curl_easy_setopt(curl, CURLOPT_PROXY, ""); // no proxy from the environment either
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        // The error buffer has the more detailed text but may stay empty; the general text for the
        // code then stands in.
        const char* message = error[0] ? error : curl_easy_strerror(code);
        m_sink.Show(wxString::Format("%d: %s", int(code), wxString::FromUTF8(message)),
                    wxString::FromUTF8("Ошибка соединения!"));
    }
    // The form and the headers are used by the handle without a copy, so they may be freed only
    // after the transfer.
    curl_mime_free(form);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    m_parts.clear();
    return body;
}
