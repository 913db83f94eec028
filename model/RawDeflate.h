#pragma once
#include <cstddef>
#include <string>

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
    static std::string Deflate(const std::string& in, int windowBits = kRaw);
};
