#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/HandOverSocket.h"
#include "common/TempDir.h"

namespace {

int Connect(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits for the listener to close the connection; how long that took.
std::chrono::milliseconds ClosedAfter(int fd)
{
    const auto start = std::chrono::steady_clock::now();
    char c;
    while (::recv(fd, &c, 1, 0) > 0) {
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

struct Listener {
    TempDir dir;
    std::string path = dir / "socket";
    HandOverSocket socket;
    std::mutex mutex;
    std::vector<std::string> received;
    Listener()
    {
        EXPECT_TRUE(socket.Listen(path, [this](const std::string& file) {
            std::lock_guard<std::mutex> lock(mutex);
            received.push_back(file);
        }));
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return received.size();
    }
};

} // namespace

// A file is handed over whole; a message that declares more than a path
// can be, one that says more than it declared, and a peer that says
// nothing are each dropped without a file, the silent one after a second.
TEST(HandOverSocket, OnlyWholeMessagesOfAPathAreTaken)
{
    Listener l;
    ASSERT_TRUE(HandOverSocket::Send(l.path, "/home/reader/5-5-5.ngrm"));
    ASSERT_EQ(l.Count(), 1u);
    EXPECT_EQ(l.received[0], "/home/reader/5-5-5.ngrm");

    const struct {
        std::string bytes;
        const char* what;
    } bad[] = {
        {std::string("\xF0\xFF\xFF\xFF", 4) + "123456789", "a length of 0xFFFFFFF0 (13 bytes)"},
        {std::string("\x01\x10\x00\x00", 4), "a length just over a path"},
        {std::string("\x02\x00\x00\x00", 4) + "abc", "more than declared"},
        {std::string("\x00\x00\x00\x00", 4), "an empty path"},
    };
    for (const auto& b : bad) {
        const int fd = Connect(l.path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, b.bytes.data(), b.bytes.size(), MSG_NOSIGNAL), ssize_t(b.bytes.size()));
        EXPECT_LT(ClosedAfter(fd).count(), 500) << b.what;
        ::close(fd);
    }
    const int silent = Connect(l.path);
    ASSERT_GE(silent, 0);
    const auto waited = ClosedAfter(silent);
    ::close(silent);
    EXPECT_GE(waited.count(), HandOverSocket::kSilenceMs - 100);
    EXPECT_LT(waited.count(), HandOverSocket::kSilenceMs + 1000);
    EXPECT_EQ(l.Count(), 1u);
    EXPECT_FALSE(HandOverSocket::Send(l.path, std::string(HandOverSocket::kMaxPath + 1, 'a')));
}

// A thousand idle connections hold nothing up: the listener serves a few
// at a time, closes the rest at once, and a real hand-over still gets
// through; no file handles are left behind.
TEST(HandOverSocket, IdleCrowdsDoNotShutTheDoor)
{
    Listener l;
    std::vector<int> crowd;
    for (int i = 0; i < 1020; ++i) {
        const int fd = Connect(l.path);
        if (fd >= 0) crowd.push_back(fd);
    }
    EXPECT_GT(crowd.size(), 500u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(HandOverSocket::Send(l.path, "/tmp/1-1-1.ngrm"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(l.Count(), 1u);
    for (int fd : crowd) ::close(fd);
    int open = 0;
    for (int fd = 3; fd < 4096; ++fd) open += ::fcntl(fd, F_GETFD) != -1;
    EXPECT_LT(open, 50); // the crowd's handles are gone on both sides
}
