/*
 * Stores a flag as "Y" or "N", reading and writing the bound member directly through its pointer.
 */
#pragma once
#include "settings/tcOptionsItem.h"

class tcOptionsItem_Bool : public tcOptionsItem {
public:
    explicit tcOptionsItem_Bool(bool* member) : m_member(member) {}
    wxString ToString() const override { return *m_member ? "Y" : "N"; }
    /* The match is exact: "y", "1" and an empty text all give false. */
    void FromString(const wxString& text) override { *m_member = (text == "Y"); }

private:
    bool* m_member;
};
