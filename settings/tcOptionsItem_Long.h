#pragma once
#include <cstdint>
#include "settings/tcOptionsItem.h"

class tcOptionsItem_Long : public tcOptionsItem {
public:
    explicit tcOptionsItem_Long(int32_t* member) : m_member(member) {}
    wxString ToString() const override;
    void FromString(const wxString& text) override;
    // Leading blanks and one sign, digits up to the first other character,
    // clamped to the 32-bit range; no digits give 0.
    static int32_t Parse(const wxString& text);

private:
    int32_t* m_member;
};
