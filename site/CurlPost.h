/*
 * Declares a client that is filled first and then sends everything in one Perform call. Fields and
 * files share one list, so they go out in the order they were added. The sink is kept by reference
 * and must outlive the client.
 */
#pragma once
#include <utility>
#include <vector>

#include "site/Http_POST.h"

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
    std::string Perform() override;
    void AddFile(const std::string& name, const std::string& path) override;
    void AddField(const std::string& name, const std::string& value) override;
    bool IsOk() const override { return m_ok; }

    const std::string& proxy() const { return m_proxy; }
    // Either empty or login and password joined by a colon.
    const std::string& credentials() const { return m_credentials; }

private:
    struct Part {
        std::string name;
        std::string content; // the value, or the file's path
        // Chooses how Perform reads `content`: as bytes to send or as a path to open.
        bool file;
    };
    std::vector<Part> m_parts;
    bool m_ok = true;
    std::string m_host, m_path, m_proxy, m_port, m_credentials;
    MessageSink& m_sink;
};
