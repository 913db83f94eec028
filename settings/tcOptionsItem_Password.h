#pragma once
#include "settings/tcOptionsItem_String.h"

class SecretBox;

// A password option: written to the file only in protected form; a clear
// value from an older file is taken as is and protected at the next save.
class tcOptionsItem_Password : public tcOptionsItem_String {
public:
    tcOptionsItem_Password(wxString* member, SecretBox* box) : tcOptionsItem_String(member), m_box(box) {}
    wxString ToString() const override;
    void FromString(const wxString& text) override;

private:
    SecretBox* m_box;
};
