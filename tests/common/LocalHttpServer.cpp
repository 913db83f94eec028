/*
 * Runs a small HTTP server on one background thread for tests. The constructor binds and listens
 * before the thread starts, so a client can connect as soon as it returns. Serve takes one
 * connection at a time, reads a request, records it, answers and closes. A streamer takes
 * precedence over a responder, and a responder over the fixed response. The mutex guards these
 * three and the request list, since tests change and read them from another thread.
 */
#include "common/LocalHttpServer.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LocalHttpServer::LocalHttpServer(std::string response) : m_response(std::move(response))
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    addr.sin_port = 0;
    ::bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    ::listen(m_socket, 8);
    m_thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    m_stop = true;
    // The join comes before the close because Serve still polls this socket; its 50 ms poll
    // timeout lets it notice m_stop without a new connection.
    m_thread.join();
    ::close(m_socket);
}

std::vector<std::string> LocalHttpServer::Requests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LocalHttpServer::SetResponse(const std::string& response)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_response = response;
}

void LocalHttpServer::SetResponder(std::function<std::string(const std::string&)> responder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_responder = std::move(responder);
}

void LocalHttpServer::SetStreamer(std::function<void(const Send& send)> streamer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_streamer = std::move(streamer);
}

void LocalHttpServer::Serve()
{
    while (!m_stop) {
        pollfd p{m_socket, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept(m_socket, nullptr, nullptr);
        if (client < 0) continue;
        std::string request;
        char buf[4096];
        size_t headerEnd = std::string::npos, need = 0;
        for (int rounds = 0; rounds < 2000; ++rounds) { // bounded: a test never waits long
            pollfd c{client, POLLIN, 0};
            if (::poll(&c, 1, 50) <= 0) {
                if (headerEnd != std::string::npos && request.size() >= need) break;
                continue;
            }
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, size_t(n));
            if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
                const size_t at = request.find("Content-Length: ");
                // 16 is the length of "Content-Length: ". With headerEnd at 120 and a length of
                // 10, need is 120 + 4 + 10 = 134 bytes; without that header it is 124.
                need = headerEnd + 4 + (at != std::string::npos && at < headerEnd ? std::stoul(request.substr(at + 16)) : 0);
            }
            if (headerEnd != std::string::npos && request.size() >= need) break;
        }
        std::string response;
        std::function<void(const Send&)> streamer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request);
            streamer = m_streamer;
            // The responder runs with the mutex held, so it must not call this server's locking
            // methods. The streamer is copied and runs after the lock is released, because it may
            // take long.
            if (!streamer) response = m_responder ? m_responder(request) : m_response;
        }
        if (streamer) {
            streamer([&](const std::string& bytes) {
                if (m_stop) return false;
                pollfd c{client, POLLIN, 0}; // readable now: the client closed
                if (::poll(&c, 1, 0) > 0) return false;
                // Empty bytes send nothing and only ask whether the client is still there.
                return bytes.empty() || ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0;
            });
        } else {
            ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
        }
        ::close(client);
    }
}
