#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <wx/string.h>

// The issue container: a raw DEFLATE stream without zlib or gzip header.
// Other window bits serve the site's zlib or gzip bodies with the same code.
class RawDeflate {
public:
    static constexpr int kRaw = -15;
    static constexpr int kZlibOrGzip = 15 + 32; // inflating only: the header tells which
    enum class Result { Complete, Partial, Damaged };
    // Inflates at most `limit` bytes. Complete: the stream ended within the
    // limit; Partial: the limit was reached first (or the input ended early
    // after at least `limit` bytes); Damaged: the data is not a valid stream.
    static Result Inflate(const std::string& in, std::string& out, size_t limit, int windowBits = kRaw);
    // The same, pulling input as it is needed: `read` answers the next
    // bytes (empty at the end), valid until it is called again. A file is
    // read only as far as the limit needs.
    using Reader = std::function<std::string_view()>;
    static Result InflateFrom(const Reader& read, std::string& out, size_t limit, int windowBits = kRaw);
    // Damaged also when the file cannot be read.
    static Result InflateFile(const wxString& path, std::string& out, size_t limit, int windowBits = kRaw);
    static std::string Deflate(const std::string& in, int windowBits = kRaw);
};
