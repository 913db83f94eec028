/*
 * Opens and reads files only after checking that they are regular and within a size limit. Open
 * applies the same Refusal twice, to the path before opening and to the descriptor after it; Read
 * builds on Open and then holds the bytes it really gets to the limit. A failure leaves its reason
 * in `why` and no descriptor open.
 */
#include "base/OutsideFile.h"
#include "base/RussianText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <wx/log.h>
#include <unistd.h>

namespace {

wxString SizeText(size_t bytes)
{
    // Whole megabytes, rounded down: 64 << 20 bytes shows as 64, one and a half megabytes as 1.
    return wxString::Format(Ru("%zu МБ"), bytes >> 20);
}

// What is wrong with a file of this kind for reading, or empty.
wxString Refusal(const struct stat& st, size_t limit)
{
    if (S_ISDIR(st.st_mode)) return Ru("это папка, а не файл");
    if (!S_ISREG(st.st_mode)) return Ru("это не обычный файл (канал, устройство или сокет)");
    if (uint64_t(st.st_size) > limit) return Ru("файл больше ") + SizeText(limit);
    return wxString();
}

} // namespace

int OutsideFile::Open(const wxString& path, size_t limit, wxString& why)
{
    const std::string name(path.fn_str());
    struct stat st {};
    // Opening a device can have effects of its own, so the kind is checked by name first.
    if (::stat(name.c_str(), &st) != 0) {
        why = errno == ENOENT ? Ru("файл не найден") : wxString(wxSysErrorMsgStr(unsigned(errno)));
        return -1;
    }
    why = Refusal(st, limit);
    if (!why.empty()) return -1;
    // Without blocking: the file may have been swapped for a pipe since.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = wxSysErrorMsgStr(unsigned(errno));
        return -1;
    }
    // This looks at the file really opened. `why` is still empty from the first check when fstat
    // itself fails, which is how the next line knows to ask errno.
    if (::fstat(fd, &st) != 0 || !(why = Refusal(st, limit)).empty()) {
        if (why.empty()) why = wxSysErrorMsgStr(unsigned(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

// When Open fails `bytes` is untouched; after a later failure it holds the part read so far.
bool OutsideFile::Read(const wxString& path, size_t limit, std::string& bytes, wxString& why)
{
    const int fd = Open(path, limit, why);
    if (fd < 0) return false;
    struct stat st {};
    ::fstat(fd, &st);
    bytes.clear();
    bytes.reserve(size_t(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal cut the call short before any data came: try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = wxSysErrorMsgStr(unsigned(errno));
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + size_t(n) > limit) {
            why = Ru("файл больше ") + SizeText(limit);
            ::close(fd);
            return false;
        }
        bytes.append(buffer, size_t(n));
    }
    ::close(fd);
    return true;
}

wxString OutsideFile::Message(const wxString& path, const wxString& why)
{
    return Ru("Файл\n") + path + Ru("\nне прочитан: ") + why + ".";
}
