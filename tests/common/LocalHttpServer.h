#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP server on the loopback address for the site client's tests:
// it records each request and answers with a canned response.
class LocalHttpServer {
public:
    explicit LocalHttpServer(std::string response);
    ~LocalHttpServer();
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
    int port() const { return m_port; }
    std::vector<std::string> Requests();
    void SetResponse(const std::string& response);
    // Answers each request by its text instead of the canned response.
    void SetResponder(std::function<std::string(const std::string&)> responder);
    // Writes the answer itself, as a hostile site would: slowly, endlessly
    // or not at all. `send` answers false once the client has gone or the
    // server stops; the streamer should then return.
    using Send = std::function<bool(const std::string& bytes)>;
    void SetStreamer(std::function<void(const Send& send)> streamer);

private:
    void Serve();
    int m_socket = -1;
    int m_port = 0;
    std::string m_response;
    std::function<std::string(const std::string&)> m_responder;
    std::function<void(const Send&)> m_streamer;
    std::vector<std::string> m_requests;
    std::mutex m_mutex;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
