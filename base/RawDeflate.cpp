#include "base/RawDeflate.h"
#include "base/OutsideFile.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

RawDeflate::Result RawDeflate::InflateFrom(const Reader& read, std::string& out, size_t limit, int windowBits)
{
    out.clear();
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) return Result::Damaged;
    char chunk[65536];
    int rc = Z_OK;
    bool inputEnded = false;
    while (out.size() < limit) {
        if (zs.avail_in == 0 && !inputEnded) {
            const std::string_view got = read();
            inputEnded = got.empty();
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(got.data()));
            zs.avail_in = uInt(got.size());
        }
        const size_t room = std::min(sizeof chunk, limit - out.size());
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = uInt(room);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(chunk, room - zs.avail_out);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && !inputEnded) continue; // wants more input
        if (rc != Z_OK) break; // the end, an error, or input that ran out
    }
    inflateEnd(&zs);
    if (rc == Z_STREAM_END) return Result::Complete;
    if (rc == Z_OK || rc == Z_BUF_ERROR) return out.size() >= limit ? Result::Partial : Result::Damaged;
    return Result::Damaged;
}

RawDeflate::Result RawDeflate::Inflate(const std::string& in, std::string& out, size_t limit, int windowBits)
{
    // In pieces of at most 1 GB: the library's counts are 32-bit.
    size_t at = 0;
    return InflateFrom(
        [&] {
            const std::string_view piece = std::string_view(in).substr(at, size_t(1) << 30);
            at += piece.size();
            return piece;
        },
        out, limit, windowBits);
}

RawDeflate::Result RawDeflate::InflateFile(const wxString& path, std::string& out, size_t limit, int windowBits)
{
    wxString why;
    const int fd = OutsideFile::Open(path, OutsideFile::kMaxIssueFile, why);
    if (fd < 0) return out.clear(), Result::Damaged;
    // Room for what the file will likely inflate to: growing a large string
    // step by step costs more than the inflating itself.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(std::min<size_t>(limit, size_t(st.st_size) * 4));
    bool failed = false;
    std::vector<char> buffer(65536);
    const Result result = InflateFrom(
        [&] {
            ssize_t n;
            do n = ::read(fd, buffer.data(), buffer.size());
            while (n < 0 && errno == EINTR);
            failed = failed || n < 0;
            return std::string_view(buffer.data(), n > 0 ? size_t(n) : 0);
        },
        out, limit, windowBits);
    ::close(fd);
    return failed ? Result::Damaged : result;
}

std::string RawDeflate::Deflate(const std::string& in, int windowBits)
{
    z_stream zs{};
    // The default level: the best one spent seconds on a large issue of
    // random pictures to make it about 6 % smaller.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // In pieces: the library's counts are 32-bit, an input may be larger.
    std::string out;
    char chunk[65536];
    size_t at = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (zs.avail_in == 0) {
            const size_t n = std::min<size_t>(in.size() - at, size_t(1) << 30);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + at));
            zs.avail_in = uInt(n);
            at += n;
        }
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = deflate(&zs, at == in.size() ? Z_FINISH : Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - zs.avail_out);
        if (rc == Z_STREAM_ERROR) break;
    }
    deflateEnd(&zs);
    return out;
}
