#pragma once
#include <cstdint>
#include <wx/string.h>

// Numbers read from the leading characters of a text, as the file formats
// store them; a text without leading digits gives 0. Results saturate
// instead of overflowing.
class TextNumber {
public:
    // Optional leading blanks and one sign, then decimal digits.
    static int64_t LeadingSigned(const char* text);
    // Decimal digits at the very start only.
    static int64_t LeadingUnsigned(const wxString& text);
    static int64_t LeadingUnsigned(const char* text);
};
