/*
 * Writes the bytes to a fresh temporary file, flushes it to disk and renames it over the target,
 * with several tries; reading loads a whole file into a string, and copying joins the two.
 */
#include "settings/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kAttempts = 3;

bool WriteFd(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteOnce(const std::string& target, const std::string& bytes, mode_t mode)
{
    std::string tmpl = target + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    // Keep the permissions of the file being replaced (a key file stays 0600).
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
    ::fchmod(fd, mode);
    bool ok = WriteFd(fd, bytes) && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is closed even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(name.data(), target.c_str()) == 0) return true;
    ::unlink(name.data());
    return false;
}

} // namespace

bool AtomicFile::Write(const wxString& path, const std::string& bytes, unsigned mode)
{
    const std::string target(path.fn_str());
    for (int i = 0; i < kAttempts; ++i)
        if (WriteOnce(target, bytes, mode)) return true;
    return false;
}

bool AtomicFile::ReadAll(const wxString& path, std::string& bytes)
{
    std::ifstream in(std::string(path.fn_str()), std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit of ss, not of in, and so reads as success with no bytes.
    if (in.bad()) return false;
    bytes = ss.str();
    return true;
}

bool AtomicFile::Copy(const wxString& from, const wxString& to)
{
    std::string bytes;
    return ReadAll(from, bytes) && Write(to, bytes);
}
