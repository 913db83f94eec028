#pragma once
#include <wx/string.h>

// Russian text: the letters, their case (Ё with the others), and literals
// written in UTF-8 in the source.
class RussianText {
public:
    // А–Я, а–я, Ё, ё.
    static bool IsLetter(wxUniChar ch);
    static bool IsLower(wxUniChar ch);
    // The lower-case letter of a Russian capital; anything else unchanged.
    static wxUniChar Lower(wxUniChar ch);
    static wxUniChar Upper(wxUniChar ch);
};

// A UTF-8 literal as a wxString: every message of the program is written so.
inline wxString Ru(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}
