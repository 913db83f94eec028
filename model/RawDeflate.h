#pragma once
#include <cstddef>
#include <string>

// The issue container: a raw DEFLATE stream without zlib or gzip header.
class RawDeflate {
public:
    enum class Result { Complete, Partial, Damaged };
    // Inflates at most `limit` bytes. Complete: the stream ended within the
    // limit; Partial: the limit was reached first (or the input ended early
    // after at least `limit` bytes); Damaged: the data is not a valid stream.
    static Result Inflate(const std::string& in, std::string& out, size_t limit);
    static std::string Deflate(const std::string& in);
};
