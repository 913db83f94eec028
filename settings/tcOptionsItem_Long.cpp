/*
 * Converts a bound 32-bit number to decimal text and back, parsing in 64 bits before narrowing.
 */
#include "settings/tcOptionsItem_Long.h"

#include <algorithm>
#include <limits>

#include "base/TextNumber.h"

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
    const int64_t value = TextNumber::LeadingSigned(text.utf8_str());
    // Clamping precedes the cast, so 3000000000 becomes 2147483647 instead of wrapping negative.
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
