/*
 * Converts between hex digits in the order red, green, blue and the stored number, whose lowest
 * byte is red.
 */
#include "model/RgbText.h"

#include <cstdio>

bool RgbText::Read(const std::string& text, uint32_t& stored)
{
    std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if ((hex.size() != 3 && hex.size() != 6) || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    // Each digit is doubled: "f80" becomes "ff8800".
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    stored = FromRrggbb(uint32_t(std::stoul(hex, nullptr, 16)));
    return true;
}

std::string RgbText::Write(uint32_t stored)
{
    char out[8];
    // Lowest byte first: 0x0000FF gives "ff0000".
    std::snprintf(out, sizeof out, "%02x%02x%02x", stored & 0xFF, stored >> 8 & 0xFF, stored >> 16 & 0xFF);
    return out;
}
