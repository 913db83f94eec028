#pragma once
#include <wx/string.h>

// Binds one option member to its text in "ng.ini".
class tcOptionsItem {
public:
    virtual ~tcOptionsItem() = default;
    virtual wxString ToString() const = 0;
    virtual void FromString(const wxString& text) = 0;
};
