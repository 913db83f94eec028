/*
 * Reads decimal digits until the first other character, so text without leading digits gives 0.
 */
#include "base/TextNumber.h"

namespace {
// Digits are added only below this value, so a result stays under ten times it, far from
// overflowing 64 bits. Further digits are passed over, not refused.
constexpr int64_t kCap = int64_t(1) << 40;
}

int64_t TextNumber::LeadingSigned(const char* text)
{
    if (!text) return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = (*text++ == '-');
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value < kCap) value = value * 10 + (*text - '0');
    return negative ? -value : value;
}

int64_t TextNumber::LeadingUnsigned(const wxString& text)
{
    int64_t value = 0;
    for (wxUniChar ch : text) {
        if (ch < '0' || ch > '9') break;
        if (value < kCap) value = value * 10 + (ch.GetValue() - '0');
    }
    return value;
}

int64_t TextNumber::LeadingUnsigned(const char* text)
{
    int64_t value = 0;
    for (; text && *text >= '0' && *text <= '9'; ++text)
        if (value < kCap) value = value * 10 + (*text - '0');
    return value;
}
