#pragma once
#include <cstdint>

// A set of 64 × N bits with the shifts, logic and addition of a machine
// word: the line step's bit path for lines longer than one word (as many
// words as the line needs).
// The operators are forced inline: a call per operation costs more than
// the operation, and the compiler gives up on them in the larger steps.
#define NG_BITS_INLINE inline __attribute__((always_inline))

template <int N>
struct LineBitsN {
    static constexpr int kBits = 64 * N;
    uint64_t w[N] = {};

    LineBitsN() = default;
    explicit LineBitsN(uint64_t low) { w[0] = low; }

    NG_BITS_INLINE LineBitsN& operator&=(const LineBitsN& o)
    {
        #pragma GCC unroll 4
        for (int i = 0; i < N; ++i) w[i] &= o.w[i];
        return *this;
    }
    NG_BITS_INLINE LineBitsN& operator|=(const LineBitsN& o)
    {
        #pragma GCC unroll 4
        for (int i = 0; i < N; ++i) w[i] |= o.w[i];
        return *this;
    }
    friend NG_BITS_INLINE LineBitsN operator&(LineBitsN a, const LineBitsN& b) { return a &= b; }
    friend NG_BITS_INLINE LineBitsN operator|(LineBitsN a, const LineBitsN& b) { return a |= b; }
    friend NG_BITS_INLINE LineBitsN operator~(LineBitsN a)
    {
        #pragma GCC unroll 4
        for (uint64_t& x : a.w) x = ~x;
        return a;
    }
    // The sum as of one N-word number (the carry out of the top is lost).
    friend NG_BITS_INLINE LineBitsN operator+(const LineBitsN& a, const LineBitsN& b)
    {
        LineBitsN r;
        unsigned carry = 0;
        #pragma GCC unroll 4
        for (int i = 0; i < N; ++i) {
            const uint64_t s = a.w[i] + b.w[i];
            const unsigned c1 = s < a.w[i];
            r.w[i] = s + carry;
            carry = c1 | (r.w[i] < s);
        }
        return r;
    }
    // Shifts shorter than a word (nearly every block) take no branch: the
    // bits moving between words come through a split shift that is zero
    // when nothing moves.
    friend NG_BITS_INLINE LineBitsN operator<<(const LineBitsN& a, int s)
    {
        if (s >= 64) return Shifted(a, s);
        LineBitsN r;
        r.w[0] = a.w[0] << s;
        #pragma GCC unroll 4
        for (int i = 1; i < N; ++i) r.w[i] = (a.w[i] << s) | ((a.w[i - 1] >> 1) >> (63 - s));
        return r;
    }
    friend NG_BITS_INLINE LineBitsN operator>>(const LineBitsN& a, int s)
    {
        if (s >= 64) return Shifted(a, -s);
        LineBitsN r;
        #pragma GCC unroll 4
        for (int i = 0; i + 1 < N; ++i) r.w[i] = (a.w[i] >> s) | ((a.w[i + 1] << 1) << (63 - s));
        r.w[N - 1] = a.w[N - 1] >> s;
        return r;
    }
    NG_BITS_INLINE explicit operator bool() const
    {
        uint64_t any = 0;
        #pragma GCC unroll 4
        for (uint64_t x : w) any |= x;
        return any != 0;
    }

private:
    // Any shift: up by `s`, down by −`s`.
    static NG_BITS_INLINE LineBitsN Shifted(const LineBitsN& a, int s)
    {
        LineBitsN r;
        if (s >= 0) {
            const int words = s / 64, bits = s % 64;
            #pragma GCC unroll 4
            for (int i = N - 1; i >= words; --i) {
                r.w[i] = a.w[i - words] << bits;
                if (bits && i - words - 1 >= 0) r.w[i] |= a.w[i - words - 1] >> (64 - bits);
            }
        } else {
            const int words = -s / 64, bits = -s % 64;
            #pragma GCC unroll 4
            for (int i = 0; i + words < N; ++i) {
                r.w[i] = a.w[i + words] >> bits;
                if (bits && i + words + 1 < N) r.w[i] |= a.w[i + words + 1] << (64 - bits);
            }
        }
        return r;
    }
};

using LineBits = LineBitsN<4>;
