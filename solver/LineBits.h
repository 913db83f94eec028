#pragma once
#include <cstdint>

// A set of 256 bits with the shifts and logic of a machine word: the line
// step's bit path for lines longer than one word.
struct LineBits {
    static constexpr int kBits = 256;
    uint64_t w[4] = {0, 0, 0, 0};

    LineBits() = default;
    explicit LineBits(uint64_t low) { w[0] = low; }

    LineBits& operator&=(const LineBits& o)
    {
        for (int i = 0; i < 4; ++i) w[i] &= o.w[i];
        return *this;
    }
    LineBits& operator|=(const LineBits& o)
    {
        for (int i = 0; i < 4; ++i) w[i] |= o.w[i];
        return *this;
    }
    friend LineBits operator&(LineBits a, const LineBits& b) { return a &= b; }
    friend LineBits operator|(LineBits a, const LineBits& b) { return a |= b; }
    friend LineBits operator~(LineBits a)
    {
        for (uint64_t& x : a.w) x = ~x;
        return a;
    }
    friend LineBits operator<<(const LineBits& a, int s)
    {
        LineBits r;
        const int words = s / 64, bits = s % 64;
        for (int i = 3; i >= words; --i) {
            r.w[i] = a.w[i - words] << bits;
            if (bits && i - words - 1 >= 0) r.w[i] |= a.w[i - words - 1] >> (64 - bits);
        }
        return r;
    }
    friend LineBits operator>>(const LineBits& a, int s)
    {
        LineBits r;
        const int words = s / 64, bits = s % 64;
        for (int i = 0; i + words < 4; ++i) {
            r.w[i] = a.w[i + words] >> bits;
            if (bits && i + words + 1 < 4) r.w[i] |= a.w[i + words + 1] << (64 - bits);
        }
        return r;
    }
    explicit operator bool() const { return (w[0] | w[1] | w[2] | w[3]) != 0; }
};
