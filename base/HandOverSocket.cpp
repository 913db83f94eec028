/*
 * Hands a file path from one running copy of the program to another over a Unix socket. The
 * listening side serves its peers from one thread, which Stop wakes through a pipe; the sending
 * side connects, writes a four-byte length and the path, and waits for a one-byte answer. Read
 * decides whether a message is whole, unfinished or refused. The callback runs on the serving
 * thread, so what it touches must allow for that.
 */
#include "base/HandOverSocket.h"
#include "base/PrivateFolder.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool Address(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path as long as the field is refused too, since the zero left by memset behind the copied
    // bytes has to end the string.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

// A peer of another user is no peer of ours.
bool OwnUser(int fd)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::getuid();
}

struct Peer {
    int fd;
    Clock::time_point deadline;
    std::string got; // the length first, then the path
};

// Reads what the peer has sent; false when it is done with (complete,
// refused, gone).
bool ReadFrom(Peer& peer, const std::function<void(const std::string&)>& received)
{
    char buffer[512];
    const ssize_t n = ::recv(peer.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return false;
    // Nothing to read after all, or a signal came in between: the peer stays for the next pass.
    if (n < 0) return true;
    peer.got.append(buffer, size_t(n));
    std::string path;
    const HandOverSocket::Message message = HandOverSocket::Read(peer.got, path);
    if (message != HandOverSocket::Message::Whole) return message == HandOverSocket::Message::More;
    received(path);
    // Sent only after the callback has returned; this byte is what makes Send answer true at the
    // other end.
    const char yes = '1';
    (void)::send(peer.fd, &yes, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    return false;
}

} // namespace

HandOverSocket::Message HandOverSocket::Read(const std::string& got, std::string& path)
{
    if (got.size() < 4) return Message::More;
    const auto* b = reinterpret_cast<const unsigned char*>(got.data());
    // Low byte first: 5, 1, 0, 0 is 5 + 256 = 261. The top byte is made unsigned before the shift,
    // as a value of 0x80 or more would not fit a signed int.
    const uint32_t length = b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
    // Refused before anything is made of it: no path is that long.
    if (length == 0 || length > kMaxPath || got.size() > 4 + size_t(length)) return Message::Refused;
    // For a length of 5, eight bytes held are too few, nine are a whole message and ten were
    // refused above.
    if (got.size() < 4 + size_t(length)) return Message::More;
    path = got.substr(4);
    return Message::Whole;
}

HandOverSocket::~HandOverSocket()
{
    Stop();
}

bool HandOverSocket::Listen(const std::string& path, std::function<void(const std::string&)> received)
{
    Stop();
    sockaddr_un address;
    if (!Address(path, address)) return false;
    ::unlink(path.c_str()); // left by a copy that crashed; the caller holds the lock
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // bind takes no mode, so the mask makes the socket file private from the moment it appears.
    // The mask belongs to the whole process and is put back at once.
    const mode_t old = ::umask(077);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(old);
    // The pipe comes last, so when any of these steps fails the socket is the one descriptor to
    // close.
    if (!bound || ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        ::close(fd);
        return false;
    }
    // The members are set before the thread starts, because Serve reads them without a lock.
    m_listen = fd;
    m_received = std::move(received);
    m_thread = std::thread([this] { Serve(); });
    return true;
}

// Must not be called from the callback: that runs on the thread being joined. Without a running
// thread it does nothing, so repeated calls and the destructor are fine.
void HandOverSocket::Stop()
{
    if (!m_thread.joinable()) return;
    const char stop = 0;
    (void)!::write(m_wake[1], &stop, 1);
    // The descriptors are closed only after the thread has ended; closed earlier, their numbers
    // could be reused while Serve still polls them.
    m_thread.join();
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    m_listen = m_wake[0] = m_wake[1] = -1;
}

void HandOverSocket::Serve()
{
    std::vector<Peer> peers;
    for (;;) {
        // Built anew on each pass. The pipe and the listening socket hold places 0 and 1, so peer
        // i is found at i + 2.
        std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (const Peer& p : peers) watched.push_back({p.fd, POLLIN, 0});
        // The timeout of 100 ms lets deadlines be noticed when nothing arrives at all.
        if (::poll(watched.data(), watched.size(), 100) < 0 && errno != EINTR) break;
        if (watched[0].revents) break;
        const auto now = Clock::now();
        // Backwards, so that erasing a peer does not shift those still to be looked at and i + 2
        // keeps pointing to the right entry.
        for (size_t i = peers.size(); i-- > 0;) {
            const bool ready = watched[i + 2].revents != 0;
            if ((ready && ReadFrom(peers[i], m_received)) || (!ready && now < peers[i].deadline)) continue;
            ::close(peers[i].fd);
            peers.erase(peers.begin() + long(i));
        }
        if (!watched[1].revents) continue;
        // The listening socket does not block, so the loop takes the waiting connections and ends
        // when accept4 has none left. It comes after the peers' loop because new peers have no
        // entry in `watched` yet.
        for (int fd; (fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            if (int(peers.size()) >= kMaxPeers || !OwnUser(fd)) {
                ::close(fd);
                continue;
            }
            peers.push_back({fd, now + std::chrono::milliseconds(kSilenceMs), std::string()});
        }
    }
    for (const Peer& p : peers) ::close(p.fd);
}

bool HandOverSocket::Send(const std::string& path, const std::string& file, int timeoutMs)
{
    sockaddr_un address;
    if (!Address(path, address) || file.empty() || file.size() > kMaxPath) return false;
    // Another user's socket under our name is not our program.
    if (!PrivateFolder::OwnedByUs(path)) return false;
    // The time limit is looked at between tries only. A try under way may still wait for its
    // socket timeouts, so the call can last longer than timeoutMs.
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const uint32_t n = uint32_t(file.size());
    // The same order of bytes as in Read: a length of 261 goes out as 5, 1, 0, 0.
    const std::string message = std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)} + file;
    // A copy busy with other peers closes at once: try again while time is left.
    while (Clock::now() < end) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return false; // nobody listens
        }
        timeval wait{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        char answer = 0;
        // MSG_NOSIGNAL turns a connection closed by the other side into an error; otherwise
        // SIGPIPE could end the program.
        const bool sent = ::send(fd, message.data(), message.size(), MSG_NOSIGNAL) == ssize_t(message.size());
        const ssize_t got = sent ? ::recv(fd, &answer, 1, 0) : -1;
        // Worked out before close, which may change errno.
        const bool silent = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        ::close(fd);
        if (got == 1 && answer == '1') return true;
        if (silent) return false; // a second without an answer: nobody of ours is there
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}
