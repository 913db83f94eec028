// A machine shared by several users: the per-user lock and hand-over
// socket live only where no other user can reach, and a second start never
// talks to, or waits on, another user's program.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/HandOverSocket.h"
#include "base/PrivateFolder.h"
#include "common/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOther = 65534; // "nobody"

std::string MakeFolder(const std::string& path, mode_t mode, uid_t owner)
{
    fs::create_directories(path);
    ::chmod(path.c_str(), mode);
    if (owner != ::getuid()) {
        EXPECT_EQ(::chown(path.c_str(), owner, owner), 0);
    }
    return path;
}

} // namespace

TEST(PrivateFolder, OnlyAFolderOfThisUserClosedToOthersIsPrivate)
{
    if (::getuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
    TempDir dir;
    fs::create_symlink(MakeFolder(dir / "own", 0700, ::getuid()), dir / "link");
    const struct {
        std::string path;
        bool is;
    } cases[] = {
        {dir / "own", true},
        {MakeFolder(dir / "open", 0755, ::getuid()), false},
        {dir / "link", false},
        {MakeFolder(dir / "theirs", 0700, kOther), false},
        {"/tmp", false},
        {"relative", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PrivateFolder::IsPrivate(c.path), c.is) << c.path;

    // XDG_RUNTIME_DIR shared (/tmp), then /tmp/<name>-<uid> made by another
    // user first: the fallback is taken.
    const std::string name = "ngtest" + std::to_string(::getpid());
    const std::string own = "/tmp/" + name + "-" + std::to_string(::getuid());
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    setenv("XDG_RUNTIME_DIR", "/tmp", 1);
    EXPECT_EQ(PrivateFolder::Find(name, dir / "own"), own); // made private for us
    fs::remove(own);
    MakeFolder(own, 0777, kOther);
    EXPECT_EQ(PrivateFolder::Find(name, dir / "own"), dir / "own");
    // The user data folder as it usually is, open for reading: a folder of
    // this user's alone inside it, so the hand-over stays on.
    const std::string data = MakeFolder(dir / "data", 0755, ::getuid());
    EXPECT_EQ(PrivateFolder::Find(name, data), data + "/.run");
    EXPECT_TRUE(PrivateFolder::IsPrivate(data + "/.run"));
    EXPECT_EQ(PrivateFolder::Find(name, data), data + "/.run"); // the same folder at the next start
    fs::remove(own);
    if (saved) setenv("XDG_RUNTIME_DIR", saved, 1); else unsetenv("XDG_RUNTIME_DIR");
}

// Another user's program listening under our socket's name is never talked
// to, and a socket that gives no answer is given up after a second.
TEST(PrivateFolder, ASecondStartNeverWaitsOnAnotherUsersSocket)
{
    if (::getuid() != 0) GTEST_SKIP() << "needs root to run a listener as another user";
    TempDir dir;
    MakeFolder(dir.str(), 0777, ::getuid());
    const std::string theirs = dir / "theirs.socket";
    const pid_t child = fork();
    if (child == 0) {
        if (::setgid(kOther) != 0 || ::setuid(kOther) != 0) _exit(2);
        HandOverSocket socket;
        if (!socket.Listen(theirs, [](const std::string&) {})) _exit(3);
        ::sleep(10);
        _exit(0);
    }
    for (int i = 0; i < 100 && !fs::exists(theirs); ++i) ::usleep(20000);
    ASSERT_TRUE(fs::exists(theirs));
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(HandOverSocket::Send(theirs, "/tmp/1-1-1.ngrm"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    // Ours, but nobody answers on it (a program hung in its start).
    const std::string mute = dir / "mute.socket";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", mute.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(HandOverSocket::Send(mute, "/tmp/1-1-1.ngrm"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    ::close(fd);
}
