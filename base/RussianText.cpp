/*
 * Tells Russian letters and changes their case by code point, whatever the locale. Capitals and
 * small letters form one run, 32 apart (А 0x410, а 0x430); Ё and ё lie outside it and are tested
 * separately.
 */
#include "base/RussianText.h"

bool RussianText::IsLetter(wxUniChar ch)
{
    const uint32_t c = ch.GetValue();
    return (c >= 0x410 && c <= 0x44F) || c == 0x401 || c == 0x451;
}

bool RussianText::IsLower(wxUniChar ch)
{
    const uint32_t c = ch.GetValue();
    return (c >= 0x430 && c <= 0x44F) || c == 0x451;
}

wxUniChar RussianText::Lower(wxUniChar ch)
{
    const uint32_t c = ch.GetValue();
    if (c >= 0x410 && c <= 0x42F) return wxUniChar(c + 32);
    if (c == 0x401) return wxUniChar(0x451);
    return ch;
}

wxUniChar RussianText::Upper(wxUniChar ch)
{
    const uint32_t c = ch.GetValue();
    if (c >= 0x430 && c <= 0x44F) return wxUniChar(c - 32);
    if (c == 0x451) return wxUniChar(0x401);
    return ch;
}
