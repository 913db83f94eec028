/*
 * Passes text between the file and the bound string unchanged; derived items reach the same member
 * pointer.
 */
#pragma once
#include "settings/tcOptionsItem.h"

class tcOptionsItem_String : public tcOptionsItem {
public:
    explicit tcOptionsItem_String(wxString* member) : m_member(member) {}
    wxString ToString() const override { return *m_member; }
    void FromString(const wxString& text) override { *m_member = text; }

protected:
    wxString* m_member;
};
