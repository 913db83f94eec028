#pragma once
#include "settings/tcOptionsItem_String.h"

class SecretBox;

// A password option: written to the file only in protected form; a clear
// value from an older file is taken as is and protected at the next save.
// A protected value this session cannot open (no Secret Service here, a
// locked keyring) reads as empty but is written back byte for byte, so
// that it opens again where its key is: only the reader replaces it.
class tcOptionsItem_Password : public tcOptionsItem_String {
public:
    tcOptionsItem_Password(wxString* member, SecretBox* box) : tcOptionsItem_String(member), m_box(box) {}
    wxString ToString() const override;
    void FromString(const wxString& text) override;
    // Whether the file's value could not be opened in this session.
    bool Unreadable() const { return m_unreadable && *m_member == m_loaded; }

private:
    SecretBox* m_box;
    mutable wxString m_stored; // as the file has it
    mutable wxString m_loaded; // what the member held after reading it
    bool m_unreadable = false;
};
