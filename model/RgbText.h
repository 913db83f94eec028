#pragma once
#include <cstdint>
#include <string>

// Colours written as hex digits in puzzle files, and the stored form the
// program keeps them in (R + 256 G + 65536 B).
class RgbText {
public:
    // "f00", "#ff0000", "FF0000" (3 or 6 hex digits, a leading '#'
    // allowed); false for anything else.
    static bool Read(const std::string& text, uint32_t& stored);
    // "ff0000": six lower-case digits.
    static std::string Write(uint32_t stored);
    // 0xRRGGBB turned into the stored form.
    static uint32_t FromRrggbb(uint32_t rrggbb) { return (rrggbb >> 16 & 0xFF) | (rrggbb & 0xFF00) | (rrggbb & 0xFF) << 16; }
};
