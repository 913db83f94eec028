#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

// The per-user socket over which a later start of the program hands its
// file to the copy that runs. A message is a 4-byte little-endian length
// and that many bytes of path (UTF-8); the running copy answers one byte.
// Whatever comes over it is outside input: the listener runs on a thread of
// its own, never allocates what a peer only declares, drops a peer that has
// not said its whole message within a second, serves a few peers at once
// (the rest are closed at once) and hears only its own user.
class HandOverSocket {
public:
    static constexpr uint32_t kMaxPath = 4096;
    static constexpr int kMaxPeers = 4;
    static constexpr int kSilenceMs = 1000;

    HandOverSocket() = default;
    ~HandOverSocket();
    HandOverSocket(const HandOverSocket&) = delete;
    HandOverSocket& operator=(const HandOverSocket&) = delete;

    // Listens at `path` (made only this user's); `received` runs on the
    // listener's thread for every whole message. False when it cannot.
    bool Listen(const std::string& path, std::function<void(const std::string&)> received);
    void Stop();
    // Gives `file` to the copy listening at `path`; true once it answered.
    static bool Send(const std::string& path, const std::string& file, int timeoutMs = 5000);
    // What the bytes a peer sent so far make: wait for more, a whole path,
    // or a message refused (a length of nothing, beyond a path, or more
    // bytes than it declared).
    enum class Message { More, Whole, Refused };
    static Message Read(const std::string& got, std::string& path);

private:
    void Serve();
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::function<void(const std::string&)> m_received;
    std::thread m_thread;
};
