#pragma once
#include <atomic>
#include <cstddef>
#include <utility>
#include <vector>

#include "base/Http_POST.h"

class MessageSink;

// The POST client on libcurl: multipart form, no redirects, content
// decoding, an optional proxy.
class CurlPost : public Http_POST {
public:
    static constexpr const char* kUserAgent =
        "Mozilla/5.0 (Windows; I; Windows NT 5.1; ru; rv:1.9.2.13) Gecko/20100101 Firefox/4.0";

    CurlPost(const std::string& host, const std::string& path, MessageSink& sink);
    ~CurlPost() override;
    void SetProxy(const std::string& proxy, const std::string& port, const std::string& login,
                  const std::string& password) override;
    // Transfer() and then ReportError(): for the calling thread.
    std::string Perform() override;
    // The exchange alone: touches no window, so it may run on a worker
    // thread. A failed, refused or cancelled exchange gives an empty body.
    std::string Transfer();
    // Says a failure of the last Transfer() to the user (never a cancel).
    void ReportError();
    // What a transfer's error means, in Russian.
    static std::string Reason(int code);
    bool Cancelled() const { return m_cancelled; }

    // An answer larger than this after decoding is refused.
    static constexpr size_t kMaxAnswer = size_t(64) << 20;
    size_t maxAnswer = kMaxAnswer;
    // A connection that delivers nothing for this long is given up; a slow
    // but working transfer has no limit.
    static constexpr long kSilenceSeconds = 30;
    long silenceSeconds = kSilenceSeconds;
    // Set from another thread to stop the transfer.
    std::atomic<bool>* cancel = nullptr;
    void AddFile(const std::string& name, const std::string& path) override;
    void AddField(const std::string& name, const std::string& value) override;
    // False when the site answered with an HTTP status other than 2xx.
    bool IsOk() const override { return m_ok; }
    int status() const { return m_status; }

    const std::string& proxy() const { return m_proxy; }
    const std::string& credentials() const { return m_credentials; }

private:
    struct Part {
        std::string name;
        std::string content; // the value, or the file's path
        bool file;
    };
    std::vector<Part> m_parts;
    bool m_ok = true;
    bool m_cancelled = false;
    int m_status = 0;
    int m_errorCode = 0;
    std::string m_errorText;
    std::string m_host, m_path, m_proxy, m_port, m_credentials;
    MessageSink& m_sink;
};
