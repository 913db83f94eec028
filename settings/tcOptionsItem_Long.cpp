#include "settings/tcOptionsItem_Long.h"

#include <limits>

wxString tcOptionsItem_Long::ToString() const
{
    return wxString::Format("%ld", static_cast<long>(*m_member));
}

void tcOptionsItem_Long::FromString(const wxString& text)
{
    *m_member = Parse(text);
}

int32_t tcOptionsItem_Long::Parse(const wxString& text)
{
    auto it = text.begin();
    const auto end = text.end();
    while (it != end && (*it == ' ' || *it == '\t' || *it == '\n' || *it == '\r' || *it == '\v' || *it == '\f'))
        ++it;
    bool negative = false;
    if (it != end && (*it == '+' || *it == '-')) {
        negative = (*it == '-');
        ++it;
    }
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    int64_t value = 0;
    for (; it != end && *it >= '0' && *it <= '9'; ++it) {
        value = value * 10 + (static_cast<wxUniChar>(*it).GetValue() - '0');
        if (value > kMax + 1) value = kMax + 1; // saturate: enough to clamp either way
    }
    if (negative) value = -value;
    if (value > kMax) return static_cast<int32_t>(kMax);
    if (value < kMin) return static_cast<int32_t>(kMin);
    return static_cast<int32_t>(value);
}
