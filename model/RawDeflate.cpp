/*
 * Packs and unpacks byte strings held whole in memory with zlib. The caller's windowBits picks the
 * wrapper as zlib defines it, negative for raw deflate, and both directions must agree on it.
 */
#include "model/RawDeflate.h"

#include <algorithm>
#include <zlib.h>

RawDeflate::Result RawDeflate::Inflate(const std::string& in, std::string& out, size_t limit, int windowBits)
{
    out.clear();
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) return Result::Damaged;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = uInt(in.size());
    char chunk[65536];
    int rc = Z_OK;
    while (out.size() < limit) {
        // Never asks for more than the limit leaves: with a limit of 100000 the rounds offer 65536
        // and then 34464 bytes.
        const size_t room = std::min(sizeof chunk, limit - out.size());
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = uInt(room);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(chunk, room - zs.avail_out);
        if (rc != Z_OK) break; // the end, an error, or input that ran out (Z_BUF_ERROR)
    }
    inflateEnd(&zs);
    if (rc == Z_STREAM_END) return Result::Complete;
    // Reaching the limit before zlib reports the end gives Partial, even when the data is exactly
    // that long; input that ran out earlier is Damaged.
    if (rc == Z_OK || rc == Z_BUF_ERROR) return out.size() >= limit ? Result::Partial : Result::Damaged;
    return Result::Damaged;
}

std::string RawDeflate::Deflate(const std::string& in, int windowBits)
{
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound covers the worst case, so one call with Z_FINISH suffices.
    std::string out(deflateBound(&zs, uLong(in.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}
