/*
 * Converts between windows-1251 bytes, UTF-8 and wxString. The code page is described once, by a
 * 64-entry table plus an offset; decoding goes through ToUnicode and Encode looks up a map built
 * from that same function, so the two directions agree. Text and TextToUtf8 choose the encoding by
 * a strict UTF-8 check and fall back to windows-1251, which gives a character for any byte.
 */
#include "base/Cp1251.h"

#include <unordered_map>

namespace {

// 0x80 ... 0xBF; 0x98 is unassigned and maps to U+FFFD.
constexpr char32_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The last 64 bytes hold the Russian alphabet in Unicode's own order, so an offset replaces a
// table: 0xE0 gives 0x0410 + 0x20 = U+0430.
char32_t ToUnicode(unsigned char b)
{
    if (b < 0x80) return b;
    if (b < 0xC0) return kHigh[b - 0x80];
    return 0x0410 + (b - 0xC0);
}

const std::unordered_map<char32_t, char>& Reverse()
{
    // Built on first use. Initialisation of a local static is thread-safe and the map is only read
    // afterwards, so callers need no lock.
    static const std::unordered_map<char32_t, char> table = [] {
        std::unordered_map<char32_t, char> t;
        // The counter is an int because an unsigned char could not reach 0x100 and the loop would
        // not end. Skipping U+FFFD keeps a replacement character in the text from being encoded as
        // 0x98; it becomes '?'.
        for (int b = 0x80; b < 0x100; ++b)
            if (ToUnicode(uint8_t(b)) != 0xFFFD) t.emplace(ToUnicode(uint8_t(b)), char(b));
        return t;
    }();
    return table;
}

} // namespace

wxString Cp1251::Decode(const char* bytes, size_t size)
{
    wxString out;
    for (size_t i = 0; i < size && bytes[i] != '\0'; ++i) out += wxUniChar(uint32_t(ToUnicode(uint8_t(bytes[i]))));
    return out;
}

std::string Cp1251::ToUtf8(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) {
        const char32_t c = ToUnicode(uint8_t(b));
        // Three lengths are enough, since ToUnicode gives nothing above U+FFFD. Byte 0xC0 is
        // U+0410 and goes out as 0xD0 0x90; the euro sign, U+20AC, takes three bytes.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Cp1251::Encode(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (wxUniChar ch : text) {
        const char32_t c = ch.GetValue();
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        auto found = Reverse().find(c);
        out += found == Reverse().end() ? '?' : found->second;
    }
    return out;
}

// Empty input and pure ASCII count as UTF-8, which does no harm to the fallback: windows-1251
// reads those bytes the same way.
bool Cp1251::IsUtf8(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p++;
        if (b < 0x80) continue;
        int more;
        char32_t c;
        // The lead byte gives the number of continuation bytes and the top bits of the value. 0xC0
        // and 0xC1 are left out because they could only begin overlong two-byte forms; the longer
        // overlong forms are caught once the value is known.
        if (b >= 0xC2 && b <= 0xDF) more = 1, c = b & 0x1F;
        else if (b >= 0xE0 && b <= 0xEF) more = 2, c = b & 0x0F;
        else if (b >= 0xF0 && b <= 0xF4) more = 3, c = b & 0x07;
        else return false;
        // Checked before the loop, which reads `more` bytes without looking at the end again.
        if (end - p < more) return false;
        for (int i = 0; i < more; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) return false;
            c = c << 6 | (*p & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are no UTF-8.
        if ((more == 2 && c < 0x800) || (more == 3 && c < 0x10000) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
    }
    return true;
}

namespace {

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string Utf16ToUtf8(const std::string& bytes, bool little)
{
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](size_t i) {
        const unsigned a = uint8_t(bytes[i]), b = uint8_t(bytes[i + 1]);
        return char32_t(little ? a | b << 8 : a << 8 | b);
    };
    // Starts behind the two-byte mark. A single byte left over at the end makes no unit and is
    // dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The extra step over the low half keeps it from being read again as a
                // lone one.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // A lone half of a pair is no character.
        AppendUtf8(out, c >= 0xD800 && c < 0xE000 ? char32_t(0xFFFD) : c);
    }
    return out;
}

} // namespace

wxString Cp1251::Text(const std::string& bytes)
{
    return wxString::FromUTF8(IsUtf8(bytes) ? bytes : ToUtf8(bytes));
}

std::string Cp1251::TextToUtf8(const std::string& bytes)
{
    // The rest behind the mark goes through the same choice again, so bytes that are not valid
    // UTF-8 in spite of the mark are still read as windows-1251.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return TextToUtf8(bytes.substr(3));
    if (bytes.rfind("\xFF\xFE", 0) == 0) return Utf16ToUtf8(bytes, true);
    if (bytes.rfind("\xFE\xFF", 0) == 0) return Utf16ToUtf8(bytes, false);
    return IsUtf8(bytes) ? bytes : ToUtf8(bytes);
}
